// nomvale-author: the content authoring tools, over the files under content/.
// Every command that changes content rewrites the files in place in their stable layout
// and prints the files it changed; a command never writes when the content it read has
// broken files or references (it lists them and exits 1 instead).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Narrator.h"
#include "OggVorbis.h"
#include "Records.h"
#include "app/GameContentCheck.h"
#include "audio/authoring/ContentCheck.h"
#include "audio/authoring/ContentWriter.h"
#include "audio/authoring/FindSprites.h"
#include "audio/authoring/FindVocals.h"
#include "audio/authoring/ScheduleTextFile.h"
#include "audio/authoring/SortMarbles.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/localization/StringTable.h"
#include "platform/serialize/JsonFields.h"
#include "platform/serialize/JsonLayout.h"
#include "story/content/ContentConventions.h"
#include "story/content/ContentLoader.h"
#include "story/content/WordTimingFile.h"

namespace fs = std::filesystem;
using namespace Nomvale;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kFindVocalsFile = "records/FindVocals.json";
constexpr std::string_view kLinesFile = "voice/lines.json";
constexpr float kVoicePeak = 0.89f;  // -1 dBFS

// What main parsed from the command line: the content folder, the words after the command name,
// and the verbose switch. Commands read their own arguments from rest.
struct Args {
    fs::path content;
    std::vector<std::string> rest;
    bool verbose = false;
};

// One entry of the command table. main finds it by name and returns the result of run as the exit
// code; usage is printed again when run throws std::invalid_argument.
struct Command {
    std::string name;
    std::string usage;
    std::string help;
    std::function<int(Args&)> run;
};

// Reads in binary mode so that line endings reach the caller unchanged, which matters where the
// text is edited and written back.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void printProblems(const std::vector<ContentProblem>& problems) {
    for (const ContentProblem& p : problems) std::cout << p.toString() << "\n";
}

// Loads the records for authoring; nullopt (problems printed) when anything is broken.
std::optional<ContentSet> loadForAuthoring(platform::AssetStore& store) {
    std::vector<ContentProblem> problems;
    ContentSet set = ContentLoader::Load(store, ContentUse::Authoring, problems);
    // A single problem is enough to refuse the whole set, so callers that get a value can edit and
    // write it back without dropping a reference that failed to load.
    if (problems.empty()) return set;
    printProblems(problems);
    std::cout << "nothing written: fix the content above first\n";
    return std::nullopt;
}

// Writes the records and names the files that changed. The result is 0 whether or not anything
// changed, so running a command twice succeeds both times.
int writeAll(const ContentSet& set, const fs::path& root) {
    const std::vector<std::string> changed = ContentWriter::Write(set, root);
    for (const std::string& f : changed) std::cout << "wrote " << ContentLoader::Label(f) << "\n";
    if (changed.empty()) std::cout << "records unchanged\n";
    return 0;
}

// ---- FindVocals state file: the tool's problem list and marble catalogue ----

std::vector<IncorrectData> readIncorrectData(const fs::path& root) {
    // Reads the problem list from the state file. A missing file is a normal first run and gives
    // an empty list; a file with problems throws, so its typed corrections are not replaced by a
    // list that was only partly read.
    std::vector<IncorrectData> list;
    const fs::path file = root / kFindVocalsFile;
    if (!fs::exists(file)) return list;
    std::vector<platform::FileProblem> problems;
    platform::DataReader reader(ContentLoader::Label(kFindVocalsFile), problems);
    if (const std::optional<nlohmann::json> doc = reader.readJson(file);
        doc && reader.object(*doc, "", {"incorrectDatas", "marbleAssets"})) {
        reader.required(*doc, "", "incorrectDatas");
        platform::JsonFieldReader fields(*doc, "", reader, {});
        fields("incorrectDatas", list);
    }
    if (!problems.empty()) throw std::runtime_error(platform::describeProblems(problems));
    return list;
}

// The game's catalogue record (MarbleCatalogue.json): the distinct marbles just collected.
void writeMarbleCatalogue(const fs::path& root, const std::vector<MarbleAsset>& catalogue) {
    Json marbles = Json::array();
    for (const MarbleAsset& m : catalogue) marbles.push_back(ContentWriter::ToJson(m));
    Json doc = Json::object();
    doc["marbleAssets"] = std::move(marbles);
    const std::string file = (root / ContentLoader::kMarbleCatalogueFile).string();
    // The message depends on the write: a catalogue with the same bytes as the file on disk is
    // left alone and nothing is printed.
    if (JsonLayout::WriteIfChanged(file, JsonLayout::Dump(doc)))
        std::cout << "wrote " << ContentLoader::Label(ContentLoader::kMarbleCatalogueFile) << "\n";
}

// Writes the state file, keeping the corrections the author already typed for the same
// marble so that a re-check does not lose them, and the old marble catalogue when
// `catalogue` is null (it was not rebuilt).
void writeFindVocals(const fs::path& root, std::vector<IncorrectData> list, const std::vector<MarbleAsset>* catalogue) {
    // Read before the file is rewritten below, since the old corrections exist nowhere else.
    const std::vector<IncorrectData> old = readIncorrectData(root);
    Json marbles = Json::array();
    if (catalogue) {
        for (const MarbleAsset& m : *catalogue) marbles.push_back(ContentWriter::ToJson(m));
    } else if (fs::exists(root / kFindVocalsFile)) {
        // With exceptions turned off, text that does not parse gives a discarded value. That is
        // not an object, so marbles stays an empty array.
        const Json doc = Json::parse(readFile(root / kFindVocalsFile), nullptr, false);
        if (doc.is_object() && doc.contains("marbleAssets")) marbles = doc["marbleAssets"];
    }
    // An old correction carries over only when the name and all of s, p and n agree, so the same
    // name on another page does not receive it. A correction already present in the new list wins
    // over the old one, and the first match ends the search in effect, because correctString is
    // then no longer empty.
    for (IncorrectData& d : list)
        for (const IncorrectData& o : old)
            if (d.correctString.empty() && !o.correctString.empty() && o.inCorrectString == d.inCorrectString &&
                o.s == d.s && o.p == d.p && o.n == d.n)
                d.correctString = o.correctString;
    // The callback decides how a GameObject pointer is written; here it becomes null.
    platform::OrderedJsonFieldWriter problems([](platform::GameObject*) { return Json(nullptr); });
    problems("incorrectDatas", list);
    Json doc = problems.result();
    // Added after the problem list so that it follows incorrectDatas in the file; ordered_json
    // keeps the order of insertion.
    doc["marbleAssets"] = std::move(marbles);
    if (JsonLayout::WriteIfChanged((root / kFindVocalsFile).string(), JsonLayout::Dump(doc)))
        std::cout << "wrote " << ContentLoader::Label(kFindVocalsFile) << "\n";
    // The state file and the game's catalogue get the same marbles in one run. A null catalogue
    // leaves both as they were.
    if (catalogue) writeMarbleCatalogue(root, *catalogue);
}

// Loads the .png files directly inside one folder, without going into subfolders. A missing folder
// gives an empty list, and a picture that the store cannot load is left out.
std::vector<const platform::Sprite*> pictures(platform::AssetStore& store, const std::string& folder) {
    std::vector<std::string> paths;
    const fs::path dir = store.resolve(folder);
    if (fs::is_directory(dir))
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".png")
                paths.push_back(folder + "/" + e.path().filename().string());
    // Directory iteration has no defined order, so the paths are sorted to hand the tool its
    // pictures in the same order on every machine.
    std::sort(paths.begin(), paths.end());
    std::vector<const platform::Sprite*> out;
    for (const std::string& p : paths)
        if (const platform::Sprite* s = store.sprite(p)) out.push_back(s);
    return out;
}

// Switches for one FindVocals run. Callers fill it by position, as in {true, false, false, {}} for
// correct alone, so changing the order of the fields changes what those callers ask for.
struct FindVocalsOptions {
    bool correct = false, assign = false, check = false;
    std::string marbleToFind;
};

// Runs FindVocals' start-up steps over the records and writes what changed.
int runFindVocals(Args& a, const FindVocalsOptions& o) {
    platform::AssetStore store(a.content);
    std::optional<ContentSet> set = loadForAuthoring(store);
    if (!set) return 1;
    FindVocals tool;
    // The tool works on the loaded set through this pointer, so its changes are in the set when
    // writeAll runs. The set has to stay alive until then.
    tool.storySoundData = &set->soundObject;
    tool.sprites = pictures(store, "art/marbles");
    tool.foodsprites = pictures(store, "art/foods");
    tool.marbleToFind = o.marbleToFind;
    tool.toCorrectdata = o.correct;
    tool.toAssignData = o.assign;
    tool.toCheckdata = o.check;
    // The typed corrections are needed only for the correct step; without it the tool starts with
    // its own list.
    if (o.correct) tool.incorrectDatas = readIncorrectData(a.content);
    tool.Start();
    const int status = writeAll(*set, a.content);
    // A run with correct alone skips this block, so the state file with the author's corrections
    // stays as it is for cmdCorrect to read again.
    if (o.assign || o.check) {
        for (const IncorrectData& d : tool.incorrectDatas)
            std::cout << "story " << d.s << " page " << d.p << " marble " << d.n << " " << d.inCorrectString << ": "
                      << (d.missingType.empty() ? "no marble picture" : "missing " + d.missingType) << "\n";
        // The catalogue is passed only after a check, the step that collects the distinct marbles.
        // After assign alone, null keeps the marbles already in the file.
        writeFindVocals(a.content, tool.incorrectDatas, o.check ? &tool.marbleAssets : nullptr);
        std::cout << tool.incorrectDatas.size() << " problem(s)";
        if (o.check) std::cout << ", " << tool.marbleAssets.size() << " distinct marble(s)";
        std::cout << "\n";
    }
    // The problems listed above do not affect the exit code, which comes from writing the records.
    return status;
}

// ---- narration ----

void narrateTo(Author::Narrator& narrator, const std::string& text, const fs::path& ogg, const fs::path* timing,
               int& written) {
    // Speaks one text and writes its clip, plus its timing file when timing is not null. The level
    // is adjusted before encoding, and silence throws before either file is touched. written goes
    // up by one for each file that changed, so by 0, 1 or 2.
    Author::Narration n = narrator.Speak(text);
    if (!Author::OggVorbis::Normalise(n.samples, kVoicePeak))
        throw std::runtime_error("silent narration for \"" + text + "\"");
    if (JsonLayout::WriteIfChanged(ogg.string(), Author::OggVorbis::Encode(n.samples, n.sampleRate))) ++written;
    if (timing && JsonLayout::WriteIfChanged(timing->string(), WordTimingFile::Format(n.stopTimes, n.words, n.spoken)))
        ++written;
}

int cmdNarrate(Args& a) {
    if (a.rest.size() != 3) throw std::invalid_argument("narrate needs TEXT OUT.ogg OUT.json");
    Author::Narrator narrator;
    int written = 0;
    // Both paths are used as given, relative to the working directory and not to the content
    // folder.
    const fs::path ogg = a.rest[1], timing = a.rest[2];
    narrateTo(narrator, a.rest[0], ogg, &timing, written);
    // Says "wrote" if at least one of the two files changed, and then names both.
    std::cout << (written ? "wrote " : "unchanged ") << ogg.string() << ", " << timing.string() << "\n";
    return 0;
}

// voice/lines.json: {clip id: English line}, by id.
std::vector<std::pair<std::string, std::string>> readVoiceLines(const fs::path& content) {
    std::vector<platform::FileProblem> problems;
    platform::DataReader reader(ContentLoader::Label(kLinesFile), problems);
    std::vector<std::pair<std::string, std::string>> lines;
    // A top level that is not an object is reported as one problem for the whole file. Otherwise
    // each entry is read on its own, so several bad values can be reported together.
    if (const std::optional<nlohmann::json> doc = reader.readJson(content / kLinesFile); doc && !doc->is_object()) {
        reader.problem("", "expected {clip id: English line}");
    } else if (doc) {
        for (const auto& [id, value] : doc->items())
            if (std::string text; reader.read(value, id, text)) lines.emplace_back(id, std::move(text));
    }
    // Any problem throws, so callers do not work with a list from which the bad lines are silently
    // missing.
    if (!problems.empty()) throw std::runtime_error(platform::describeProblems(problems));
    return lines;
}

int cmdNarrateLines(Args& a) {
    const std::vector<std::pair<std::string, std::string>> lines = readVoiceLines(a.content);
    const platform::StringTable stories = platform::StringTable::read(a.content / "strings/Stories.csv");
    // One Narrator serves the whole loop, as its header asks for one per process.
    Author::Narrator narrator;
    int clips = 0, written = 0;
    for (const auto& [id, line] : lines) {
        // With no ids given every line is spoken; otherwise only the lines whose id was named.
        if (!a.rest.empty() && std::find(a.rest.begin(), a.rest.end(), id) == a.rest.end()) continue;
        std::string text = line;
        const bool page = Author::Records::IsPageNarration(id);
        // Only page narrations are looked up in the string table. A page without an English entry
        // gives null and falls back to the voice line.
        const std::string* pageText = page ? stories.find(id, platform::LocaleIdentifier("en")) : nullptr;
        if (pageText) {
            // The read-along highlights the words of the page text, so that text is spoken.
            if (*pageText != text)
                std::cout << "warning: " << id << ": voice line differs from Stories/" << id
                          << "; speaking the page text\n";
            text = *pageText;
        }
        const fs::path ogg = a.content / Author::Records::VoicePath(id);
        const fs::path timing = a.content / Author::Records::TimingPath(id);
        // Timings are written for pages only; the other clips pass null. If one line throws, files
        // written for earlier lines stay on disk, and a rerun rewrites only what differs.
        narrateTo(narrator, text, ogg, page ? &timing : nullptr, written);
        ++clips;
        if (a.verbose) std::cout << id << "\n";
    }
    std::cout << clips << " clip(s) spoken, " << written << " file(s) written\n";
    return 0;
}

// ---- records and schedules ----

int cmdRecords(Args& a) {
    platform::AssetStore store(a.content);
    std::vector<ContentProblem> problems;
    ContentSet set = ContentLoader::Load(store, ContentUse::Authoring, problems);
    // Records or schedules that do not exist yet are created; anything else must be fixed first.
    std::erase_if(problems, [](const ContentProblem& p) {
        // An empty field means that the problem concerns a record file as a whole. A "missing
        // file" reported for a named field does not pass this test, so it stays in the list and
        // stops the command.
        return (p.field.empty() && p.message == "missing file") || p.message.rfind("cannot read schedule", 0) == 0;
    });
    if (!problems.empty()) {
        printProblems(problems);
        std::cout << "nothing written: fix the content above first\n";
        return 1;
    }
    // Build needs only the ids, as it finds clips by name; the English lines are dropped.
    std::vector<std::string> ids;
    for (const auto& [id, line] : readVoiceLines(a.content)) ids.push_back(id);
    Author::Records::Build(set, store, ids);
    return writeAll(set, a.content);
}

// Replaces the page texts and colour order of each story's schedule with those in its text file.
// The write comes after the loop, so one bad file leaves all records on disk unchanged, even when
// earlier stories were already read.
int cmdImportSchedules(Args& a) {
    platform::AssetStore store(a.content);
    std::optional<ContentSet> set = loadForAuthoring(store);
    if (!set) return 1;
    for (std::size_t s = 0; s < set->soundObject.storyWiseData.size(); ++s) {
        StoryMarbleSchedule* schedule = set->soundObject.storyWiseData[s].marbleSchedule;
        // The index is zero-based and the file name is not: s = 0 reads
        // stories/schedules/story1.txt.
        const std::string source = "stories/schedules/" + Author::Records::StoryId(static_cast<int>(s)) + ".txt";
        if (!schedule)
            throw std::runtime_error("story " + std::to_string(s) + " has no marbleSchedule; run records first");
        try {
            const ScheduleTextFile file = ScheduleTextFile::Parse(readFile(a.content / source));
            schedule->marbleTypes = file.marbleTypes;
            schedule->strs = file.strs;
        } catch (const std::runtime_error& e) {
            // The label is put in front because the parser sees only text and cannot name the file
            // it came from.
            throw std::runtime_error(ContentLoader::Label(source) + ": " + e.what());
        }
    }
    return writeAll(*set, a.content);
}

// The author's corrections (records/FindVocals.json) applied to the records, and to the
// schedule texts the content build imports them from, so that a rebuild keeps them.
int cmdCorrect(Args& a) {
    // The records are corrected first. If they could not be loaded, the schedule texts are not
    // touched either, which keeps the two in step.
    const int status = runFindVocals(a, {true, false, false, {}});
    if (status != 0) return status;
    std::map<std::string, std::string> sources;  // label -> corrected text
    for (const IncorrectData& d : readIncorrectData(a.content)) {
        // Entries without a typed correction have nothing to apply. Negative indexes are skipped
        // because p is cast to an unsigned type below, where -1 would become a huge page number.
        if (d.correctString.empty() || d.s < 0 || d.p < 0) continue;
        const std::string label = "stories/schedules/" + Author::Records::StoryId(d.s) + ".txt";
        // Each text is read once and then edited in memory, so a second correction for the same
        // story builds on the first one instead of starting again from the file.
        if (!sources.count(label)) {
            if (!fs::exists(a.content / label)) {
                std::cout << "warning: " << label << " does not exist; the correction of " << d.inCorrectString
                          << " is in the records only\n";
                continue;
            }
            sources[label] = readFile(a.content / label);
        }
        try {
            // The stored text is replaced only when EditPage returns. If it throws, the text keeps
            // the corrections made so far and the loop goes on with the next entry.
            sources[label] =
                ScheduleTextFile::EditPage(sources[label], static_cast<std::size_t>(d.p), [&d](std::string_view page) {
                    return FindVocals::ReplaceScheduleName(page, d.inCorrectString, d.correctString);
                });
        } catch (const std::runtime_error& e) {
            std::cout << "warning: " << label << ": " << e.what() << "; the correction of " << d.inCorrectString
                      << " is in the records only\n";
        }
    }
    // Files are written after all corrections are gathered, at most once per story, and only when
    // the text differs from the file.
    for (const auto& [label, text] : sources)
        if (JsonLayout::WriteIfChanged((a.content / label).string(), text)) std::cout << "wrote " << label << "\n";
    return 0;
}

int cmdSetSchedules(Args& a) {
    platform::AssetStore store(a.content);
    std::optional<ContentSet> set = loadForAuthoring(store);
    if (!set) return 1;
    for (const ScheduleAsset& s : set->schedules) {
        // A refused schedule ends the command before writeAll. Schedules rebuilt earlier in the
        // loop were changed in memory only, so the files stay as they were.
        if (!s.asset->SetSchedules()) {
            std::cout << ContentLoader::Label(s.path)
                      << ": marbleTypes: needs the six colours once each; nothing written\n";
            return 1;
        }
        // A wrong marble count is only a warning: the schedule is still written with the marbles
        // it lists.
        for (std::size_t p = 0; p < s.asset->storyMarblesSchedule.size(); ++p)
            if (s.asset->storyMarblesSchedule[p].marbles.size() != static_cast<std::size_t>(kMarblesPerPage))
                std::cout << "warning: " << ContentLoader::Label(s.path) << ": page " << p << " lists "
                          << s.asset->storyMarblesSchedule[p].marbles.size() << " marbles, expected " << kMarblesPerPage
                          << "\n";
    }
    return writeAll(*set, a.content);
}

int cmdSortMarbles(Args& a) {
    platform::AssetStore store(a.content);
    std::optional<ContentSet> set = loadForAuthoring(store);
    if (!set) return 1;
    SortMarbles tool;
    // The tool receives plain pointers and sorts the schedules in place; the set keeps ownership
    // and is written afterwards.
    for (ScheduleAsset& s : set->schedules) tool.soundData.push_back(s.asset.get());
    tool.Start();
    return writeAll(*set, a.content);
}

int cmdAllMarblesData(Args& a) {
    platform::AssetStore store(a.content);
    std::optional<ContentSet> set = loadForAuthoring(store);
    if (!set) return 1;
    FindVocals tool;
    tool.storySoundData = &set->soundObject;
    // Called directly and not through Start, so no sprite lists or flags are set up for it.
    tool.AllMarblesData();
    return writeAll(*set, a.content);
}

int cmdStart(Args& a) {
    FindVocalsOptions o;
    for (std::size_t i = 0; i < a.rest.size(); ++i) {
        const std::string& f = a.rest[i];
        // Flags are only recorded here, so their order on the command line has no effect on the
        // order of the steps.
        if (f == "--correct")
            o.correct = true;
        else if (f == "--assign")
            o.assign = true;
        else if (f == "--check")
            o.check = true;
        else if (f == "--marble-to-find" && i + 1 < a.rest.size())
            o.marbleToFind = a.rest[++i];
        else
            throw std::invalid_argument("start: unknown flag " + f);
    }
    return runFindVocals(a, o);
}

int cmdCheckMarbles(Args& a) {
    // Starts with check switched on and the other steps off.
    FindVocalsOptions o{false, false, true, {}};
    if (a.rest.size() == 2 && a.rest[0] == "--marble-to-find")
        o.marbleToFind = a.rest[1];
    else if (!a.rest.empty())
        throw std::invalid_argument("check-marbles takes only --marble-to-find NAME");
    return runFindVocals(a, o);
}

int cmdGString(Args& a) {
    if (a.rest.size() != 1) throw std::invalid_argument("gstring needs TEXT");
    FindVocals tool;
    // Needs no content folder: the text goes in through strMod and the cleaned text comes back in
    // the same field.
    tool.strMod = a.rest[0];
    tool.GString();
    std::cout << tool.strMod << "\n";
    return 0;
}

int cmdAssignAllMarbles(Args& a) {
    if (a.rest.empty()) throw std::invalid_argument("assign-all-marbles needs PICTURE...");
    platform::AssetStore store(a.content);
    std::optional<ContentSet> set = loadForAuthoring(store);
    if (!set) return 1;
    FindVocals tool;
    tool.storySoundData = &set->soundObject;
    for (const std::string& p : a.rest) {
        const platform::Sprite* s = store.sprite(p);
        // One picture that fails to load stops the command, since the result is printed as pairs
        // and each argument needs its partner.
        if (!s) throw std::runtime_error(p + ": " + store.lastError());
        tool.sprites.push_back(s);
    }
    // A copy of the pictures as asked, so the output keeps the order of the arguments whatever the
    // tool does to its own list. The loop below pairs by index, so myClips must have an entry for
    // each picture, null where no clip was found.
    const std::vector<const platform::Sprite*> asked = tool.sprites;
    tool.AssignAllMarbles();
    for (std::size_t i = 0; i < asked.size(); ++i)
        std::cout << asked[i]->path << " -> " << (tool.myClips[i] ? tool.myClips[i]->path : std::string("(no clip)"))
                  << "\n";
    // Only the pairs are printed; the set is not written back.
    return 0;
}

int cmdFindSprites(Args& a) {
    if (a.rest.size() < 2) throw std::invalid_argument("find-sprites needs SUFFIX PICTURE...");
    FindSprites tool;
    tool.sName = a.rest[0];
    // Pictures the records point at would be lost to them; those are refused.
    std::string records;
    // The text of all record files is joined into one string, so a single search per picture
    // covers every record, subfolders included.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(a.content / "records"))
        if (e.is_regular_file() && e.path().extension() == ".json") records += readFile(e.path());
    for (std::size_t i = 1; i < a.rest.size(); ++i) {
        const std::string& p = a.rest[i];
        // The quotes make this a match on a whole JSON string: art/foods/fig.png is not found
        // inside "old/art/foods/fig.png".
        if (records.find("\"" + p + "\"") != std::string::npos) {
            std::cout << p << ": referenced by the records, skipped (rename it in the records too)\n";
            continue;
        }
        tool.sprites.push_back(a.content / p);
    }
    for (const std::string& line : tool.Start()) std::cout << line << "\n";
    return 0;
}

int cmdCheck(Args& a) {
    platform::AssetStore store(a.content);
    std::vector<ContentProblem> problems;
    GameContentCheck::Counts counts;
    const ContentSet set = GameContentCheck::Run(store, problems, &counts);
    // Runs on the set that the game's own check loaded and adds to the same problem list, so both
    // kinds of problem are printed and counted together.
    ContentCheck::Run(store, set, problems);
    printProblems(problems);
    std::cout << "read " << counts.describe() << "\n";
    std::cout << (problems.empty() ? "content complete: nothing missing\n"
                                   : std::to_string(problems.size()) + " problem(s) in the content\n");
    // An exit code of 1 for any problem lets a build script stop on incomplete content.
    return problems.empty() ? 0 : 1;
}

// Builds the table that drives both the lookup in main and the help text. The help lists commands
// in this order, and a new command needs only an entry here and its function.
std::vector<Command> commands() {
    return {
        {"check", "check",
         "Loads and checks all shipped content as the game does (records, every scene, screen and template with "
         "its calls and labels, string tables, pictures), plus timing word counts, "
         "schedules and the food catalogue; lists every problem (exit 0 when nothing is missing).",
         cmdCheck},
        {"narrate", "narrate TEXT OUT.ogg OUT.json",
         "Speaks TEXT with flite's us_slt voice into an Ogg Vorbis clip and writes "
         "its word timings (one stop time per word of TEXT).",
         cmdNarrate},
        {"narrate-lines", "narrate-lines [ID...]",
         "Speaks every line of voice/lines.json (or only the given ids) into "
         "audio/voice/ (food names into audio/voice/foods/), with timing files in "
         "audio/timing/ for the story pages, whose Stories text is spoken.",
         cmdNarrateLines},
        {"records", "records",
         "Points the content records at the voice clips, timing files, pictures and sounds the content "
         "conventions name (null where a file is missing), keeping the marbles; creates missing records.",
         cmdRecords},
        {"import-schedules", "import-schedules",
         "Copies each stories/schedules/story<N>.txt into the page texts (strs) and "
         "colour order (marbleTypes) of its schedule record.",
         cmdImportSchedules},
        {"set-schedules", "set-schedules",
         "SetSchedules: rebuilds every page schedule from its page text (StringToList), "
         "colouring names by position and grouping them by colour.",
         cmdSetSchedules},
        {"sort-marbles", "sort-marbles",
         "SortMarbles: regroups page schedules written as rows of six by colour (SortNaming); "
         "only for schedules still in row order.",
         cmdSortMarbles},
        {"correct", "correct",
         "CorrectData: applies the correctString entries of records/FindVocals.json, renaming the marble "
         "in its page schedule and its entry in the page text, and the entry in stories/schedules/story<N>.txt, "
         "so that the content build (import-schedules) keeps the correction.",
         cmdCorrect},
        {"assign", "assign",
         "AssingData + SetMarbleData: finds each scheduled marble's voice clip, marble picture and food "
         "icon by name, then rebuilds every page's marbleAssets; lists names without a picture.",
         [](Args& a) {
             return runFindVocals(a, {false, true, false, {}});
         }},
        {"all-marbles-data", "all-marbles-data",
         "AllMarblesData: like SetMarbleData, but builds every page of a story from "
         "the story's first schedule.",
         cmdAllMarblesData},
        {"check-marbles", "check-marbles [--marble-to-find NAME]",
         "CheckMarbles + GetallMarbleAssets: lists every marble "
         "without food icon, picture or clip (and every use of picture "
         "NAME) in records/FindVocals.json, with the distinct marbles.",
         cmdCheckMarbles},
        {"start", "start [--correct] [--assign] [--check] [--marble-to-find NAME]",
         "FindVocals' start-up: correct, then assign, then check-marbles, as the flags ask.", cmdStart},
        {"gstring", "gstring TEXT",
         "GString: prints TEXT as the schedule grammar cleans it (phrase, digits and whitespace "
         "removed, x turned into _).",
         cmdGString},
        {"assign-all-marbles", "assign-all-marbles PICTURE...",
         "AssignAllMarbles: finds a voice clip in the first story's clip "
         "pool for each picture (by the first word of its name) and "
         "prints the pairs.",
         cmdAssignAllMarbles},
        {"find-sprites", "find-sprites SUFFIX PICTURE...",
         "FindSprites: renames each picture file <name>.png to "
         "<name>_SUFFIX.png (pictures the records use are skipped).",
         cmdFindSprites},
    };
}

void printHelp(const std::vector<Command>& all) {
    std::cout << "usage: nomvale-author [--content DIR] [--verbose] COMMAND [ARGS]\n"
                 "Content authoring tools over content/ (default: the game's content folder). Paths in\n"
                 "arguments are relative to the content folder unless a command says otherwise.\n\n";
    for (const Command& c : all) std::cout << "  " << c.usage << "\n      " << c.help << "\n";
}

}  // namespace

// Parses the options, picks the command and turns its outcome into an exit code: the command's own
// result, 2 for wrong usage, 1 for other exceptions. Options count only before the command name;
// once name is set, each further word goes to rest, which is how --check reaches the start
// command.
int main(int argc, char** argv) {
    const std::vector<Command> all = commands();
    Args args;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (name.empty() && (arg == "--help" || arg == "-h")) {
            printHelp(all);
            return 0;
        }
        // The value is taken only if one follows. As the last argument, --content falls through
        // and is treated as a command name, which ends in the unknown command message.
        if (name.empty() && arg == "--content" && i + 1 < argc) {
            args.content = argv[++i];
        } else if (name.empty() && arg == "--verbose") {
            args.verbose = true;
        } else if (name.empty()) {
            name = arg;
        } else {
            args.rest.push_back(arg);
        }
    }
    const auto command = std::find_if(all.begin(), all.end(), [&](const Command& c) { return c.name == name; });
    if (command == all.end()) {
        // Running with no command at all prints the help without an error line, but still returns
        // 2.
        if (!name.empty()) std::cerr << "nomvale-author: unknown command " << name << "\n\n";
        printHelp(all);
        return 2;
    }
    // The default is looked up only when --content was not given and a valid command was found.
    if (args.content.empty()) args.content = platform::AssetStore::defaultContentRoot();
    platform::Log::SetEcho(true, args.verbose ? platform::LogLevel::Info : platform::LogLevel::Warning);
    try {
        return command->run(args);
    } catch (const std::invalid_argument& e) {
        // std::invalid_argument derives from std::exception, so its handler has to come first. The
        // commands throw it for bad arguments, and the usage line shows the right form.
        std::cerr << "nomvale-author: " << e.what() << "\nusage: nomvale-author " << command->usage << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "nomvale-author " << name << ": " << e.what() << "\n";
        return 1;
    }
}
