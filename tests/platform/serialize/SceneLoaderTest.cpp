/*
 * Loads small scene documents and checks the objects, fields and references they turn into, and
 * the exact text of the problems found. The test components declare their fields in visitFields
 * and are registered by type name; that, and adding callable methods, has to happen before a
 * document names them. The load functions build a new SceneLoader for each call, load into the
 * engine's scene and copy the errors into the fixture, where the test compares them. Tests of
 * instances and includes use a temporary content folder of their own.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/EngineFixture.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/serialize/SceneLoader.h"

namespace {
using namespace platform;
using nlohmann::json;
using nvtest::EngineTest;

// Red is 2 and not 1, so a loader that took the position in the name list for the value would fail
// the colour checks.
enum class Colour { Green = 0, Red = 2 };

}  // namespace

// Has to come before Entry::visitFields, which is the first to use the names, and outside the
// unnamed namespace, which does not enclose platform.
template <>
struct platform::EnumNames<Colour> {
    // The message for a wrong name lists these in the same order: "expected one of Green, Red".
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

// Between them the fields cover a flag, a single reference, a list of references, a list of
// structs, a colour and a number.
struct Screen : Behaviour {
    void visitFields(FieldVisitor& v) override {
        v("isBackAllowed", isBackAllowed);
        v("playButton", playButton);
        v("buttons", buttons);
        v("entries", entries);
        v("tint", tint);
        v("speed", speed);
    }
    // Notes whether the reference already pointed at a living object when the component was
    // created. A check after the load could not tell, since by then the references are resolved in
    // any case.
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
    // The errors are copied out because the loader is gone when this returns. Each call replaces
    // those of the one before.
    bool load(const char* text) {
        SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
        const bool ok = loader.loadDocument(json::parse(text), "scenes/test.json");
        errors = loader.errors();
        return ok;
    }
    std::vector<std::string> errors;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferencesBeforeCreation) {
    // A path with "./" starts at the top object of the file, not at the object that holds the
    // component: "./HomeScreen/playButton" and "Canvas/HomeScreen/playButton" name the same
    // button.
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
    // "other" is inactive in the file, and a reference still finds it.
    EXPECT_FALSE(s->buttons[1]->activeSelf());
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_FLOAT_EQ(s->tint.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    ASSERT_EQ(s->entries.size(), 2u);
    EXPECT_EQ(s->entries[0].colour, Colour::Red);
    // "kale" gives no colour, so the initial value of the struct stays.
    EXPECT_EQ(s->entries[1].colour, Colour::Green);
}

TEST_F(SceneLoaderTest, ErrorsNameTheFileTheObjectAndTheField) {
    // Six mistakes of different kinds in one object: a wrong flag, number and enum name, an
    // unknown field, a reference to nothing and an unknown type. One load must find them all.
    EXPECT_FALSE(load(R"({"objects": [{"name": "Canvas", "children": [{"name": "HomeScreen", "components": [
        {"type": "Screen", "isBackAllowed": "no", "playButton": "Canvas/Nowhere", "speed": "fast",
         "entries": [{"name": "apple", "colour": "Blue"}], "colour": 1},
        {"type": "Wobbler"}]}]}]})"));
    // Compares whole messages but not their order.
    auto has = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e == text; });
    };
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.isBackAllowed: expected true or false"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.speed: expected a number"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.entries[0].colour: expected one of Green, Red"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.colour: unknown field"));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: Screen.playButton: no object \"Canvas/Nowhere\""));
    EXPECT_TRUE(has("scenes/test.json: Canvas/HomeScreen: unknown component type \"Wobbler\""));
    // The exact count rules out follow-on messages, such as a second one for a field that was
    // already refused.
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
    // The part before the dot is the component the method belongs to. The body is empty because
    // the tests just need the name to be known.
    CallableMethods::add("Caller.Ring", [](Component&, GameObject*) {});
    EXPECT_FALSE(load(R"({"objects": [{"name": "Box", "actve": false, "components": [
        {"type": "Caller", "calls": [{"target": ".", "method": "Caller.Ring"}, {"target": ".", "method": "Caller.Rnig"}]},
        {"type": "Screen", "entries": [{"name": "apple", "colur": "Red"}]}]}], "tmplates": []})"));
    // The whole list is compared, so the order counts too: the document's own fields, then the
    // object's, then its components as written. Indices start at 0, so calls[1] is the second
    // call.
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
    // An ASSERT, because the next line reads errors[0] and must not run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sound: WithClip.clip: missing sound file"), std::string::npos) << errors[0];
}

// Template instances: a content folder of their own holds the template files.
struct InstanceTest : SceneLoaderTest {
    void SetUp() override {
        SceneLoaderTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("nomvale-instances-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "templates");
        // References in the template start with "./", which here means the root of the template.
        // They therefore fit every copy, whatever name the instance gets.
        std::ofstream(folder / "templates/Key.json") << R"({"name": "key", "rect": true,
            "components": [{"type": "Screen", "playButton": "./label", "buttons": ["./label"], "speed": 3, "tint": "#FF0000",
                            "entries": [{"name": "apple", "colour": "Red"}]}],
            "children": [{"name": "label", "rect": true}, {"name": "icon", "active": false}]})";
        // Valid JSON in the form of a scene, with "objects" in place of a single object, for the
        // test of a wrong kind of template.
        std::ofstream(folder / "templates/Scene.json") << R"({"objects": []})";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SceneLoaderTest::TearDown();
    }
    // Does the work of load() with a store on the test's own folder, made anew for each call. The
    // store is declared before the loader that uses it, so it is destroyed after it.
    bool loadHere(const char* text) {
        AssetStore assets(folder);
        SceneLoader loader(scene(), assets, ComponentRegistry::global());
        const bool ok = loader.loadDocument(json::parse(text), "scenes/keys.json");
        errors = loader.errors();
        return ok;
    }
    std::filesystem::path folder;
};

TEST_F(InstanceTest, InstancesCopyTheTemplateWithTheirOverrides) {
    // key1 takes the template as it is, and key2 changes two fields of its Screen, its own size
    // and the position of its child "icon". Comparing the two shows that an override stays within
    // its instance.
    ASSERT_TRUE(loadHere(R"({"objects": [{"name": "Pad", "rect": true, "children": [
        {"instance": "templates/Key.json", "name": "key1"},
        {"instance": "templates/Key.json", "name": "key2", "active": false,
         "overrides": {"Screen.speed": 5, "Screen.buttons": ["./key1", "./key2/icon"], "transform.sizeDelta": [7, 8],
                       "icon/transform.position": [1, 2]}}]}]})"))
        << ::testing::PrintToString(errors);
    GameObject* pad = scene().find("Pad");
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->childCount(), 2u);
    GameObject* key1 = pad->findChild("key1");
    GameObject* key2 = pad->findChild("key2");
    ASSERT_TRUE(key1 && key2);
    EXPECT_TRUE(key1->activeSelf());
    EXPECT_FALSE(key2->activeSelf());
    Screen* s1 = key1->getComponent<Screen>();
    Screen* s2 = key2->getComponent<Screen>();
    ASSERT_TRUE(s1 && s2);
    // The template's own references stay inside each copy.
    EXPECT_EQ(s1->playButton.get(), key1->findChild("label"));
    // The same "./label" has to lead to a different object in each copy. If key2 had the label of
    // key1, the path would have been resolved once for both.
    EXPECT_EQ(s2->playButton.get(), key2->findChild("label"));
    EXPECT_FLOAT_EQ(s1->speed, 3);
    EXPECT_FLOAT_EQ(s2->speed, 5);
    // Tint and entries are not overridden, so key2 must have them from the template, next to its
    // own speed.
    EXPECT_FLOAT_EQ(s2->tint.r, 1);
    ASSERT_EQ(s2->entries.size(), 1u);
    EXPECT_EQ(s2->entries[0].colour, Colour::Red);
    // References in overrides start at the root of the file that holds the instance; an
    // overridden list of references replaces the template's (whose pending references into
    // the old list are dropped).
    ASSERT_EQ(s1->buttons.size(), 1u);
    EXPECT_EQ(s1->buttons[0].get(), key1->findChild("label"));
    ASSERT_EQ(s2->buttons.size(), 2u);
    EXPECT_EQ(s2->buttons[0].get(), key1);
    EXPECT_EQ(s2->buttons[1].get(), key2->findChild("icon"));
    EXPECT_EQ(key2->rectTransform()->sizeDelta(), (Vec2{7, 8}));
    // An override that wrote into the shared template instead of the copy would show up here as
    // [7, 8].
    EXPECT_EQ(key1->rectTransform()->sizeDelta(), (Vec2{100, 100}));
    // The part before the slash picks the child, the rest the field: "icon/transform.position"
    // moves the icon and not the key.
    EXPECT_FLOAT_EQ(key2->findChild("icon")->transform().localPosition().y, 2);
}

TEST_F(InstanceTest, BadInstancesAreReportedWithTheirPath) {
    // "a" and "b" fail as a whole with one problem each. "c" has a usable template, so each of its
    // six mistakes is looked at, which makes eight.
    EXPECT_FALSE(loadHere(R"({"objects": [{"name": "Pad", "children": [
        {"instance": "templates/Kye.json", "name": "a"},
        {"instance": "templates/Scene.json", "name": "b"},
        {"instance": "templates/Key.json", "name": "c", "colour": 1, "overrides": {
            "Screen.sped": 1, "Screen.speed": "fast", "lable/transform.scale": [1, 1], "Button.onClick": 1,
            "Screen": 2}}]}]})"));
    auto has = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e == text; });
    };
    // The file at fault comes first and the place that asked for it follows in brackets, unlike
    // the problems below, which start with the scene file.
    EXPECT_TRUE(has("templates/Kye.json: missing file (the template of scenes/keys.json: Pad/a)"));
    EXPECT_TRUE(has("scenes/keys.json: Pad/b: instance: templates/Scene.json: a template file holds one object"));
    EXPECT_TRUE(has("scenes/keys.json: Pad/c: colour: unknown field"));
    EXPECT_TRUE(has("scenes/keys.json: Pad/c: Screen.sped: unknown field"));
    EXPECT_TRUE(has("scenes/keys.json: Pad/c: Screen.speed: expected a number"));
    EXPECT_TRUE(has(
        "scenes/keys.json: Pad/c: overrides[\"lable/transform.scale\"]: no object \"lable\" in templates/Key.json"));
    // The path is right here, but the object has no such component. The key two lines up fails
    // earlier, at the child's name.
    EXPECT_TRUE(has("scenes/keys.json: Pad/c: overrides[\"Button.onClick\"]: no Button on \"Pad/c\""));
    // A key without a dot names a component but no field, so there is nothing the value could be
    // written to.
    EXPECT_TRUE(has("scenes/keys.json: Pad/c: overrides[\"Screen\"]: expected \"path/Component.field\""));
    EXPECT_EQ(errors.size(), 8u) << ::testing::PrintToString(errors);
}

// Authored calls are checked once references are resolved: the method's component must
// be on the target; a call without a target or method cannot run. A target that names no
// object, or a method that is unknown, is reported once, where it is written.
TEST_F(SceneLoaderTest, CallsThatCannotRunAreReportedWhereTheyAreWritten) {
    struct Caller : Behaviour {
        void visitFields(FieldVisitor& v) override { v("calls", calls); }
        std::vector<PersistentCall> calls;
    };
    ComponentRegistry::global().add<Caller>();
    CallableMethods::add("Caller.Ring", [](Component&, GameObject*) {});
    CallableMethods::add("Screen.Open", [](Component&, GameObject*) {});
    // Calls 0 and 1 can run. Call 2 has a target without a Screen, 3 lacks a target, 4 lacks a
    // method, 5 names an object that is not there and 6 a method that is not registered.
    EXPECT_FALSE(load(R"({"objects": [{"name": "Box", "components": [{"type": "Caller", "calls": [
        {"target": ".", "method": "Caller.Ring"}, {"target": "Box/screen", "method": "Screen.Open"},
        {"target": "Box/bell", "method": "Screen.Open"}, {"method": "Caller.Ring"}, {"target": "."},
        {"target": "Box/nowhere", "method": "Caller.Ring"}, {"target": ".", "method": "Caller.Rnig"}]}],
        "children": [{"name": "screen", "components": [{"type": "Screen"}]}, {"name": "bell"}]}]})"));
    // The order shows three stages: the unknown method is found while fields are read, the missing
    // object when references are resolved, and calls 2 to 4 when the finished calls are checked.
    // Calls 5 and 6 are not reported again in that last stage.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "scenes/test.json: Box: Caller.calls[6].method: no method \"Caller.Rnig\" can be called",
                  "scenes/test.json: Box: Caller.calls[5].target: no object \"Box/nowhere\"",
                  "scenes/test.json: Box: Caller.calls[2]: \"Box/bell\" has no Screen to call \"Screen.Open\" on",
                  "scenes/test.json: Box: Caller.calls[3]: the call has no target",
                  "scenes/test.json: Box: Caller.calls[4]: a call names no method",
              }));
}

// A reference or override path through a name two siblings share could mean either.
TEST_F(InstanceTest, PathsThroughSharedNamesAreAmbiguous) {
    std::ofstream(folder / "templates/Pair.json") << R"({"name": "pair", "children": [
        {"name": "half", "components": [{"type": "Screen"}]}, {"name": "half", "components": [{"type": "Screen"}]}]})";
    // "Pad/key" is ambiguous even though the object holding the reference is one of the two.
    // "./key/label" is simply missing, as neither "key" has such a child, and "Pad/one" is unique
    // and gives no problem.
    EXPECT_FALSE(loadHere(R"({"objects": [{"name": "Pad", "children": [
        {"name": "key", "components": [{"type": "Screen", "playButton": "Pad/key"}]},
        {"name": "key", "components": [{"type": "Screen", "buttons": ["./key/label"]}]},
        {"instance": "templates/Pair.json", "overrides": {"half/Screen.speed": 2}},
        {"name": "one", "components": [{"type": "Screen", "playButton": "Pad/one"}]}]}]})"));
    // The override comes first although its instance is third in the file: overrides are applied
    // while objects are built, references are looked up afterwards.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "scenes/keys.json: Pad/pair: overrides[\"half/Screen.speed\"]: \"half\" could mean two "
                          "objects: 2 objects named \"half\" in \"Pad/pair\"",
                          "scenes/keys.json: Pad/key: Screen.playButton: \"Pad/key\" could mean two objects: 2 "
                          "objects named \"key\" in \"Pad\"",
                          "scenes/keys.json: Pad/key: Screen.buttons[0]: no object \"./key/label\"",
                      }))
        << ::testing::PrintToString(errors);
}

// A file that includes itself, directly or through others, or a template holding an
// instance of itself, is reported with the chain instead of being built over and over.
TEST_F(InstanceTest, IncludeAndTemplateLoopsAreReportedWithTheirChain) {
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes/a.json") << R"({"name": "a", "children": [{"include": "scenes/b.json"}]})";
    std::ofstream(folder / "scenes/b.json") << R"({"name": "b", "children": [{"include": "scenes/a.json"}]})";
    std::ofstream(folder / "templates/Nest.json") << R"({"name": "nest", "children": [
        {"instance": "templates/Nest.json"}]})";
    // Two separate loops in one document: the first must not keep the second from being found.
    EXPECT_FALSE(loadHere(R"({"objects": [{"include": "scenes/a.json"}, {"instance": "templates/Nest.json"}]})"));
    // Each problem is placed in the file that closes the loop: a.json includes b.json, and b.json
    // asks for a.json again, so b.json is named. The chain ends with the name it began with.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "scenes/b.json: a/b: include: a loop: scenes/a.json -> scenes/b.json -> scenes/a.json",
                          "templates/Nest.json: nest: instance: a loop: templates/Nest.json -> templates/Nest.json",
                      }))
        << ::testing::PrintToString(errors);
}

// A call an instance overrides is reported against the instance's file; the template's
// own calls against the template.
TEST_F(InstanceTest, CallProblemsNameTheFileThatWroteThem) {
    // Two lists of calls, so that an instance can replace one and leave the other as the template
    // has it.
    struct Bell : Behaviour {
        void visitFields(FieldVisitor& v) override {
            v("calls", calls);
            v("more", more);
        }
        std::vector<PersistentCall> calls, more;
    };
    ComponentRegistry::global().add<Bell>();
    CallableMethods::add("Bell.Ring", [](Component&, GameObject*) {});
    // The call in "calls" could run, but the instance below replaces it. The one in "more" has a
    // target and no method, so it is the template's own mistake.
    std::ofstream(folder / "templates/Bell.json") << R"({"name": "bell", "components": [
        {"type": "Bell", "calls": [{"target": ".", "method": "Bell.Ring"}], "more": [{"target": "./x"}]}],
        "children": [{"name": "x"}]})";
    // "plain" has no components, so Bell.Ring finds no Bell there. The fault lies in the override,
    // hence in the scene file.
    EXPECT_FALSE(loadHere(R"({"objects": [{"name": "Pad", "children": [{"name": "plain"},
        {"instance": "templates/Bell.json", "overrides": {"Bell.calls": [{"target": "Pad/plain", "method": "Bell.Ring"}]}}]}]})"));
    // The file names differ but the object is "Pad/bell" in both: the file says where to mend the
    // call, the path which copy showed it.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "scenes/keys.json: Pad/bell: Bell.calls[0]: \"Pad/plain\" has no Bell to call \"Bell.Ring\" on",
                  "templates/Bell.json: Pad/bell: Bell.more[0]: a call names no method",
              }))
        << ::testing::PrintToString(errors);
}

}  // namespace
