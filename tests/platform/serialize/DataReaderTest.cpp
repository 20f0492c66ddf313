#include <gtest/gtest.h>

#include "platform/serialize/DataReader.h"

namespace {
using platform::DataReader;
using platform::FileProblem;
using Json = nlohmann::json;

TEST(DataReader, ProblemsReadFileLineObjectFieldMessage) {
    const std::pair<FileProblem, const char*> cases[] = {
        {{"scenes/a.json", 0, "Canvas/Home", "Screen.speed", "expected a number"},
         "scenes/a.json: Canvas/Home: Screen.speed: expected a number"},
        {{"records/b.json", 0, "", "stories[2].storyPages", "4 entries, expected 5"},
         "records/b.json: stories[2].storyPages: 4 entries, expected 5"},
        {{"strings/UI.csv", 3, "", "", "the row has 2 fields"}, "strings/UI.csv:3: the row has 2 fields"},
        {{"c.json", 0, "", "", "missing file"}, "c.json: missing file"},
        {{"", 0, "", "", "not valid JSON"}, "not valid JSON"},
    };
    for (const auto& [problem, text] : cases) EXPECT_EQ(problem.toString(), text);
}

// Reading goes on after a problem: one pass reports every wrong member of a document.
TEST(DataReader, ReportsEveryWrongMemberWithItsPath) {
    std::vector<FileProblem> problems;
    DataReader r("rig.json", problems);
    const Json doc = Json::parse(R"({"size": [1], "speed": "fast", "name": 3, "tint": "#12", "pose": {"angel": 1},
                                     "count": 1.5, "extra": true, "gone": null})");
    ASSERT_TRUE(r.object(doc, "", {"size", "speed", "name", "tint", "pose", "count", "gone"}));
    platform::Vec2 size;
    float speed = 0;
    std::string name;
    platform::Color tint;
    int count = 0;
    EXPECT_FALSE(r.read(doc, "", "size", size));
    EXPECT_FALSE(r.read(doc, "", "speed", speed));
    EXPECT_FALSE(r.read(doc, "", "name", name));
    EXPECT_FALSE(r.read(doc, "", "tint", tint));
    EXPECT_FALSE(r.read(doc, "", "count", count));
    EXPECT_FALSE(r.read(doc, "", "gone", name));  // null is absent, not wrong
    EXPECT_TRUE(r.object(doc["pose"], "pose", {"angle"}));
    EXPECT_EQ(r.required(doc, "", "gone"), nullptr);
    EXPECT_EQ(platform::problemLines(problems), (std::vector<std::string>{
                                                    "rig.json: extra: unknown field",
                                                    "rig.json: size: expected [x, y]",
                                                    "rig.json: speed: expected a number",
                                                    "rig.json: name: expected a string",
                                                    "rig.json: tint: expected a colour like \"#FF8800\", "
                                                    "\"#FF880080\" or [r, g, b, a]",
                                                    "rig.json: count: expected a whole number",
                                                    "rig.json: pose.angel: unknown field",
                                                    "rig.json: gone: missing",
                                                }));
    EXPECT_EQ(r.problemCount(), problems.size());
}

TEST(DataReader, UnreadableFilesAreOneProblemEach) {
    std::vector<FileProblem> problems;
    DataReader r("x", problems);
    EXPECT_FALSE(r.readJson("/nonexistent/nomvale/x.json"));
    EXPECT_FALSE(r.parseJson("{\"a\": "));
    EXPECT_FALSE(r.parseCsv("a,b\nc,\"d\n"));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].toString(), "x: missing file");
    EXPECT_EQ(problems[1].message.rfind("not valid JSON: parse error at line 1", 0), 0u) << problems[1].message;
    EXPECT_EQ(problems[2].toString(), "x:2: a quoted field is not closed");
}

}  // namespace
