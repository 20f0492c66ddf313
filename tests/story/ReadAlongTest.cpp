// The read-along text of a story page: voiced word highlighting at the timing file's stop
// times, then the characters freezing and the next arrow pulsing; six-word chunks stepped
// with next and previous when the text is not voiced; chunk counts restored on every
// activation; the timing file of the selected language.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/assets/TextAsset.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "story/HighlightTextOnTime.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace {

using Localization::Language;
using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::PulsingEffect;
using Nomvale::UI::Story::StoryEffectsContext;

// Thirteen words split into chunks of 6, 6 and 1, so stepping meets full chunks and a short last
// one. There is no comma in it, so it can stand unquoted in the CSV below.
constexpr const char* kThirteen = "un deux trois quatre cinq six sept huit neuf dix onze douze treize";

// Builds one story page by hand, with its label, arrows and a character, and answers the story
// hooks from its own fields. A test sets those fields and the page's content first and then calls
// Open, because activation is when the text component reads them.
class ReadAlongTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test writes to a folder named after itself, so tests running side by side do not
        // overwrite or delete each other's table.
        strings = std::filesystem::temp_directory_path() / "nomvale-readalong" / test->name();
        std::filesystem::create_directories(strings);
        // The stream is a temporary, closed at the end of this statement, so the table is complete
        // on disk before the localization system is created.
        std::ofstream(strings / "Stories.csv") << "entry,en,fr,key\n"
                                                  "three,One two three,Un deux trois,three\n"
                                                  "thirteen,"
                                               << kThirteen << "," << kThirteen << ",thirteen\n";
        platform::LocalizationOptions options;
        options.stringsFolder = strings;
        engine->addSystem(std::make_unique<platform::Localization>(*engine, options));

        // The hooks are static and capture this fixture; TearDown resets them before anything else
        // is taken down. They read the fields at each call, so a test may change page, voice or
        // language between two activations.
        StoryEffectsContext::pageNO = [this] { return pageNO; };
        StoryEffectsContext::currentPage = [this] { return &page; };
        StoryEffectsContext::vocalEnabled = [this] { return voice; };
        StoryEffectsContext::language = [this] { return language; };
        // Needs the localization system added above, since it also selects the engine's locale.
        SetLanguage(Language::English);

        english.path = "timing/en.json";
        // Three stop times spread over two sentences; they are expected as one flat list, 0.5, 1.2
        // and 2.0, matching the three words of the "three" entry.
        english.text = R"([{"words":[{"data_start":0.5},{"data_start":1.2}]},{"words":[{"data_start":2.0}]}])";
        french.path = "timing/fr.json";
        french.text = R"([{"words":[{"data_start":1.0},{"data_start":2.0},{"data_start":3.0}]}])";

        pageObject = &scene().createObject("Page");
        // Switched off before any child or component is added, so the page is first activated by
        // Open, after the test has set it up.
        pageObject->setActive(false);
        label = &scene().createObject("MeshText", pageObject).addComponent<platform::Label>();
        next = &scene().createObject("nextButton", pageObject);
        pulse = &scene().createObject("nextIcon", next).addComponent<PulsingEffect>();
        pulse->speed = 4;
        pulse->scaleFactor = 1.2f;
        prev = &scene().createObject("prevButton", pageObject);
        hippo = &scene().createObject("hippo", pageObject).addComponent<platform::SkeletonGraphic>();
        text = &pageObject->addComponent<HighlightTextOnTime>();
        text->MeshText = label;
        text->nextIcon = pulse;
        text->prevButton = prev;
        text->speakingHippos.push_back(hippo);
    }
    void TearDown() override {
        StoryEffectsContext::Reset();
        EngineTest::TearDown();
        std::filesystem::remove_all(strings);
    }

    // The language of the hook and of the engine's string lookups.
    void SetLanguage(Language l) {
        language = l;
        // This local hides the folder member of the same name; here it is the engine's
        // localization system.
        auto& strings = platform::Localization::of(*engine);
        // The lookup result is dereferenced unchecked, so both locales must be known to the
        // engine.
        strings.setSelectedLocale(*strings.findLocale(platform::LocaleIdentifier(l == Language::French ? "fr" : "en")));
    }
    // Changes only the page that the currentPage hook hands out; the component's own textAsset is
    // set separately by the tests that need it.
    void Page(const char* entry, const platform::TextAsset* en, const platform::TextAsset* fr) {
        page.storyText = {"Stories", entry};
        page.textAsset = en;
        page.textAssetFr = fr;
    }
    void Open() { pageObject->setActive(true); }
    std::string Text() const { return label->text(); }
    // The red word on screen, "" when none.
    std::string RedWord() const {
        // Cuts out what lies between the first red tag and its closing tag: "One two
        // <color=#FF0000>three</color> " gives "three".
        const std::string& t = label->text();
        const auto open = t.find("<color=#FF0000>");
        if (open == std::string::npos) return "";
        const auto start = open + std::string("<color=#FF0000>").size();
        return t.substr(start, t.find("</color>") - start);
    }

    std::filesystem::path strings;
    Nomvale::StoryPageObject page;
    platform::TextAsset english, french;
    // A page other than the first by default, so the previous arrow is not hidden unless a test
    // asks for page 0.
    int pageNO = 1;
    bool voice = true;
    Language language = Language::English;
    platform::GameObject* pageObject = nullptr;
    platform::GameObject* next = nullptr;
    platform::GameObject* prev = nullptr;
    platform::Label* label = nullptr;
    PulsingEffect* pulse = nullptr;
    platform::SkeletonGraphic* hippo = nullptr;
    HighlightTextOnTime* text = nullptr;
};

// Runs the page frame by frame and notes when the red word changes, then compares the gaps with
// the timing file. Stop times count from the start of the reading, so a word's own duration is the
// difference between two neighbours.
TEST_F(ReadAlongTest, VoicedWordsStayRedUntilTheirStopTimesThenCharactersFreezeAndTheArrowPulses) {
    Page("three", &english, nullptr);
    text->textAsset = &english;
    text->sentancesCount = {3};
    Open();
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(pulse->enabled());

    // Game time of each change of the red word, and of the next button's return.
    std::vector<std::pair<std::string, double>> changes;
    // Negative means not shown yet, so only the first frame with the button is recorded.
    double nextShown = -1;
    // 240 frames are four seconds, well past the last stop time of 2.0 s.
    for (int frame = 0; frame < 240; ++frame) {
        engine->step();
        const std::string red = RedWord();
        if (!red.empty() && (changes.empty() || red != changes.back().first))
            changes.emplace_back(red, engine->time().time());
        if (nextShown < 0 && next->activeSelf()) nextShown = engine->time().time();
        // About half a second in, the reading is still going on, so the character must still be
        // moving.
        if (frame == 30) {
            EXPECT_EQ(hippo->timeScale(), 1.0f);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].first, "One");
    EXPECT_EQ(changes[1].first, "two");
    EXPECT_EQ(changes[2].first, "three");
    EXPECT_EQ(Text(), "One two <color=#FF0000>three</color> ");
    const double frame = 1.0 / 60;
    // The gaps are 0.5, 1.2 - 0.5 = 0.7 and 2.0 - 1.2 = 0.8. A change is seen only at a frame
    // boundary, hence the tolerance of one frame.
    EXPECT_NEAR(changes[1].second - changes[0].second, 0.5, frame + 1e-6);
    EXPECT_NEAR(changes[2].second - changes[1].second, 0.7, frame + 1e-6);
    EXPECT_NEAR(nextShown - changes[2].second, 0.8, frame + 1e-6);
    EXPECT_EQ(hippo->timeScale(), 0.0f);
    EXPECT_TRUE(pulse->enabled());
    bool logged = false;
    for (const auto& line : platform::Log::Captured()) logged = logged || line.text == "2345 Nextbutton set true";
    EXPECT_TRUE(logged);

    pageObject->setActive(false);
    // Closing the page puts the plain text back, without the colour tags and without the trailing
    // space of the built text.
    EXPECT_EQ(Text(), "One two three");
    EXPECT_FALSE(pulse->enabled());
}

// One step of a page read without the voice: open the page, press next or press previous.
struct Step {
    char op;  // 'o' open, 'n' NextText, 'p' PrevText
    // What NextText or PrevText must return: true when there is no further chunk that way, in
    // which case the shown text stays. Opening returns nothing, so it is false for 'o'.
    bool finished;
    const char* shown;
    bool prevOn;
    bool nextOn;
};
struct SteppingCase {
    const char* name;
    int pageNO;
    Language language;
    bool isAuto;
    // The chunk sizes in words as set in the editor. With {13} the French and the automatic case
    // still expect chunks of 6, 6 and 1, while {2, 1} is used as given.
    std::vector<int> editorCounts;
    const char* entry;
    std::vector<Step> steps;
};

// The component writes a space after each word, so each expected chunk ends in one.
constexpr const char* kChunk0 = "un deux trois quatre cinq six ";
constexpr const char* kChunk1 = "sept huit neuf dix onze douze ";
constexpr const char* kChunk2 = "treize ";

TEST_F(ReadAlongTest, WithoutTheVoiceTheTextIsSteppedChunkByChunk) {
    const std::vector<SteppingCase> cases = {
        {"French page: six-word chunks, finished after the last",
         1,
         Language::French,
         false,
         {13},
         "thirteen",
         {{'o', false, kChunk0, true, true},
          {'n', false, kChunk1, true, true},
          {'n', false, kChunk2, true, true},
          {'n', true, kChunk2, true, true}}},
        {"first page, automatic chunks in English: previous hidden on the first chunk, stepping back and forth",
         0,
         Language::English,
         true,
         {13},
         "thirteen",
         {{'o', false, kChunk0, false, true},
          {'n', false, kChunk1, true, true},
          {'p', false, kChunk0, false, true},
          {'n', false, kChunk1, true, true},
          {'n', false, kChunk2, true, true},
          {'p', false, kChunk1, true, true},
          {'n', false, kChunk2, true, true},
          {'p', false, kChunk1, true, true},
          {'p', false, kChunk0, false, true},
          {'p', true, kChunk0, false, true}}},
        {"closing page with the editor's chunks: no next on the last chunk",
         4,
         Language::English,
         false,
         {2, 1},
         "three",
         {{'o', false, "One two ", true, true}, {'n', false, "three ", true, false}}},
    };
    voice = false;
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        pageNO = c.pageNO;
        SetLanguage(c.language);
        Page(c.entry, nullptr, nullptr);
        text->isAuto = c.isAuto;
        text->sentancesCount = c.editorCounts;
        // One component serves all the cases, so the counts it remembered from the case before are
        // dropped; otherwise they could come back in place of the ones just set.
        text->initialSentencesCount.reset();
        // The page is still open from the previous case, and only a real change from inactive to
        // active makes Open start it afresh.
        pageObject->setActive(false);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            bool finished = false;
            if (step.op == 'o')
                Open();
            else
                finished = step.op == 'n' ? text->NextText() : text->PrevText();
            EXPECT_EQ(finished, step.finished);
            EXPECT_EQ(Text(), step.shown);
            EXPECT_EQ(prev->activeSelf(), step.prevOn);
            EXPECT_EQ(next->activeSelf(), step.nextOn);
        }
    }
}

TEST_F(ReadAlongTest, TheEditorsChunksComeBackOnEveryActivation) {
    voice = false;
    Page("three", nullptr, nullptr);
    text->sentancesCount = {2, 1};
    SetLanguage(Language::French);
    Open();
    // Three words fit in one chunk of at most six, so French replaces the editor's {2, 1} with
    // {3}.
    EXPECT_EQ(text->sentancesCount, std::vector<int>{3});
    EXPECT_EQ(Text(), "Un deux trois ");
    pageObject->setActive(false);
    // The language changes while the page is closed; the next activation must bring back {2, 1}
    // and not carry over the {3}.
    SetLanguage(Language::English);
    Open();
    EXPECT_EQ(text->sentancesCount, (std::vector<int>{2, 1}));
    EXPECT_EQ(Text(), "One two ");
}

TEST_F(ReadAlongTest, TheTimingFileFollowsTheSelectedLanguage) {
    struct Case {
        const char* name;
        Language language;
        const platform::TextAsset* fr;
        const platform::TextAsset* expected;
        std::vector<float> stops;
    };
    const std::vector<Case> cases = {
        {"English", Language::English, &french, &english, {0.5f, 1.2f, 2.0f}},
        {"French with its own file", Language::French, &french, &french, {1.0f, 2.0f, 3.0f}},
        {"French without one", Language::French, nullptr, &english, {0.5f, 1.2f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguage(c.language);
        Page("three", &english, c.fr);
        // Activation replaces this field with the file it chose, so it is set back to the English
        // one before each case.
        text->textAsset = &english;
        Open();
        EXPECT_EQ(text->textAsset, c.expected);
        EXPECT_EQ(text->textHighlighterStopTimeList, c.stops);
        pageObject->setActive(false);
    }
}

TEST_F(ReadAlongTest, ATimingFileThatCannotBeReadLeavesNoStopTimes) {
    platform::TextAsset broken;
    broken.path = "timing/broken.json";
    // Well-formed JSON, but an object at the top where the good files have an array of sentences.
    broken.text = "{\"words\": []}";
    Page("three", &broken, nullptr);
    text->textAsset = &broken;
    text->sentancesCount = {3};
    Open();
    EXPECT_TRUE(text->textHighlighterStopTimeList.empty());
    // Five frames are about 0.08 s, short of the first word's 0.3 s.
    frames(5);
    EXPECT_EQ(RedWord(), "One");  // the words still move on, 0.3 s each
}

// Leaves the page on its second chunk with the previous arrow showing, then reopens it with the
// voice on. The arrow's earlier state must not survive: activation starts at the first chunk again
// and hides it on page 0.
TEST_F(ReadAlongTest, ThePreviousArrowIsHiddenOnTheFirstChunkOfTheFirstPageInEveryMode) {
    Page("thirteen", &english, nullptr);
    text->sentancesCount = {6, 6, 1};
    pageNO = 0;
    voice = false;
    Open();
    text->NextText();  // the second chunk: previous shown
    ASSERT_TRUE(prev->activeSelf());
    pageObject->setActive(false);  // home
    voice = true;
    Open();
    EXPECT_FALSE(prev->activeSelf());
    pageObject->setActive(false);
    pageNO = 1;  // a later page goes back to the one before from its start
    Open();
    EXPECT_TRUE(prev->activeSelf());
}

}  // namespace
