// nomvale-save as support runs it: dump, write, append, and a clear refusal of files that
// are not save files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "collection/SaveSystem.h"

namespace NomvaleTest {
namespace {

namespace fs = std::filesystem;
using Nomvale::SaveSystem::SaveSystem;

// Runs the built command line tool through the shell and checks its exit status, its two output
// streams and the files it writes. The helper sends both streams to files in a scratch folder and
// returns them with the status, which is -1 if the command did not exit normally. The single test
// is one sequence: later steps rely on the MarbleData.no that earlier steps left there, so their
// order matters.
struct ToolRun {
    int status;
    std::string out, err;
};

// The arguments go to the shell as they are, so callers quote paths and names that contain spaces.
// The folder must exist already, because the shell opens the out and err files in it; a later run
// overwrites them.
ToolRun run(const std::string& arguments, const fs::path& dir) {
    const fs::path tool = fs::path(NOMVALE_BINARY_DIR) / "nomvale-save";
    const std::string command = "'" + tool.string() + "' " + arguments + " >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    auto read = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
}

TEST(SaveTool, DumpsWritesAndAppends) {
    // Without the binary the shell itself would answer with status 127, which would look like a
    // failure of the tool.
    if (!fs::exists(fs::path(NOMVALE_BINARY_DIR) / "nomvale-save")) GTEST_SKIP() << "nomvale-save not built";
    const fs::path dir = fs::temp_directory_path() / ("nomvale-save-tool-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string data = NOMVALE_TEST_DATA_DIR "/save/";
    const std::string file = (dir / "MarbleData.no").string();

    ToolRun r = run("dump '" + data + "unicode.no'", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
              "e\n\xC3\xA9pinard\nsweet potato\n");
    EXPECT_EQ(run("dump '" + data + "null.no'", dir).out, "null\n");

    r = run("append '" + data + "four.no' '" + file + "' kiwi apple", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream written(file, std::ios::binary), expected(data + "four_add_kiwi.no", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
              std::string(std::istreambuf_iterator<char>(expected), {}));

    // Replaces the file that append wrote. The repeated pear is stored once, as the dump shows.
    EXPECT_EQ(run("write '" + file + "' pear pear 'sweet potato'", dir).status, 0);
    EXPECT_EQ(run("dump '" + file + "'", dir).out, "pear\nsweet potato\n");

    r = run("dump '" + data + "../audio'", dir);
    EXPECT_EQ(r.status, 1);
    std::ofstream(dir / "notes.txt") << "apple\n";
    r = run("append '" + (dir / "notes.txt").string() + "' '" + file + "' kiwi", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a collection save file"), std::string::npos) << r.err;
    EXPECT_EQ(run("dump '" + file + "'", dir).out, "pear\nsweet potato\n") << "a refused input writes nothing";

    // Files the game cannot read: dump says what is wrong and what can be recovered.
    std::ifstream fourIn(data + "four.no", std::ios::binary);
    const std::string four((std::istreambuf_iterator<char>(fourIn)), {});
    // One surplus byte after a whole record: the file is refused, yet the report gives the length
    // of the good part, which is four.size().
    std::ofstream(dir / "extra.no", std::ios::binary) << four << '\n';
    r = run("dump '" + (dir / "extra.no").string() + "'", dir);
    EXPECT_EQ(r.status, 1);
    // Recovered names go to the error stream, so the normal output stays empty for a file that was
    // refused.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("bytes after the end of the stream"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("its first " + std::to_string(four.size()) + " bytes are a whole collection record"),
              std::string::npos)
        << r.err;
    // The expected names come from the intact file through SaveSystem, so the test holds no second
    // copy of the list.
    const auto names = SaveSystem::ReadFile(data + "four.no");
    ASSERT_TRUE(names && names->collectedMarble);
    for (const std::string& name : names->collectedMarble->names())
        EXPECT_NE(r.err.find("  " + name + "\n"), std::string::npos) << name;
    std::string flipped = four;
    // Damage in the very first byte leaves no valid start, so here nothing can be recovered.
    flipped[0] = static_cast<char>(flipped[0] ^ 0x01);
    std::ofstream(dir / "flipped.no", std::ios::binary) << flipped;
    r = run("dump '" + (dir / "flipped.no").string() + "'", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a serialized stream at byte 0"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no whole collection record can be recovered"), std::string::npos) << r.err;

    // An unknown command gives 2, apart from the 1 used for input files that are refused.
    EXPECT_EQ(run("frobnicate", dir).status, 2);
    EXPECT_EQ(run("--help", dir).status, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace NomvaleTest
