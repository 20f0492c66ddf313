// Mutation trials: the shipped content, broken in one way at a time, must fail
// `nomvale-author check` with a problem that names the file (and line or object), and
// must stop the game at start-up with that problem, rather than start with a blank label
// or a button that does nothing. Each case works on a copy of content/ in the build
// folder: a tree of links to the shipped files, where the files a case changes are real
// copies. Set NOMVALE_KEEP_MUTATIONS=1 to keep the copies (to run the game on one).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/GameContentCheck.h"
#include "app/GameSetup.h"
#include "audio/authoring/ContentCheck.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace NomvaleTest {
namespace {
namespace fs = std::filesystem;

// A copy of the shipped content that a case may change.
class MutableContent {
public:
    // The process id keeps test runs side by side in separate folders. A folder left under the
    // same name is cleared first, because create_symlink fails where something already exists.
    explicit MutableContent(const std::string& name)
        : root_(fs::path(NOMVALE_BINARY_DIR) / "tests" / "mutations" / (name + "." + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        const fs::path shipped = NOMVALE_CONTENT_DIR;
        // Directories are made for real and files become links. The iterator gives a directory
        // before its contents, so a subfolder exists by the time links are put into it.
        for (auto it = fs::recursive_directory_iterator(shipped); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path copy = root_ / fs::relative(it->path(), shipped);
            if (it->is_directory())
                fs::create_directories(copy);
            else
                fs::create_symlink(it->path(), copy);
        }
    }
    ~MutableContent() {
        // remove_all deletes the links themselves and does not follow them, so the shipped files
        // stay.
        if (!std::getenv("NOMVALE_KEEP_MUTATIONS")) fs::remove_all(root_);
    }
    // The destructor deletes the folder, so a copy that went out of scope would take it away from
    // the other object.
    MutableContent(const MutableContent&) = delete;
    MutableContent& operator=(const MutableContent&) = delete;

    const fs::path& root() const { return root_; }

    // Reads through the link, in binary so that line ends and picture bytes arrive unchanged. A
    // file that cannot be opened reads as an empty string.
    std::string read(const std::string& file) const {
        std::ifstream in(root_ / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string& file, const std::string& bytes) {
        // The link must go first: opening it for writing would follow it and overwrite the shipped
        // file. After this the copy holds a real file of its own.
        fs::remove(root_ / file);
        std::ofstream(root_ / file, std::ios::binary) << bytes;
    }
    // Replaces the first `from` in the file; the case fails when the file lacks it.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = read(file);
        const auto at = text.find(from);
        // A failed ASSERT returns from edit only, not from the test that called it, which is why
        // the test asks HasFatalFailure after applying a mutation.
        ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
        write(file, text.replace(at, from.size(), to));
    }
    // Removes the link in the copy, not the shipped file it points to.
    void remove(const std::string& file) { fs::remove(root_ / file); }

private:
    fs::path root_;
};

// What `nomvale-author check` reports, one line per problem.
std::vector<std::string> authorCheck(const fs::path& root) {
    platform::AssetStore store(root);
    std::vector<platform::FileProblem> problems;
    // The second check needs the content set that the first one builds, and both report into the
    // same list.
    const Nomvale::ContentSet set = Nomvale::GameContentCheck::Run(store, problems);
    Nomvale::ContentCheck::Run(store, set, problems);
    return platform::problemLines(problems);
}

// Why the game refuses to start on the content ("" when it starts): its content, then
// its scene.
std::string gameStart(const fs::path& root) {
    platform::EngineOptions options;
    options.headless = true;
    options.volatileSettings = true;
    options.contentDir = root;
    // Beside the copy and not inside it, so nothing the engine stores there is taken for content:
    // the copy BadJson.123 gets BadJson.123.data.
    options.dataDir = root.parent_path() / (root.filename().string() + ".data");
    std::string error;
    {
        // The inner scope destroys the engine before its data folder is removed below.
        platform::Engine engine(options, std::make_unique<platform::FixedClock>());
        Nomvale::DeclareGameSettings(engine);
        platform::PlatformConfig config;
        config.headless = true;
        std::vector<platform::FileProblem> problems;
        // Three steps can refuse the start, and a later one runs only if the earlier succeeded. A
        // platform failure gets a prefix, a failed InstallGame leaves its own text in error, and a
        // failed scene load has its problems joined into error. If all succeed, error is returned
        // as it stands.
        if (!platform::installPlatform(engine, config, error)) {
            error = "no platform: " + error;
        } else if (Nomvale::InstallGame(engine, error) &&
                   !Nomvale::LoadGameScene(engine, "scenes/game.json", problems)) {
            error = platform::describeProblems(problems);
        }
    }
    fs::remove_all(options.dataDir);
    return error;
}

// A PNG signature and header chunk of a picture `w` x `h` pixels.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // Most significant byte first, the order PNG uses: 8192 is 0x2000 and becomes the bytes 00 00
    // 20 00.
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // Both literals contain zero bytes, at which a plain C string would end, so their lengths are
    // given: 8 bytes of signature, 4 of chunk length and 4 of chunk type make 16. Neither a
    // checksum nor pixel data follows, so this is enough only for a reader that takes the size
    // from the header.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
}

// One way to change the content and the outcome it must have. The name also goes into the name of
// the copy's folder, so it has to be unique and fit for a path.
struct Mutation {
    const char* name;
    std::function<void(MutableContent&)> apply;
    // Words of the problem line the check must report (the file first); none: the content
    // still reads as shipped.
    std::vector<std::string> expected;
    // Whether the game's start-up refuses it too (a picture is decoded only when drawn, a
    // demo scene is loaded only when asked for).
    bool stopsTheGame = true;
};
// GoogleTest finds this by argument lookup and uses it to show a parameter by its name; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const Mutation& m, std::ostream* os) { *os << m.name; }

class ContentMutation : public ::testing::TestWithParam<Mutation> {};

// The baseline for the mutations: if the unchanged content already had a problem, a report on a
// broken copy would prove little.
TEST(ContentMutation, ShippedContentPassesAndStarts) {
    MutableContent content("shipped");
    EXPECT_EQ(authorCheck(content.root()), std::vector<std::string>{});
    EXPECT_EQ(gameStart(content.root()), "");
}

TEST_P(ContentMutation, IsReportedWithItsPlace) {
    const Mutation& m = GetParam();
    MutableContent content(m.name);
    m.apply(content);
    // When the text to replace was not found, the content is still whole, and going on would only
    // add misleading failures.
    if (HasFatalFailure()) return;
    const std::vector<std::string> problems = authorCheck(content.root());
    const std::string started = gameStart(content.root());
    // With no expected words, both the check and the start must accept the change. The return is
    // needed too, since matches calls expected.front(), which is undefined on an empty list.
    if (m.expected.empty()) {
        EXPECT_EQ(problems, std::vector<std::string>{});
        EXPECT_EQ(started, "");
        return;
    }
    auto matches = [&](const std::string& line) {
        // Searching backwards from position 0 can only match at the start, so the first word has
        // to open the line. The others may stand anywhere, but all in this same line; words spread
        // over two problems do not count.
        if (line.rfind(m.expected.front(), 0) != 0) return false;
        for (const std::string& word : m.expected)
            if (line.find(word) == std::string::npos) return false;
        return true;
    };
    // One matching line is enough, so a mutation may cause further problems beside the expected
    // one.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), matches)) << ::testing::PrintToString(problems);
    // The start-up error is a single text with its problems on separate lines, while matches
    // judges one line, so it is split first.
    std::vector<std::string> refusal;
    std::istringstream lines(started);
    for (std::string line; std::getline(lines, line);) refusal.push_back(line);
    // A case marked false must start without any error, which pins down that start-up does not
    // look at that part of the content.
    if (m.stopsTheGame)
        EXPECT_TRUE(std::any_of(refusal.begin(), refusal.end(), matches)) << started;
    else
        EXPECT_EQ(started, "");
}

// Paths relative to the content root, which serve both as the file to edit and as the first
// expected word, since scene problems begin with the path in this form.
const char* const kHome = "scenes/screens/HomeScreen.json";
const char* const kGame = "scenes/game.json";
const char* const kAgeGate = "scenes/screens/AgeGateScreen.json";
const char* const kSettings = "scenes/screens/SettingScreen.json";
// Only for editing: problems in this table begin with content/strings/UI.csv, so the cases spell
// that out.
const char* const kUi = "strings/UI.csv";

// The first expected word is the file to be blamed, which need not be the file changed.
// HugePicture replaces a picture but is reported at the scene that shows it, and UnknownInclude
// edits the game scene but is reported under the path that does not exist.
INSTANTIATE_TEST_SUITE_P(
    ScenesAndPictures, ContentMutation,
    ::testing::Values(
        Mutation{"MissingPicture",
                 [](MutableContent& c) { c.remove("art/scene/home_bg.png"); },
                 {kHome, "Canvas/HomeScreen", "Image.sprite", "missing picture file"}},
        Mutation{
            "TruncatedPicture",
            [](MutableContent& c) { c.write("art/scene/home_bg.png", c.read("art/scene/home_bg.png").substr(0, 300)); },
            {"content/art/scene/home_bg.png", "unreadable picture"},
            false},
        Mutation{"HugePicture",
                 [](MutableContent& c) { c.write("art/scene/home_bg.png", pngHeader(8192, 8192)); },
                 {kHome, "Image.sprite", "8192x8192 pixels, larger than 4096x4096"}},
        Mutation{"BadJson",
                 [](MutableContent& c) { c.edit(kHome, "\"children\": [", "\"children\": [,"); },
                 {kHome, "not valid JSON"}},
        Mutation{"UnknownComponent",
                 [](MutableContent& c) {
                     // edit changes the first match only, so the whole component is given; a
                     // shorter text such as the type alone could match an earlier object.
                     c.edit(kHome, R"({"type": "Image", "sprite": "art/scene/home_bg.png"})",
                            R"({"type": "Imag", "sprite": "art/scene/home_bg.png"})");
                 },
                 {kHome, "unknown component type \"Imag\""}},
        Mutation{"MisspeltField",
                 [](MutableContent& c) { c.edit(kHome, R"("sprite": "art/scene/home_bg.png")", R"("sprit": "x")"); },
                 {kHome, "Image.sprit", "unknown field"}},
        Mutation{"WrongFieldType",
                 [](MutableContent& c) { c.edit(kGame, "\"orthographicSize\": 5.4", "\"orthographicSize\": \"big\""); },
                 {kGame, "Main Camera", "Camera.orthographicSize", "expected a number"}},
        Mutation{"UnknownInclude",
                 [](MutableContent& c) {
                     // Only the case of one letter differs, D against d, and that must already
                     // count as another file.
                     c.edit(kGame, "\"scenes/screens/TnDScreen.json\"", "\"scenes/screens/TndScreen.json\"");
                 },
                 {"scenes/screens/TndScreen.json", "included from scenes/game.json"}},
        Mutation{"UnknownTemplate",
                 [](MutableContent& c) {
                     // Reported under the missing template's own path, with the scene that asks
                     // for it named later in the line.
                     c.edit(kAgeGate, "\"templates/AgeGateKey.json\"", "\"templates/AgeGateKy.json\"");
                 },
                 {"templates/AgeGateKy.json", "the template of scenes/screens/AgeGateScreen.json"}},
        Mutation{"OverridePathNotInTheTemplate",
                 [](MutableContent& c) { c.edit(kAgeGate, "\"digit/Label.text\"", "\"digt/Label.text\""); },
                 {kAgeGate, "digt/Label.text", "no object \"digt\" in templates/AgeGateKey.json"}},
        Mutation{"ReferenceToAMissingObject",
                 [](MutableContent& c) { c.edit(kGame, "\"Managers/vocalSource\"", "\"Managers/vocalSorce\""); },
                 {kGame, "Managers", "SoundManager.vocalSource", "no object \"Managers/vocalSorce\""}},
        Mutation{"MissingTemplateOnTheShelf",
                 [](MutableContent& c) {
                     // The last two letters are swapped, so the reference has the right form but
                     // no object answers to it.
                     c.edit("scenes/games/GobbleSession.json", "\"template:GobbleMarble\"",
                            "\"template:GobbleMarbel\"");
                 },
                 {"scenes/games/GobbleSession.json", "no object \"template:GobbleMarbel\""}},
        Mutation{
            "UnknownButtonMethod",
            [](MutableContent& c) { c.edit(kHome, "\"HomeScreen.OnMoreAppsButton\"", "\"HomeScreen.OnMoreApps\""); },
            {kHome, "Button.onClickCalls[0].method", "no method \"HomeScreen.OnMoreApps\" can be called"}},
        Mutation{"ButtonMethodOfAComponentTheTargetLacks",
                 [](MutableContent& c) {
                     // Target and method each exist here, but the target has no component of the
                     // method's class, so neither a lookup of the object nor one of the method
                     // would notice it alone.
                     c.edit(kHome, R"({"target": "Canvas/HomeScreen", "method": "HomeScreen.OnMoreAppsButton"})",
                            R"({"target": "Canvas/TnDScreen", "method": "HomeScreen.OnMoreAppsButton"})");
                 },
                 {kHome, "Button.onClickCalls[0]", "\"Canvas/TnDScreen\" has no HomeScreen"}},
        Mutation{"ButtonTargetMissing",
                 [](MutableContent& c) {
                     // The target is left out altogether, so the problem is placed at the call,
                     // onClickCalls[0], and not at a field of it.
                     c.edit(kHome, R"({"target": "Canvas/HomeScreen", "method": "HomeScreen.OnPrivacyPolicyButton"})",
                            R"({"method": "HomeScreen.OnPrivacyPolicyButton"})");
                 },
                 {kHome, "Button.onClickCalls[0]", "the call has no target"}},
        Mutation{"ButtonTargetUnknown",
                 [](MutableContent& c) {
                     // Here the target is given but names no object, so the problem is placed one
                     // step deeper, at the call's target field.
                     c.edit(kHome, R"({"target": "Canvas/HomeScreen", "method": "HomeScreen.OnPrivacyPolicyButton"})",
                            R"({"target": "Canvas/HomeScren", "method": "HomeScreen.OnPrivacyPolicyButton"})");
                 },
                 {kHome, "Button.onClickCalls[0].target", "no object \"Canvas/HomeScren\""}},
        Mutation{"DuplicateNameOfAReferencedObject",
                 [](MutableContent& c) { c.edit(kGame, "\"name\": \"sfxSource\"", "\"name\": \"vocalSource\""); },
                 {kGame, "SoundManager.vocalSource", "could mean two objects: 2 objects named \"vocalSource\""}},
        Mutation{"IncludeLoop",
                 [](MutableContent& c) {
                     // The game scene includes the home screen, so including the game scene from
                     // there closes a circle. The report must spell out the whole way round,
                     // ending at the file it began with.
                     c.edit(kHome, "\"children\": [", "\"children\": [{\"include\": \"scenes/game.json\"}, ");
                 },
                 {kHome, "a loop: scenes/game.json -> scenes/screens/HomeScreen.json -> scenes/game.json"}},
        Mutation{
            "BrokenDemoScene",
            [](MutableContent& c) { c.edit("scenes/demos/swipe.json", "\"type\": \"Canvas\"", "\"type\": \"Canvs\""); },
            {"scenes/demos/swipe.json", "unknown component type \"Canvs\""},
            false}));

INSTANTIATE_TEST_SUITE_P(
    StringTables, ContentMutation,
    ::testing::Values(
        Mutation{"BrokenQuote",
                 [](MutableContent& c) {
                     c.edit(kUi, "Music_Text,Music,Musique,Music_Text", "Music_Text,\"Music,Musique,Music_Text");
                 },
                 {"content/strings/UI.csv:2:"}},
        Mutation{"MissingColumn",
                 [](MutableContent& c) { c.edit(kUi, "On_Text,On,Oui,On_Text", "On_Text,On,On_Text"); },
                 {"content/strings/UI.csv:5:", "the row has 3 fields; the header has 4"}},
        Mutation{"DuplicateKey",
                 [](MutableContent& c) {
                     c.edit(kUi, "On_Text,On,Oui,On_Text\n", "On_Text,On,Oui,On_Text\nOn_Text,Yes,Oui,On_Text\n");
                 },
                 {"content/strings/UI.csv:6:", "the entry \"On_Text\" is already defined"}},
        Mutation{"EmptyLanguageCell",
                 [](MutableContent& c) { c.edit(kUi, "Music_Text,Music,Musique,", "Music_Text,Music,,"); },
                 {"content/strings/UI.csv:2:", "the entry \"Music_Text\" has no \"fr\" text"}},
        Mutation{"RepeatedLocaleInTheHeader",
                 [](MutableContent& c) { c.edit(kUi, "entry,en,fr,key", "entry,en,en,key"); },
                 {"content/strings/UI.csv:1:", "repeats the locale \"en\""}},
        Mutation{"LabelKeyNoTableHas",
                 [](MutableContent& c) {
                     // The edit touches the key alone, and the problem must also name the table
                     // that was searched.
                     c.edit(kSettings, "\"entry\": \"Settings_Title\"", "\"entry\": \"Settings_Titel\"");
                 },
                 {kSettings, "LocalizedLabel.entry", "no entry \"Settings_Titel\" in string table \"UI\""}},
        Mutation{"LabelTableMissing",
                 [](MutableContent& c) {
                     // The table name ends in a small L where UI has a capital I. The entry stays
                     // correct, so only the table can be at fault.
                     c.edit(kSettings, "\"entry\": \"Settings_Title\"",
                            "\"table\": \"Ul\", \"entry\": \"Settings_Title\"");
                 },
                 {kSettings, "LocalizedLabel.table", "no string table \"Ul\" (strings/Ul.csv)"}},
        Mutation{
            "RecordKeyNoTableHas",
            [](MutableContent& c) { c.edit("records/StoryDataObject.json", "\"story1_title\"", "\"story1_titel\""); },
            {"content/records/StoryDataObject.json", "stories[0].storyTitle",
             "no entry story1_titel in table Stories"}},
        // A byte-order mark and Windows line ends, as spreadsheets write them, read the same.
        Mutation{"ByteOrderMarkAndCrLf",
                 [](MutableContent& c) {
                     std::string text = c.read(kUi);
                     std::string crlf = "\xEF\xBB\xBF";
                     // Puts a carriage return before each line feed and copies other characters as
                     // they are. This counts on a table with bare line feeds; an existing pair
                     // would get a second carriage return.
                     for (const char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                     c.write(kUi, crlf);
                 },
                 {}}));

}  // namespace
}  // namespace NomvaleTest
