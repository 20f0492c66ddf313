// The plate game driven headless: a canvas with six plate sections of four slots, a tray
// of 18 marbles, the drag layer, two hippos; the story manager and the sound manager of
// the story fixture; a gobble session whose eaten list is the normal mode's pool. Without
// a camera, world units are canvas pixels.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collection/marbleCheckListData.h"
#include "games/GamesComponents.h"
#include "games/GobbleSession.h"
#include "games/MarbleMovement.h"
#include "games/MyPlateLearning.h"
#include "games/PlateHolder.h"
#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "settings/localization/Language.h"
#include "story/StoryFixture.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace nvtest {
namespace {

using Nomvale::GameSoundData;
using Nomvale::MarbleAsset;
using Nomvale::MarbleType;
using Nomvale::StoryWiseSoundData;
using Nomvale::Games::GobbleSession;
using Nomvale::Games::MarbleMovement;
using Nomvale::Games::MyPlateLearning;
using Nomvale::Games::PlateHolder;
using Nomvale::UI::Story::StoryEffectsContext;

// Every tray object is in either the plate's marbles or its marblesMoved, so tests get the number
// of spares by subtracting the dealt ones from this.
constexpr int kMarbleObjects = 18;
// Centre of section 0. The tray lies along y = 0, 500 units away, so a marble at home never counts
// as dropped on a section.
constexpr platform::Vec3 kSectionsAt{1000, 500, 0};

// Builds the whole game in code for each test. A test calls Open with the eaten foods, moves
// marbles with Place or Drop, then reads the plate's public fields, the captured log or the
// current screen.
class PlateTest : public StoryTest {
protected:
    // The game object must exist before the manager gets its pointer, and it stays inactive until
    // Open, so dealing starts only once everything is wired.
    void SetUp() override {
        StoryTest::SetUp();
        platform::registerGraphicsComponents();
        Nomvale::RegisterGamesComponents();
        // The hippo stays still while the voice is off, so the talking tests depend on this.
        sound->isVocalEnabled(true);
        sfx = &scene().createObject("sfx").addComponent<platform::AudioSource>();
        sound->sfxSource = sfx;
        // The index is part of each name, so a log line or a failed check tells which food it
        // concerns: food 4 has picture m4, icon f4 and clip say4.
        for (int i = 0; i < 18; ++i) {
            sprites[i].name = "m" + std::to_string(i);
            icons[i].name = "f" + std::to_string(i);
            clips[i].name = "say" + std::to_string(i);
            clips[i].lengthSeconds = 1;
        }
        // All four pages offer the same 18 foods, so a test can change the page number without
        // changing which foods it may name.
        for (int page = 0; page < 4; ++page) {
            GameSoundData& data = story.GameSounds.emplace_back();
            for (int i = 0; i < 18; ++i) data.marbleAssets.push_back(Asset(i));
        }
        for (int k = 0; k < 3; ++k) {
            encourage[k].name = "enc" + std::to_string(k);
            story.encourageMyPlate.push_back(&encourage[k]);
        }
        wrong.name = "wrong";
        right.name = "right";
        story.balancedMealSoundData.incorretVo = {&wrong};
        story.balancedMealSoundData.corretVo = {&right};
        // Stories 0 and 1 share one set of sounds and any other index yields null. The lambda
        // captures the fixture, so TearDown has to drop it.
        StoryEffectsContext::storySounds = [this](int s) -> const StoryWiseSoundData* {
            return s >= 0 && s < 2 ? &story : nullptr;
        };
        BuildGobbleSession();
        BuildGame();
        CreateManager();
        manager->game2MyPlate = game;
        // Page 0 of story 1 was read; its next button led to the gobble session.
        manager->OpenStory(0);
        // Closes page 0 by hand and moves the page number on, so the next button is expected to
        // open s0p1.
        roots[0]->child(0).setActive(false);
        manager->pageNO = 1;
    }
    void TearDown() override {
        // Removes the callbacks that capture this fixture, and the language a test may have set,
        // before the base class tears down the rest.
        StoryEffectsContext::Reset();
        StoryTest::TearDown();
    }

    // Marble i of a page: colour i / 3, like the content's groups of three.
    MarbleAsset Asset(int i) {
        // The asset points into the fixture's arrays. The type is an integer division: food 7 gets
        // 7 / 3 = 2 and so belongs on section 2.
        MarbleAsset m;
        m.sprite = &sprites[i];
        m.foodIcon = &icons[i];
        m.clip = &clips[i];
        m.marbleInfo.name = "food" + std::to_string(i);
        m.marbleInfo.type = static_cast<MarbleType>(i / 3);
        return m;
    }

    // The session gets one frame while active and is then switched off. Open still reaches it
    // through GobbleSession::inst.
    void BuildGobbleSession() {
        platform::GameObject& g = scene().createObject("gobble session");
        g.addComponent<GobbleSession>();
        frames(1);
        g.setActive(false);
    }

    void BuildGame() {
        platform::GameObject& canvas = scene().createObject("Canvas", nullptr, true);
        canvas.addComponent<platform::Canvas>();
        game = &scene().createObject("plate game", &canvas, true);
        // Deactivated before the component is added, so the activation in Open comes after all the
        // fields below are set.
        game->setActive(false);
        plate = &game->addComponent<MyPlateLearning>();
        platform::GameObject& drager = scene().createObject("Drager", game, true);
        platform::GameObject& tray = scene().createObject("Masking", game, true);
        // Drager is the parent of a marble while it is held, Masking the parent of the marbles
        // lying in the tray.
        plate->Drager = &drager.transform();
        plate->Masking = &tray.transform();
        for (int k = 0; k < kMarbleObjects; ++k) {
            platform::GameObject& m = scene().createObject("marble" + std::to_string(k), &tray, true);
            m.addComponent<platform::Image>();
            MarbleMovement& mm = m.addComponent<MarbleMovement>();
            mm.foodIcon = &scene().createObject("foodIcon", &m, true).addComponent<platform::Image>();
            // Each marble gets its own home, 100 units from the next, so a return to the wrong
            // slot shows in its position.
            m.transform().setPosition({100.0f * static_cast<float>(k), 0, 0});
            plate->marbles.push_back(&mm);
        }
        for (int i = 0; i < 6; ++i) {
            platform::GameObject& s = scene().createObject("section" + std::to_string(i), game, true);
            s.transform().setPosition(SectionAt(i));
            PlateHolder& holder = s.addComponent<PlateHolder>();
            // Slots start switched off, so an active slot means that a food was placed there.
            for (int j = 0; j < 4; ++j) {
                platform::GameObject& slot = scene().createObject("slot" + std::to_string(j), &s, true);
                slot.setActive(false);
                holder.Images.push_back(&slot.addComponent<platform::Image>());
            }
            plate->Plates.push_back(&holder);
            // Section i takes type i, matching Asset: foods 3i to 3i + 2 belong on it. Place and
            // the balanced-meal loop use the type as the section index.
            plate->PlateTypes.push_back(static_cast<MarbleType>(i));
        }
        platform::GameObject& arrow = scene().createObject("next", game, true);
        plate->nextIcon = &arrow.addComponent<Nomvale::UI::Story::PulsingEffect>();
        plate->glow = &scene().createObject("glow", game, true);
        // Starts off, so that finding it on later proves that the game switched it on.
        plate->glow->setActive(false);
        plate->HintPointer = &scene().createObject("hint", game, true);
        for (int s = 0; s < 2; ++s) {
            platform::GameObject& body = scene().createObject("hippo" + std::to_string(s), game, true);
            plate->hippoBodyAll[static_cast<std::size_t>(s)] = &body;
            plate->hippoSpineAll[static_cast<std::size_t>(s)] = &body.addComponent<platform::SkeletonGraphic>();
            for (int e = 0; e < 2; ++e) {
                platform::GameObject& eye = scene().createObject("eye" + std::to_string(e), &body, true);
                // The eye arrays are flat: story 0 uses entries 0 and 1, story 1 uses 2 and 3.
                const int of = 2 * s + e;  // two eyes a story
                plate->eyesAll[static_cast<std::size_t>(of)] = &eye.transform();
                plate->eyeBallAll[static_cast<std::size_t>(of)] = &scene().createObject("ball", &eye, true).transform();
            }
        }
    }

    static platform::Vec3 SectionAt(int i) {
        return {kSectionsAt.x + 300.0f * static_cast<float>(i), kSectionsAt.y, 0};
    }

    // Opens the plate game on the eaten marbles `eaten` (page marble indexes), dealt.
    void Open(const std::vector<int>& eaten) {
        // The game empties this list when it deals, so it is refilled for each opening. The game
        // must be inactive at this point, because dealing starts with the activation below.
        GobbleSession::inst->gobbledMarbles.marbleAssets.clear();
        for (int i : eaten) GobbleSession::inst->gobbledMarbles.marbleAssets.push_back(Asset(i));
        game->setActive(true);
        // 15 frames are 250 ms, which leaves some margin over the dealing time.
        frames(15);  // the 200 ms of dealing
    }

    // The marble in the tray showing food i.
    MarbleMovement* TrayMarble(int i) {
        // Searches only the marbles not yet placed and returns the first match. With the same food
        // dealt twice, a second call after a placement therefore finds the other marble.
        for (const auto& m : plate->marbles)
            if (m && m->marbleAsset.marbleInfo.name == "food" + std::to_string(i)) return m.get();
        return nullptr;
    }

    // Presses the marble, moves it to `at` and releases it there.
    void Drop(MarbleMovement& m, platform::Vec3 at) {
        // The press comes first because it moves the marble under the drag layer. No frame passes
        // before the release, so the drop is judged at exactly the given position.
        m.OnMouseDown();
        m.transform().setPosition(at);
        m.OnMouseUp();
    }
    void Place(int i) {
        MarbleMovement* m = TrayMarble(i);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(m, nullptr) << "food" << i;
        Drop(*m, SectionAt(i / 3));
    }

    // Asks the hippo to talk for a clip; the time until it freezes again, in milliseconds.
    int TalkingMs(float clip) {
        plate->HippoSpeaking(clip);
        int n = 0;
        // The limit of 1000 frames ends the wait if the hippo never freezes; the result is then
        // 16666 ms and the caller's check fails.
        while (plate->IsHippoSpeaking() && n < 1000) {
            frames(1);
            ++n;
        }
        return n * 1000 / 60;
    }

    // Counts captured lines containing the text anywhere, so a short text covers a family of
    // clips: "enc" matches enc0, enc1 and enc2.
    static int Logged(const std::string& text) {
        int n = 0;
        for (const platform::LogLine& line : platform::Log::Captured())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    StoryWiseSoundData story;
    // The assets keep addresses into these arrays, so they are fixture members and stay in place
    // for the whole test.
    platform::Sprite sprites[18];
    platform::Sprite icons[18];
    platform::AudioClip clips[18];
    platform::AudioClip encourage[3];
    platform::AudioClip wrong;
    platform::AudioClip right;
    platform::AudioSource* sfx = nullptr;
    platform::GameObject* game = nullptr;
    MyPlateLearning* plate = nullptr;
};

TEST_F(PlateTest, DealsExactlyTheEatenMarblesAndPutsTheSpareObjectsAway) {
    Open({0, 4, 4, 9});
    EXPECT_EQ(plate->StateName(), "Playing");
    ASSERT_EQ(plate->marbles.size(), 4u);
    // Four of the 18 objects are dealt, food 4 twice as two separate marbles, which leaves 14
    // spares.
    EXPECT_EQ(plate->marblesMoved.size(), static_cast<std::size_t>(kMarbleObjects - 4));
    EXPECT_TRUE(GobbleSession::inst->gobbledMarbles.marbleAssets.empty());
    std::vector<std::string> dealt;
    for (const auto& m : plate->marbles) {
        dealt.push_back(m->marbleAsset.marbleInfo.name);
        EXPECT_EQ(m->foodIcon->sprite(), m->marbleAsset.sprite) << "normal mode shows the marble picture";
        EXPECT_EQ(m->StartPos, m->transform().position());
    }
    // Sorted so that the check doesn't depend on the order of dealing.
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<std::string>{"food0", "food4", "food4", "food9"}));
    for (const auto& spare : plate->marblesMoved) EXPECT_FALSE(spare->gameObject().activeSelf());
}

TEST_F(PlateTest, NothingEatenLeavesTheTrayEmptyTheArrowPulsingAndNextLeadsOn) {
    Open({});
    EXPECT_EQ(plate->StateName(), "Done");
    EXPECT_TRUE(plate->nextIcon->enabled());
    frames(150);  // past the introduction's 2 s
    EXPECT_EQ(Logged("2345 Hint Info played"), 0);
    plate->OnNextMove();
    EXPECT_EQ(Screen(), "s0p1");
}

TEST_F(PlateTest, ASectionTakesItsColourCloserThanTwoUnits) {
    struct Case {
        float dx, dy;
        bool placed;
    };
    // The distance is measured in a straight line, not per axis: (1.5, 1.5) is about 2.12 away and
    // is refused. Exactly 2 is refused too.
    for (const Case c : {Case{1.9f, 0, true}, Case{2.0f, 0, false}, Case{0, -1.9f, true}, Case{1.5f, 1.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        Open({7});
        MarbleMovement& m = *plate->marbles.at(0);
        const platform::Vec3 at = SectionAt(2);
        Drop(m, {at.x + c.dx, at.y + c.dy, 0});
        EXPECT_EQ(plate->marblesEatenCount, c.placed ? 1 : 0);
        EXPECT_EQ(m.gameObject().activeSelf(), !c.placed);
        EXPECT_EQ(plate->Plates[2]->activeMarbles, c.placed ? 1 : 0);
        game->setActive(false);
        // 40 frames outlast the half-second flight of a refused marble before the next case opens
        // the game.
        frames(40);
    }
}

TEST_F(PlateTest, AWrongColourFliesBackOverHalfASecondIntoItsSlot) {
    Open({0, 3, 6});
    MarbleMovement& m = *TrayMarble(3);
    const int slot = m.index;
    const platform::Vec3 home = m.StartPos;
    Drop(m, SectionAt(0));  // food3 is yellow, section 0 green
    EXPECT_EQ(plate->marblesEatenCount, 0);
    // In flight the marble belongs to the game object, neither to the drag layer nor to the tray.
    EXPECT_EQ(m.gameObject().parent(), game);
    frames(15);  // a quarter of a second: on its way
    const platform::Vec3 mid = m.transform().position();
    EXPECT_LT(mid.x, SectionAt(0).x);
    EXPECT_GT(mid.x, home.x);
    // 15 + 17 frames make about 533 ms, just past the end of the flight.
    frames(17);
    EXPECT_EQ(m.transform().position(), home);
    EXPECT_EQ(m.gameObject().parent(), &plate->Masking->gameObject());
    // The sibling index has to be restored along with the position, or the order of the tray would
    // change.
    EXPECT_EQ(m.gameObject().siblingIndex(), slot);
    EXPECT_EQ(Logged("Reset"), 1);
}

TEST_F(PlateTest, APlacedMarbleGoesHomeInvisiblyAndItsFoodIsCollectedOnce) {
    Open({4, 4, 5});
    Place(4);
    Place(4);
    EXPECT_EQ(plate->marblesEatenCount, 2);
    EXPECT_EQ(plate->Plates[1]->activeMarbles, 2);
    EXPECT_EQ(plate->Plates[1]->Images[1]->sprite(), &sprites[4]);
    ASSERT_TRUE(manager->collectedMarbles);
    EXPECT_EQ(
        std::vector<std::string>(manager->collectedMarbles->names().begin(), manager->collectedMarbles->names().end()),
        (std::vector<std::string>{"food4"}));
    // Despite its name, this list holds the placed marbles here: food5, still lying in the tray,
    // would fail the inactive check. Placed marbles are already reset for the next deal.
    for (const auto& m : plate->marblesAll) {
        EXPECT_FALSE(m->gameObject().activeSelf());
        EXPECT_EQ(m->transform().position(), m->StartPos);
        EXPECT_EQ(m->gameObject().parent(), &plate->Masking->gameObject());
        EXPECT_TRUE(m->canMove);
    }

    // The checklist: placed marbles first (twice the same food), then the page's others.
    const Nomvale::UI::FoodMarbleInfo::marbleCheckListData list = plate->CheckList();
    // Two placed marbles plus the 17 foods of the page other than food4 make 19 entries.
    ASSERT_EQ(list.sprites.size(), 19u);
    EXPECT_EQ(list.sprites[0], &sprites[4]);
    EXPECT_EQ(list.sprites[1], &sprites[4]);
    EXPECT_EQ(list.sprites[2], &sprites[0]);
    EXPECT_EQ(std::count(list.sprites.begin(), list.sprites.end(), &sprites[4]), 2);
    EXPECT_EQ(std::count(list.isChecked.begin(), list.isChecked.end(), true), 2);
    EXPECT_EQ(list.clips[0], &clips[4]);

    // The next game starts from an empty plate.
    game->setActive(false);
    Open({8});
    EXPECT_EQ(plate->Plates[1]->activeMarbles, 0);
    EXPECT_FALSE(plate->Plates[1]->Images[0]->gameObject().activeSelf());
    Place(8);
    EXPECT_TRUE(plate->Plates[2]->Images[0]->gameObject().activeSelf());
}

TEST_F(PlateTest, EncouragementsFollowTheThirdNinthAndThirteenthPlacementInNormalModeOnly) {
    const std::vector<int> sixteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Open(sixteen);
    std::vector<int> spokenAt;
    for (int k = 0; k < 16; ++k) {
        // Comparing the count before and after ties each encouragement to the placement that
        // caused it.
        const int before = Logged("Playing marble vo : enc");
        Place(k);
        if (Logged("Playing marble vo : enc") > before) spokenAt.push_back(plate->marblesEatenCount);
    }
    EXPECT_EQ(spokenAt, (std::vector<int>{3, 9, 13}));
    EXPECT_EQ(Logged("Playing marble vo : enc0"), 1);
    EXPECT_EQ(Logged("Playing marble vo : enc2"), 1);
    EXPECT_TRUE(plate->particles == nullptr || plate->particles->activeSelf());
    EXPECT_EQ(plate->StateName(), "Done");

    // Balanced-meal mode: the page's 16 food icons, praise, no encouragement.
    game->setActive(false);
    // Without this, the three encouragements from normal mode would spoil the zero count below.
    platform::Log::ClearCaptured();
    // The mode must be set before Open, since it decides what is dealt: the eaten list is empty,
    // yet 16 marbles appear.
    Nomvale::StoryManager::StoryManager::enterBalancedMealMode();
    Open({});
    ASSERT_EQ(plate->marbles.size(), 16u);
    EXPECT_EQ(plate->marbles[0]->foodIcon->sprite(), plate->marbles[0]->marbleAsset.foodIcon);
    // Ends because each correct drop takes its marble out of the list, bringing another to the
    // front.
    while (!plate->marbles.empty()) {
        MarbleMovement& m = *plate->marbles.front();
        Drop(m, SectionAt(static_cast<int>(m.marbleAsset.marbleInfo.type)));
    }
    EXPECT_EQ(plate->marblesEatenCount, 16);
    EXPECT_EQ(Logged("Playing marble vo : enc"), 0);
    EXPECT_EQ(Logged("Playing marble vo : say"), 16);
    EXPECT_GT(Logged("Playing marble vo : right"), 0) << "praise or the food group's clip, drawn at random";
    EXPECT_EQ(plate->Plates[0]->Images[0]->sprite()->name.front(), 'f') << "the section shows the food icon";
}

TEST_F(PlateTest, ABalancedMealWrongDropIsAnsweredOnlyBeyondMinDis) {
    Open({0});
    game->setActive(false);
    Nomvale::StoryManager::StoryManager::enterBalancedMealMode();
    Open({});
    // Both drops are far from any section, so only the distance from home matters: 40 is below the
    // limit and stays silent, 60 is above it and is answered.
    plate->minDis = 50;
    MarbleMovement& m = *plate->marbles.front();
    const platform::Vec3 home = m.StartPos;
    Drop(m, {home.x + 40, home.y, 0});
    EXPECT_EQ(Logged("Playing marble vo : wrong"), 0);
    frames(40);
    Drop(m, {home.x, home.y + 60, 0});
    EXPECT_EQ(Logged("Playing marble vo : wrong"), 1);
    EXPECT_EQ(plate->marblesEatenCount, 0);
}

TEST_F(PlateTest, AfterTheLastPageTheBalancedMealGameOpensWithItsGlowAndLeadsToTheClosingPage) {
    // Pages 0 to 3 have marbles, so 4 means that the last one is done.
    manager->pageNO = 4;
    Open({0});
    plate->OnNextMove();
    EXPECT_FALSE(game->activeSelf());
    EXPECT_FALSE(plate->isBalancedMeal);
    // Seven frames are about 117 ms, just past the delay before the game reopens.
    frames(7);  // 100 ms
    EXPECT_TRUE(game->activeSelf());
    EXPECT_TRUE(plate->isBalancedMeal);
    EXPECT_TRUE(plate->glow->activeSelf());
    frames(15);
    EXPECT_EQ(plate->marbles.size(), 16u);
    plate->OnNextMove();
    EXPECT_EQ(Screen(), "s0p4");
    EXPECT_FALSE(plate->isBalancedMeal);
    EXPECT_FALSE(plate->glow->activeSelf());
}

TEST_F(PlateTest, AMarbleHeldWhenTheGameIsLeftIsDealtAgainNextTime) {
    Open({0, 1});
    MarbleMovement& held = *plate->marbles.front();
    held.OnMouseDown();
    EXPECT_EQ(held.gameObject().parent(), &plate->Drager->gameObject());
    plate->OnHomeButton();
    Open({3, 4});
    ASSERT_EQ(plate->marbles.size(), 2u);
    for (const auto& m : plate->marbles) {
        EXPECT_EQ(m->gameObject().parent(), &plate->Masking->gameObject());
        EXPECT_TRUE(m->gameObject().activeSelf());
        EXPECT_TRUE(m->canMove);
    }
    // No object may get lost when a held marble is left behind: 2 dealt and 16 spare make 18.
    EXPECT_EQ(plate->marbles.size() + plate->marblesMoved.size(), static_cast<std::size_t>(kMarbleObjects));
}

TEST_F(PlateTest, HomeAndBackLeaveTheStoryAndWriteTheCollection) {
    Open({0});
    Place(0);
    plate->OnHomeButton();
    EXPECT_EQ(Screen(), "selection");
    // Loaded back through the save system, so this checks what leaving the game wrote, not what
    // the manager holds in memory.
    const std::optional<::SaveData> saved = Nomvale::SaveSystem::SaveSystem::LoadData();
    ASSERT_TRUE(saved && saved->collectedMarble);
    ASSERT_EQ(saved->collectedMarble->names().size(), 1u);
    EXPECT_EQ(saved->collectedMarble->names()[0], "food0");
}

TEST_F(PlateTest, TheHippoTalksForTheClipLessHalfASecondAndLongerInTheFirstStory) {
    struct Case {
        int story;
        float clip;
        int ms;
    };
    // In story 1 a 3 s clip gives 3000 - 500 = 2500 ms, and story 0 adds 200 ms. A 0.5 s clip
    // isn't shortened to nothing but keeps its 500 ms.
    for (const Case c : {Case{1, 3, 2500}, Case{0, 3, 2700}, Case{1, 0.5f, 500}, Case{0, 0.5f, 700}}) {
        SCOPED_TRACE("story " + std::to_string(c.story) + ", clip " + std::to_string(c.clip));
        manager->storyNO = c.story;
        Open({0});
        EXPECT_NEAR(TalkingMs(c.clip), c.ms, 40);
        game->setActive(false);
    }
}

TEST_F(PlateTest, TheHippoNeverMovesWithTheVoiceOffOrInFrench) {
    Open({0});
    sound->isVocalEnabled(false);
    plate->HippoSpeaking(3);
    EXPECT_FALSE(plate->IsHippoSpeaking());
    // The voice is back on, so from here only the language can keep the hippo still.
    sound->isVocalEnabled(true);
    StoryEffectsContext::language = [] { return Localization::Language::French; };
    plate->HippoSpeaking(3);
    EXPECT_FALSE(plate->IsHippoSpeaking());
    EXPECT_EQ(plate->hippo->timeScale(), 0);
}

TEST_F(PlateTest, ATalkingHippoIsNotRestartedByAnotherPlacement) {
    manager->storyNO = 1;
    Open({0, 1});
    plate->HippoSpeaking(3);
    frames(60);
    Place(0);
    // The 3 s clip gives 2.5 s of talking, of which 60 frames used up one. Neither the placement
    // nor the new request inside TalkingMs restarts it, so 1.5 s remain.
    EXPECT_NEAR(TalkingMs(3), 1500, 40);
}

}  // namespace
}  // namespace nvtest
