/*
 * Checks how content files are read and how the problems in them are worded. A DataReader gets the
 * name to report and a list owned by the caller; a read that fails returns false and, unless the
 * value is just null, adds a FileProblem to that list. The tests make several calls and then look
 * at the list, whose order is that of the calls. They go from the text of one problem, through
 * wrong members and unreadable files, to paths that leave the content folder.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/serialize/DataReader.h"

namespace {
using platform::DataReader;
using platform::FileProblem;
using Json = nlohmann::json;

TEST(DataReader, ProblemsReadFileLineObjectFieldMessage) {
    // The parts are file, line, object, field and message. A line of 0 and empty parts drop out
    // together with their separator, and a line number joins the file name directly, as in
    // "strings/UI.csv:3".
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
    // An unknown member is reported but does not make object() fail, so the reads below still go
    // ahead. That is why "extra" heads the expected list.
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
    // 1.5 is refused for an int, not rounded.
    EXPECT_FALSE(r.read(doc, "", "count", count));
    EXPECT_FALSE(r.read(doc, "", "gone", name));  // null is absent, not wrong
    EXPECT_TRUE(r.object(doc["pose"], "pose", {"angle"}));
    // The read above took the null for an absent member and added no problem. required() makes the
    // same absence one: "gone: missing".
    EXPECT_EQ(r.required(doc, "", "gone"), nullptr);
    // The order is that of the calls above, not of the document: "pose" stands before "count" in
    // the text but was checked after it.
    EXPECT_EQ(platform::problemLines(problems),
              (std::vector<std::string>{
                  "rig.json: extra: unknown field",
                  "rig.json: size: expected [x, y]",
                  "rig.json: speed: expected a number",
                  "rig.json: name: expected a string",
                  // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message on two lines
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
    // rfind with position 0 tests for a prefix. The rest of the message is the JSON parser's own
    // wording and is left open.
    EXPECT_EQ(problems[1].message.rfind("not valid JSON: parse error at line 1", 0), 0u) << problems[1].message;
    EXPECT_EQ(problems[2].toString(), "x:2: a quoted field is not closed");
}

// Files that are not plain data files are refused before a byte is trusted: a FIFO (which
// would block the read), a link to an endless device, a folder, a file over the cap; and a
// number beyond a double is a JSON problem, not an exception.
TEST(DataReader, RefusesWhatIsNoDataFileAndNumbersBeyondADouble) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder. The removal
    // below clears what an earlier run may have left.
    const fs::path dir = fs::temp_directory_path() / ("nomvale-reader-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directories(dir / "folder.json");
    // 101 spaces and "{}" make 103 bytes of valid JSON, so the cap of 100 is the one reason to
    // refuse it. The temporary stream closes the file at the end of the statement.
    std::ofstream(dir / "big.json") << std::string(101, ' ') << "{}";
    std::ofstream(dir / "small.json") << "{\"a\": 1}";
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"fifo.json", "not a regular file"}, Case{"zero.json", "not a regular file"},
                          Case{"folder.json", "a folder, not a file"}, Case{"big.json", "too large (103 bytes"}}) {
        std::vector<FileProblem> problems;
        DataReader r(c.file, problems);
        EXPECT_FALSE(r.readJson(dir / c.file, 100)) << c.file;
        ASSERT_EQ(problems.size(), 1u) << c.file;
        EXPECT_EQ(problems[0].message.rfind(c.message, 0), 0u) << problems[0].message;
    }
    std::vector<FileProblem> problems;
    DataReader r("x", problems);
    EXPECT_TRUE(r.readJson(dir / "small.json", 100));
    // The largest double is about 1.8e308, so 2e308 is just beyond it. The three texts try a
    // member, a negative element and a nested value.
    for (const char* text : {"{\"x\": 1e999}", "[-1e400]", "{\"a\": {\"b\": [1, 2e308]}}"})
        EXPECT_FALSE(r.parseJson(text)) << text;
    ASSERT_EQ(problems.size(), 3u);
    for (const FileProblem& p : problems) EXPECT_EQ(p.message.rfind("not valid JSON: ", 0), 0u) << p.message;
    fs::remove_all(dir);
}

// Paths inside content name files of the content folder only.
TEST(DataReader, ContentPathsStayInTheContentFolder) {
    for (const char* good : {"scenes/home.json", "a.json", "strings/UI.csv", "scenes/./x.json"})
        EXPECT_EQ(platform::contentPathProblem(good), "") << good;
    // "scenes/../../x.json" goes one folder down and two up, so it ends outside. An empty path is
    // refused too.
    for (const char* bad : {"/etc/passwd", "../x.json", "scenes/../../x.json", "..", ""})
        EXPECT_NE(platform::contentPathProblem(bad), "") << bad;
    std::vector<FileProblem> problems;
    DataReader r("x", problems);
    EXPECT_FALSE(r.readContentJson(NOMVALE_TEST_DATA_DIR, "../../CMakeLists.txt"));
    ASSERT_EQ(problems.size(), 1u);
    // The wording shows that the path itself was refused, not that the file was missing or was no
    // JSON.
    EXPECT_NE(problems[0].message.find("leaves the content folder"), std::string::npos) << problems[0].message;
}

}  // namespace
