// The canonical form of scene files: defaults left out, declared order, values that keep
// their meaning, and problems reported as the loader reports them.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/EngineFixture.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/serialize/JsonFields.h"
#include "platform/serialize/SceneFormatter.h"
#include "platform/serialize/SceneLoader.h"

namespace {
using namespace platform;
using nlohmann::json;
using nvtest::EngineTest;

// The gap between 0 and 3 tells a value from a position in the name list: a file may write 3 for
// Dark.
enum class Shade { Light = 0, Dark = 3 };

}  // namespace

// A specialisation must stand in a namespace that encloses platform, so the unnamed one is closed
// for it. It also has to come before the first use of the names, in the visitFields below.
template <>
struct platform::EnumNames<Shade> {
    static constexpr EnumEntry entries[] = {{"Light", 0}, {"Dark", 3}};
};

namespace {

// A plain struct with visitFields can be a field of its own or an element of a list. Members at
// their initial values are left out of the output: {"name": "a", "shade": "Light"} becomes
// {"name": "a"}.
struct Step {
    std::string name;
    Shade shade = Shade::Light;
    void visitFields(FieldVisitor& v) {
        v("name", name);
        v("shade", shade);
    }
};

// The order of the visitFields calls is the order of fields in a formatted file, and the initial
// values below are the defaults that get left out. Changing either changes the expected texts of
// the tests.
struct Widget : Behaviour {
    void visitFields(FieldVisitor& v) override {
        v("on", on);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("size", size);
        v("offset", offset);
        v("tint", tint);
        v("shade", shade);
        v("target", target);
        v("steps", steps);
        v("first", first);
        v("words", words);
    }
    bool on = true;
    int count = 0;
    float speed = 1;
    std::string label;
    Vec2 size{100, 100};
    Vec3 offset;
    Color tint = Color::rgb8(255, 255, 255);
    Shade shade = Shade::Light;
    Ref<GameObject> target;
    std::vector<Step> steps;
    Step first;
    std::vector<std::string> words;
};

struct SceneFormatterTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // The formatter and the loader find the type by the name "Widget" in this registry, so it
        // has to be there before a test uses them.
        ComponentRegistry::global().add<Widget>();
        folder = std::filesystem::temp_directory_path() / ("nomvale-formatter-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "templates");
        // Overrides of an instance are compared with these values, not with those of the struct:
        // here count is 2, the label "key" and sizeDelta [128, 128], while the Widget on "digit"
        // has the defaults.
        std::ofstream(folder / "templates/Key.json") << R"({"name": "Key", "rect": true,
            "transform": {"sizeDelta": [128, 128]},
            "components": [{"type": "Widget", "count": 2, "label": "key"}],
            "children": [{"name": "digit", "rect": true, "components": [{"type": "Widget"}]}]})";
        assets = std::make_unique<AssetStore>(folder);
        formatter = std::make_unique<SceneFormatter>(scene(), *assets, ComponentRegistry::global());
    }
    void TearDown() override {
        // The reverse of SetUp: the formatter was built on the store and the scene, so it goes
        // before both, and the engine goes last.
        formatter.reset();
        assets.reset();
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    // Puts both outcomes into one string, so a failed comparison shows the problems in place of
    // the text.
    std::string format(const char* text) {
        const std::optional<std::string> out = formatter->format(json::parse(text), "scenes/test.json");
        return out ? *out : "problems: " + ::testing::PrintToString(formatter->errors());
    }
    // Every object of a loaded file with every declared field, references as paths.
    json loaded(const std::string& text) {
        SceneLoader loader(scene(), *assets, ComponentRegistry::global());
        EXPECT_TRUE(loader.loadDocument(json::parse(text), "scenes/test.json"))
            << ::testing::PrintToString(loader.errors());
        auto fields = [](Component& c) {
            // References are written as paths because the two loads being compared create
            // different objects, whose addresses would not match.
            JsonFieldWriter w([](GameObject* t) { return t ? json(t->path()) : json(nullptr); });
            c.visitFields(w);
            return w.result();
        };
        // A lambda cannot name itself, so it gets itself as the argument self in order to go down
        // into the children.
        auto dump = [&](auto& self, GameObject& o) -> json {
            json out = {{"name", o.name()}, {"active", o.activeSelf()}, {"transform", fields(o.transform())}};
            for (const auto& c : o.components()) out["components"].push_back(fields(*c));
            for (const auto& child : o.children()) out["children"].push_back(self(self, *child));
            return out;
        };
        GameObject& root = scene().root();
        // The object just loaded is the last child of the scene root. One object is dumped, so the
        // text should hold a single top-level object.
        json all = dump(dump, root.child(root.childCount() - 1));
        // Destroyed and flushed before returning, so that the next load starts from the same scene
        // and its paths do not meet the objects of this one.
        scene().destroy(root.child(root.childCount() - 1));
        scene().flushDestroyed();
        return all;
    }
    std::filesystem::path folder;
    std::unique_ptr<AssetStore> assets;
    std::unique_ptr<SceneFormatter> formatter;
};

// Keys out of order, defaults written out, and an enum given both by number and by name. "4.0e0"
// is a wrong value on purpose; tests that want a sound file replace it with "4".
constexpr const char* kMessy = R"({"objects": [{"children": [
    {"components": [{"type": "Widget", "words": [], "first": {"name": "", "shade": 0}, "tint": [1, 0, 0, 1],
                     "offset": [1, 2, 0], "size": [100.0, 100], "speed": 1.0, "on": true, "label": null,
                     "count": 4.0e0, "shade": 3, "steps": [{"name": "a", "shade": "Light"}, {"shade": "Dark"}],
                     "target": "./Pad"}],
     "transform": {"pivot": [0.5, 0.5], "anchoredPosition": [144.0, -300.0], "scale": [1, 1, 1]},
     "tag": "", "rect": true, "active": true, "name": "Pad"},
    {"name": "Dim", "active": false, "components": [{"type": "Widget", "tint": [1, 1, 1, 0.5], "speed": 0.25}]}],
  "name": "Root", "rect": false}], "templates": []})";

TEST_F(SceneFormatterTest, LeavesOutDefaultsAndKeepsTheDeclaredOrder) {
    // 4.0e0 has a whole value but is written as a floating-point number, and count is an int. This
    // one problem is enough for no text to come out.
    EXPECT_EQ(format(kMessy), "problems: { \"scenes/test.json: Root/Pad: Widget.count: expected a whole number\" }");
    std::string text = kMessy;
    text.replace(text.find("4.0e0"), 5, "4");
    // The colour [1, 0, 0, 1] fits whole bytes and becomes "#FF0000", but an alpha of 0.5 would be
    // 127.5 of 255, so the other colour stays a list. The offset [1, 2, 0] loses its zero z, and
    // "size", "first" and "words" vanish as defaults.
    EXPECT_EQ(format(text.c_str()),
              R"({
  "objects": [
    {
      "name": "Root",
      "children": [
        {
          "name": "Pad",
          "rect": true,
          "transform": {"anchoredPosition": [144, -300]},
          "components": [
            {
              "type": "Widget",
              "count": 4,
              "offset": [1, 2],
              "tint": "#FF0000",
              "shade": "Dark",
              "target": "./Pad",
              "steps": [
                {"name": "a"},
                {"shade": "Dark"}
              ]
            }
          ]
        },
        {
          "name": "Dim",
          "active": false,
          "components": [
            {"type": "Widget", "speed": 0.25, "tint": [1, 1, 1, 0.5]}
          ]
        }
      ]
    }
  ]
}
)");
}

TEST_F(SceneFormatterTest, AFormattedFileLoadsIntoTheSameObjectsAndStaysAsItIs) {
    std::string messy = kMessy;
    messy.replace(messy.find("4.0e0"), 5, "4");
    const std::string once = format(messy.c_str());
    EXPECT_EQ(format(once.c_str()), once);
    // Compares the loaded objects, not the texts, so a default left out wrongly would show as a
    // changed field.
    EXPECT_EQ(loaded(once), loaded(messy));
}

TEST_F(SceneFormatterTest, InstancesKeepOnlyOverridesThatChangeTheTemplate) {
    // "Widget.label", "Widget.speed" and "transform.sizeDelta" repeat what the template gives and
    // go. "Widget.count": 0 stays although 0 is the struct's default, because the template says 2.
    // The name "Key" and "active": true go for the same reason.
    const std::string text = R"({"objects": [{"name": "Pad", "children": [
        {"instance": "templates/Key.json", "name": "Key", "active": true,
         "overrides": {"digit/Widget.label": "3", "Widget.label": "key", "Widget.count": 0, "transform.sizeDelta": [128, 128],
                       "Widget.speed": 1, "transform.anchoredPosition": [10, 20.0], "Widget.on": false}},
        {"instance": "templates/Key.json", "name": "key2", "active": false}]}]})";
    // Overrides come out in the order of the template's own parts: the transform, the component's
    // fields as declared ("on" before "count"), then the child.
    EXPECT_EQ(format(text.c_str()), R"({
  "objects": [
    {
      "name": "Pad",
      "children": [
        {
          "instance": "templates/Key.json",
          "overrides": {
            "transform.anchoredPosition": [10, 20],
            "Widget.on": false,
            "Widget.count": 0,
            "digit/Widget.label": "3"
          }
        },
        {"instance": "templates/Key.json", "name": "key2", "active": false}
      ]
    }
  ]
}
)");
    EXPECT_EQ(loaded(format(text.c_str())), loaded(text));
}

TEST_F(SceneFormatterTest, FilesWithProblemsAreNotFormatted) {
    // An override with a wrong field name is reported at the object it reaches, "B/digit". One
    // whose object or component is not found is reported at the instance, with its key. A missing
    // template is listed under its own path, with the place that asked for it in brackets.
    EXPECT_EQ(
        format(R"({"objects": [{"name": "A", "colour": 1, "components": [{"type": "Gadget"},
        {"type": "Widget", "sped": 2, "first": {"nme": ""}, "size": [1]}]},
        {"instance": "templates/Key.json", "name": "B", "overrides": {"digit/Widget.lable": "x", "dgit/Widget.label": "x",
         "Gadget.on": true, "Widget": 1}},
        {"instance": "templates/Nope.json", "name": "C"}]})"),
        "problems: { "
        "\"scenes/test.json: A: colour: unknown field\", "
        "\"scenes/test.json: A: unknown component type \\\"Gadget\\\"\", "
        "\"scenes/test.json: A: Widget.size: expected [x, y]\", "
        "\"scenes/test.json: A: Widget.first.nme: unknown field\", "
        "\"scenes/test.json: A: Widget.sped: unknown field\", "
        "\"scenes/test.json: B: overrides[\\\"Gadget.on\\\"]: no Gadget on \\\"B\\\"\", "
        "\"scenes/test.json: B: overrides[\\\"Widget\\\"]: expected \\\"path/Component.field\\\"\", "
        "\"scenes/test.json: B: overrides[\\\"dgit/Widget.label\\\"]: no object \\\"dgit\\\" in templates/Key.json\", "
        "\"scenes/test.json: B/digit: Widget.lable: unknown field\", "
        "\"templates/Nope.json: missing file (the template of scenes/test.json: C)\" }");
}

}  // namespace
