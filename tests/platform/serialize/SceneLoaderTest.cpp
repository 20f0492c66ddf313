#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/EngineFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/serialize/SceneLoader.h"

namespace {
using namespace platform;
using nlohmann::json;
using nvtest::EngineTest;

enum class Colour { Green = 0, Red = 2 };

}  // namespace

template <>
struct platform::EnumNames<Colour> {
    static constexpr EnumEntry entries[] = {{"Green", 0}, {"Red", 2}};
};

namespace {

struct Entry {
    std::string name;
    Colour colour = Colour::Green;
    void visitFields(FieldVisitor& v) {
        v("name", name);
        v("colour", colour);
    }
};

struct Screen : Behaviour {
    void visitFields(FieldVisitor& v) override {
        v("isBackAllowed", isBackAllowed);
        v("playButton", playButton);
        v("buttons", buttons);
        v("entries", entries);
        v("tint", tint);
        v("speed", speed);
    }
    void OnCreated() override { sawButtonAtCreation = playButton.alive(); }
    bool isBackAllowed = true;
    Ref<GameObject> playButton;
    std::vector<Ref<GameObject>> buttons;
    std::vector<Entry> entries;
    Color tint;
    float speed = 1;
    bool sawButtonAtCreation = false;
};

struct SceneLoaderTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::global().add<Screen>();
    }
    bool load(const char* text) {
        SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
        const bool ok = loader.loadDocument(json::parse(text), "scenes/test.json");
        errors = loader.errors();
        return ok;
    }
    std::vector<std::string> errors;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferencesBeforeCreation) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "Canvas", "rect": true, "children": [
        {"name": "HomeScreen", "rect": true,
         "components": [{"type": "Screen", "isBackAllowed": false, "playButton": "./HomeScreen/playButton",
                         "buttons": ["Canvas/HomeScreen/playButton", "./HomeScreen/other"], "tint": "#FF000080", "speed": 2.5,
                         "entries": [{"name": "apple", "colour": "Red"}, {"name": "kale"}]}],
         "children": [{"name": "playButton", "rect": true}, {"name": "other", "active": false}]}]}]})"))
        << (errors.empty() ? "" : errors.front());
    GameObject* home = scene().find("Canvas/HomeScreen");
    ASSERT_NE(home, nullptr);
    Screen* s = home->getComponent<Screen>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isBackAllowed);
    EXPECT_TRUE(s->sawButtonAtCreation);
    EXPECT_EQ(s->playButton.get(), home->findChild("playButton"));
    ASSERT_EQ(s->buttons.size(), 2u);
    EXPECT_FALSE(s->buttons[1]->activeSelf());
    EXPECT_FLOAT_EQ(s->tint.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    ASSERT_EQ(s->entries.size(), 2u);
    EXPECT_EQ(s->entries[0].colour, Colour::Red);
    EXPECT_EQ(s->entries[1].colour, Colour::Green);
}

TEST_F(SceneLoaderTest, ErrorsNameTheFileTheObjectAndTheField) {
    EXPECT_FALSE(load(R"({"objects": [{"name": "Canvas", "children": [{"name": "HomeScreen", "components": [
        {"type": "Screen", "isBackAllowed": "no", "playButton": "Canvas/Nowhere", "speed": "fast",
         "entries": [{"name": "apple", "colour": "Blue"}], "colour": 1},
        {"type": "Wobbler"}]}]}]})"));
    auto has = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e == text; });
    };
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.isBackAllowed: expected true or false"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.speed: expected a number"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.entries[0].colour: expected one of Green, Red"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.colour: unknown field"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.playButton: no object \"Canvas/Nowhere\""));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: unknown component type \"Wobbler\""));
    EXPECT_EQ(errors.size(), 6u) << ::testing::PrintToString(errors);
}

// Typos anywhere in a file (document, object, component, nested struct, call method) are
// found in one load, each with its place.
TEST_F(SceneLoaderTest, MisspeltNamesAreReportedWhereTheyAre) {
    struct Caller : Behaviour {
        void visitFields(FieldVisitor& v) override { v("calls", calls); }
        std::vector<PersistentCall> calls;
    };
    ComponentRegistry::global().add<Caller>();
    CallableMethods::add("Caller.Ring", [](Component&, GameObject*) {});
    EXPECT_FALSE(load(R"({"objects": [{"name": "Box", "actve": false, "components": [
        {"type": "Caller", "calls": [{"target": ".", "method": "Caller.Ring"}, {"target": ".", "method": "Caller.Rnig"}]},
        {"type": "Screen", "entries": [{"name": "apple", "colur": "Red"}]}]}], "tmplates": []})"));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "scenes/test.json: tmplates: unknown field",
                          "scenes/test.json: Box: actve: unknown field",
                          "scenes/test.json: Box: Caller.calls[1].method: no method \"Caller.Rnig\" can be called",
                          "scenes/test.json: Box: Screen.entries[0].colur: unknown field",
                      }));
}

TEST_F(SceneLoaderTest, MissingAssetsAreReportedWithTheirPath) {
    struct WithClip : Behaviour {
        void visitFields(FieldVisitor& v) override { v("clip", clip); }
        const AudioClip* clip = nullptr;
    };
    ComponentRegistry::global().add<WithClip>();
    EXPECT_FALSE(
        load(R"({"objects": [{"name": "Sound", "components": [{"type": "WithClip", "clip": "audio/none.ogg"}]}]})"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sound: WithClip.clip: missing sound file"), std::string::npos) << errors[0];
}

}  // namespace
