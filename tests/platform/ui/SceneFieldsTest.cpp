// The controls as scene files declare them: field names and enum member names load.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiFixture.h"

namespace {

using namespace platform;

using SceneFieldsTest = nvtest::UiTest;

// Loads one document that holds every control the carousel uses, then reads the fields back
// through each component's getters. The ScrollRect refers to Stories/View/Row and Stories/Bar by
// path, and both are declared after it, so the loader has to resolve references independently of
// the order of objects in the document.
TEST_F(SceneFieldsTest, CarouselLoadsFromASceneFile) {
    SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
    const bool loaded = loader.loadDocument(nlohmann::json::parse(R"({"objects": [{
        "name": "Stories", "rect": true, "components": [{"type": "Canvas"}],
        "children": [
          {"name": "View", "rect": true, "transform": {"sizeDelta": [1000, 600]},
           "components": [
             {"type": "Image"},
             {"type": "ScrollRect", "content": "Stories/View/Row", "vertical": false,
              "movementType": "Clamped", "elasticity": 0.2, "inertia": true, "decelerationRate": 0.2,
              "horizontalScrollbar": "Stories/Bar"}],
           "children": [
             {"name": "Row", "rect": true, "components": [
               {"type": "HorizontalLayoutGroup", "padding": {"left": 350, "right": 350, "top": 0, "bottom": 0},
                "spacing": 30, "childAlignment": "MiddleCenter"},
               {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize", "verticalFit": "Unconstrained"}]}]},
          {"name": "Bar", "rect": true, "components": [
             {"type": "Image"},
             {"type": "Scrollbar", "direction": "RightToLeft", "value": 0.25, "size": 0.5,
              "handleRect": "Stories/Bar/Handle"}],
           "children": [{"name": "Handle", "rect": true}]},
          {"name": "Grid", "rect": true, "components": [
             {"type": "GridLayoutGroup", "cellSize": [200, 250], "spacing": [10, 20],
              "constraint": "FixedColumnCount", "constraintCount": 4, "childAlignment": "UpperCenter"}]},
          {"name": "Play", "rect": true, "components": [
             {"type": "Image"}, {"type": "Button", "pressScale": 0.95, "interactable": true}]}]}]})"),
                                            "stories");
    // Stops the test here on failure, because the checks below dereference the results of find()
    // and getComponent() without testing them. The error list is checked first, since front() on
    // an empty list is undefined.
    ASSERT_TRUE(loaded) << (loader.errors().empty() ? "" : loader.errors().front());
    // Runs one step with all the controls in place, so the values checked below are those that
    // hold after a frame and not just those right after parsing.
    frames(1);

    const ScrollRect* scroll = scene().find("Stories/View")->getComponent<ScrollRect>();
    // Compares pointers: the path must resolve to the RectTransform of that very object, not to an
    // equal one.
    EXPECT_EQ(scroll->content(), scene().find("Stories/View/Row")->rectTransform());
    EXPECT_FALSE(scroll->vertical());
    EXPECT_EQ(scroll->movementType(), MovementType::Clamped);
    // JSON numbers are parsed as doubles while the getter gives a float, so 0.2 is compared with a
    // float tolerance.
    EXPECT_FLOAT_EQ(scroll->decelerationRate(), 0.2f);
    const Scrollbar* bar = scene().find("Stories/Bar")->getComponent<Scrollbar>();
    // The path names an object, but the field holds the Scrollbar component found on it.
    EXPECT_EQ(scroll->horizontalScrollbar(), bar);
    EXPECT_EQ(bar->direction(), ScrollbarDirection::RightToLeft);
    const auto* row = scene().find("Stories/View/Row")->getComponent<HorizontalLayoutGroup>();
    EXPECT_EQ(row->padding(), (RectPadding{350, 350, 0, 0}));
    EXPECT_EQ(row->childAlignment(), ChildAlignment::MiddleCenter);
    EXPECT_EQ(scene().find("Stories/View/Row")->getComponent<ContentSizeFitter>()->horizontalFit(),
              FitMode::PreferredSize);
    const auto* grid = scene().find("Stories/Grid")->getComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint(), GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->cellSize(), (Vec2{200, 250}));
    EXPECT_FLOAT_EQ(scene().find("Stories/Play")->getComponent<Button>()->pressScale(), 0.95f);
}

// An enum name that MovementType does not have must make the load fail, not quietly leave the
// field at its default.
TEST_F(SceneFieldsTest, MistypedControlFieldIsReported) {
    SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
    EXPECT_FALSE(loader.loadDocument(nlohmann::json::parse(R"({"objects": [{
        "name": "V", "rect": true, "components": [{"type": "ScrollRect", "movementType": "Bouncy"}]}]})"),
                                     "bad"));
    // Needed before front() is read below; an empty list would make that undefined.
    ASSERT_FALSE(loader.errors().empty());
    // Looks only for the field name, so the rest of the message can be reworded without breaking
    // the test.
    EXPECT_NE(loader.errors().front().find("movementType"), std::string::npos) << loader.errors().front();
}

}  // namespace
