// Story pages: the timed-action table (one entry per frame, keyed by accumulated game time,
// duplicates, replaced keys), the tick-timer subscription, and the page buttons.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "story/HighlightTextOnTime.h"
#include "story/StoryBase.h"
#include "story/StoryFixture.h"
#include "story/StoryScreen.h"
#include "story/effects/StoryEffectsContext.h"

namespace nvtest {
namespace {

using Nomvale::UI::Story::StoryBase;
using Nomvale::UI::Story::StoryScreen;

// A page whose own actions write into a journal.
class JournalPage : public StoryBase {
public:
    // Not owned. It must be set before the first action runs, since OnA and OnB write through it
    // unchecked.
    std::vector<std::string>* journal = nullptr;
    std::vector<float> keys;  // one OnA at each
    bool addTwiceAtOneKey = false;

    // The page's own entries go in first and the base version runs last; the animation data test
    // expects that data to win at a shared key.
    void AddActions() override {
        for (float k : keys) AddActionInTimer(k, this, &JournalPage::OnA);
        if (addTwiceAtOneKey) {
            AddActionInTimer(2, this, &JournalPage::OnB);
            AddActionInTimer(2, this, &JournalPage::OnB);
        }
        StoryBase::AddActions();
    }
    void OnA() { journal->push_back("A@" + std::to_string(t)); }
    void OnB() { journal->push_back("B"); }
};

class StoryPageTest : public StoryTest {
protected:
    // Builds a page outside the manager's stories, so a test shows it directly with Show and sets
    // its fields after this returns.
    template <class P>
    P& AddPage() {
        platform::GameObject& o = scene().createObject("Page0");
        o.addComponent<platform::Canvas>().setDrawn(false);
        return o.addComponent<P>();
    }
    // Runs frames until `line` is logged; the page's accumulated time then.
    float RunUntilLogged(const StoryBase& page, const std::string& line, int maxFrames = 1200) {
        // The log is searched after each frame, so the result is the page's time in the frame
        // where the line first appeared. A line logged before the call would be reported one frame
        // later with a misleading time. The default limit of 1200 frames is 20 s.
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (platform::Log::Contains(line)) return page.t;
        }
        ADD_FAILURE() << line << " was never logged";
        return -1;
    }
};

TEST_F(StoryPageTest, StoryScreenLogsAtItsTimesThenStopsListening) {
    StoryScreen& page = AddPage<StoryScreen>();
    frames(1);
    page.Show();
    EXPECT_TRUE(platform::Log::Contains("Start Story"));
    // Five frames are about 83 ms, still short of the start.
    frames(5);  // the start is 0.1 s after Show
    EXPECT_FALSE(platform::Log::Contains("Screen Is loaded"));
    const float first = RunUntilLogged(page, "Screen Is loaded");
    EXPECT_LT(first, 0.05f);  // the first frame after the start, though its key is 0
    const float dt = 1.0f / 60;
    // The two checks pin the entry to the first frame at or past its key: for key 8.0 the time
    // must lie from 8.0 up to, but not including, about 8.017.
    for (auto [line, key] : {std::pair{"And Second", 5.5f}, std::pair{"And Third", 8.0f}}) {
        const float at = RunUntilLogged(page, line);
        EXPECT_GE(at, key) << line;
        EXPECT_LT(at - dt, key) << line;
    }
    EXPECT_FALSE(page.IsTicking());
    // The event is static and outlives the page, so the page has to unsubscribe once its last
    // entry has run.
    EXPECT_FALSE(Nomvale::Utils::TickTimer::OnUpdateTick.HasSubscribers());
    EXPECT_TRUE(platform::Log::Contains("Executed At : "));
    EXPECT_TRUE(platform::Log::Contains("Tick Timer : "));
}

TEST_F(StoryPageTest, PageWithoutActionsSubscribesNothing) {
    StoryBase& page = AddPage<StoryBase>();
    frames(1);
    page.Show();
    // Half a second is well past the 0.1 s start, so a subscription would have happened by now.
    frames(30);
    EXPECT_FALSE(page.IsTicking());
    EXPECT_FALSE(Nomvale::Utils::TickTimer::OnUpdateTick.HasSubscribers());
    EXPECT_FALSE(platform::Log::Contains("Executed At : "));
}

TEST_F(StoryPageTest, EntriesDueWithinOneFrameRunOnConsecutiveFrames) {
    JournalPage& page = AddPage<JournalPage>();
    page.journal = &journal;
    // The last two keys are 1 ms apart, far less than a 16.7 ms frame, so both can fall due in the
    // same frame.
    page.keys = {0.5f, 0.501f, 0.502f};
    page.addTwiceAtOneKey = true;  // OnB twice at 2 s: one copy
    frames(1);
    page.Show();
    frames(6);
    std::vector<float> runAt;
    // Ends when the page stops ticking; 200 frames, about 3.3 s, leave room for the entry at 2 s.
    for (int i = 0; i < 200 && page.IsTicking(); ++i) {
        const std::size_t before = journal.size();
        frames(1);
        EXPECT_LE(journal.size(), before + 1) << "more than one entry in a frame";
        if (journal.size() > before) runAt.push_back(page.t);
    }
    // Three OnA runs and a single OnB; a kept duplicate would make five. The ASSERT also guards
    // the indexing of runAt below.
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal.back(), "B");
    // The first entry runs at once; the other two in the first frames at or past 0.5 s.
    EXPECT_LT(runAt[0], 0.05f);
    EXPECT_GE(runAt[1], 0.501f);
    EXPECT_LT(runAt[1], 0.501f + 1.0f / 60);
    // The third entry is already due when the second runs but has to wait a frame: if the second
    // runs at 0.517 s, the third runs at about 0.533 s.
    EXPECT_FLOAT_EQ(runAt[2], runAt[1] + 1.0f / 60);
    EXPECT_GE(runAt[3], 2.0f);
}

TEST_F(StoryPageTest, ShownAgainRunsPassedEntriesOnePerFrameAndSameMethodAtTwoKeysRunsTwice) {
    JournalPage& page = AddPage<JournalPage>();
    page.journal = &journal;
    page.keys = {0.2f, 0.3f, 0.4f};
    frames(1);
    page.Show();
    frames(60);
    ASSERT_EQ(journal.size(), 3u);
    ASSERT_FALSE(page.IsTicking());
    // Cleared so that only the second showing is counted.
    journal.clear();
    page.Show();  // t keeps its value, past every key
    // Covers the 0.1 s start again. The page is then subscribed, but none of its entries has run
    // yet.
    frames(6);
    ASSERT_TRUE(page.IsTicking());
    for (int i = 0; i < 3; ++i) {
        const std::size_t before = journal.size();
        frames(1);
        EXPECT_EQ(journal.size(), before + 1);
    }
    // The page unsubscribes in the same frame that runs its last entry.
    EXPECT_FALSE(page.IsTicking());
}

TEST_F(StoryPageTest, LaterAnimationDataAtTheSameTimeReplacesEarlierAndSubclassActions) {
    JournalPage& page = AddPage<JournalPage>();
    page.journal = &journal;
    page.keys = {1.0f};  // dropped: the animation data at 1 s replaces it
    auto& a = scene().createObject("HippoA", nullptr, true).addComponent<platform::SkeletonGraphic>();
    auto& b = scene().createObject("HippoB", nullptr, true).addComponent<platform::SkeletonGraphic>();
    // Both start looping, so the flag shows which data was applied: each entry below names only a
    // skeleton and keeps its other fields at their defaults, which turns the loop off.
    a.setLoop(true);
    b.setLoop(true);
    Nomvale::SkeletonAnimData first{1.0f, {}};
    Nomvale::SpineAnimDataObj stopA;
    stopA.skeleton = &a;
    first.spineAnimDataObjs.push_back(stopA);
    Nomvale::SkeletonAnimData second{1.0f, {}};
    Nomvale::SpineAnimDataObj stopB;
    stopB.skeleton = &b;
    second.spineAnimDataObjs.push_back(stopB);
    Nomvale::SkeletonAnimData none{0.5f, {}};  // no changes: no entry
    // Order in this list decides the winner at 1 s. Only the second entry survives, so b stops
    // looping while a, named by the replaced entry, goes on.
    page.skeletonAnimDatas = {first, second, none};
    frames(1);
    page.Show();
    frames(120);
    EXPECT_TRUE(a.loop());
    EXPECT_FALSE(b.loop());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(page.IsTicking());
}

// A page with its buttons; the next button's icon is its first child.
class StoryButtonsTest : public StoryPageTest {
protected:
    platform::Button& AddButton(const std::string& name) {
        return scene().createObject(name).addComponent<platform::Button>();
    }
};

TEST_F(StoryButtonsTest, ButtonsDriveTheStoryManager) {
    auto& m = CreateManager();
    platform::Button& home = AddButton("homeButton");
    platform::Button& next = AddButton("nextButton");
    // Created before the page is activated, because the page looks up nextIcon from the button's
    // first child at that point.
    platform::GameObject& icon = scene().createObject("icon", &next.gameObject());
    platform::Button& previous = AddButton("previousButton");
    platform::GameObject& o = scene().createObject("Page");
    o.addComponent<platform::Canvas>();
    // Fields are set before the page is created, as the scene loader does.
    o.setActive(false);
    StoryBase& page = o.addComponent<StoryBase>();
    page.homeButton = &home;
    page.nextButton = &next;
    page.previousButton = &previous;
    o.setActive(true);
    EXPECT_EQ(page.nextIcon.get(), &icon);

    m.OpenStory(1);
    // This page is not among the manager's stories. Its buttons only send calls, and the screen
    // string reports the manager's own pages.
    next.onClick().Raise();
    EXPECT_EQ(Screen(), "gobble");
    EXPECT_EQ(m.pageNO, 1);
    m.OpenMyPlateLearning();
    m.OpenStoryPage();
    plate->setActive(false);
    previous.onClick().Raise();
    EXPECT_EQ(Screen(), "s1p0");
    home.onClick().Raise();
    EXPECT_EQ(Screen(), "selection");
}

TEST_F(StoryButtonsTest, WithTheVoiceOffNextStepsThroughTheReadAlongTextFirst) {
    using Nomvale::UI::Story::HighlightTextOnTime;
    using Nomvale::UI::Story::StoryEffectsContext;
    const std::filesystem::path strings = std::filesystem::temp_directory_path() / "nomvale-storypage-strings";
    std::filesystem::create_directories(strings);
    // The file name and the entry column match the pair in storyText below, and the English text
    // has three words to split into chunks.
    std::ofstream(strings / "Stories.csv") << "entry,en,fr,key\nthree,One two three,Un deux trois,three\n";
    platform::LocalizationOptions options;
    options.stringsFolder = strings;
    engine->addSystem(std::make_unique<platform::Localization>(*engine, options));
    Nomvale::StoryPageObject pageContent;
    pageContent.storyText = {"Stories", "three"};
    // These static hooks refer to the local pageContent, so Reset has to drop them before the test
    // ends.
    StoryEffectsContext::currentPage = [&] { return &pageContent; };
    StoryEffectsContext::vocalEnabled = [] { return false; };
    StoryEffectsContext::language = [] { return Localization::Language::English; };

    auto& m = CreateManager();
    // The voice is switched off in the sound manager as well as in the hook above, so both sources
    // agree.
    sound->isVocalEnabled(false);
    platform::Button& home = AddButton("homeButton");
    platform::Button& next = AddButton("nextButton");
    // This is the manager's own page s1p0, still inactive, so the components and their fields can
    // be set before OpenStory activates it.
    platform::GameObject& o = roots[1]->child(0);
    o.addComponent<platform::Canvas>();
    StoryBase& page = o.addComponent<StoryBase>();
    page.homeButton = &home;
    page.nextButton = &next;
    auto& text = o.addComponent<HighlightTextOnTime>();
    text.MeshText = &scene().createObject("MeshText", &o).addComponent<platform::Label>();
    // Words per chunk: 2 and 1 split "One two three" into "One two" and "three", so the first
    // press of next only advances the text.
    text.sentancesCount = {2, 1};
    page.textSyncer = &text;

    m.OpenStory(1);  // activates the page: its text shows the first chunk
    frames(1);
    ASSERT_EQ(Screen(), "s1p0");
    next.onClick().Raise();  // the second chunk
    EXPECT_EQ(Screen(), "s1p0");
    next.onClick().Raise();  // after the last chunk: the story moves on
    EXPECT_EQ(Screen(), "gobble");

    StoryEffectsContext::Reset();
    std::filesystem::remove_all(strings);
}

}  // namespace
}  // namespace nvtest
