// The food marble collection screens on the real screen files and content: the info card's
// frame-counted reveal, the info screen's listing, scrolling and modes, and the food-group
// table. The story manager's collection is replaced by a list the test holds.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "collection/Exntesions.h"
#include "collection/FoodMarbleInfoScreen.h"
#include "collection/FoodMarbleTableScreen.h"
#include "collection/MarbleInfoCard.h"
#include "platform/EngineFixture.h"
#include "platform/core/Log.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"
#include "story/content/LoadedContent.h"

namespace nvtest {
namespace {

using namespace Nomvale;
using namespace Nomvale::UI::FoodMarbleInfo;
using Nomvale::UI::PanelManager;

// Runs a fresh engine with the game installed and the collection scene loaded for each test, then
// drives the screens as a player would: a test picks a group, shows a panel, clicks buttons and
// steps frames. Results are read back from the labels, images, audio sources and the panel stack.
// The chosen group, the gobble flag and the two save hooks are static members of the info screen,
// so they outlive a single engine and must be set before the screen is shown. The hooks lead back
// to this object: one counts reload requests, the other hands out the test's own list.
class CollectionScreensTest : public EngineTest {
protected:
    // The fatal checks are wrapped because an ASSERT inside a helper leaves just that helper;
    // without the wrapper SetUp would go on with a half-built engine.
    void SetUp() override {
        createEngine(testOptions());
        ASSERT_NO_FATAL_FAILURE(installPlatform());
        std::string error;
        ASSERT_TRUE(InstallGame(*engine, error)) << error;
        // Both hooks capture this test object, so they have to be installed anew for each test.
        FoodMarbleInfoScreen::loadCollcetedMarbles = [this] { ++reloads; };
        FoodMarbleInfoScreen::collectedMarbles = [this]() -> const SaveSystem::CollectedMarbleList* {
            // An unset optional becomes a null pointer, which means no list at all; an engaged but
            // empty optional means a list without names.
            return collected ? &*collected : nullptr;
        };
        FoodMarbleInfoScreen::isGobbleSession = false;
        ASSERT_NO_FATAL_FAILURE(loadScene("collection.json"));
        StartGame(*engine);
        Sound().isSoundEnabled(true);
        Sound().isVocalEnabled(true);
        frames(10);  // panels register, the string cache is built
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The flag is static, so a gobble test that stops half-way would otherwise hand its mode
        // to the next test.
        FoodMarbleInfoScreen::isGobbleSession = false;
    }

    // Converts at 60 frames a second, so 0.95 s is 57 frames. Rounding keeps a float product
    // slightly under a whole number from losing a frame.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60))); }
    SoundManager& Sound() { return *SoundManager::inst.get(); }
    // Looks the screen up on each call and dereferences without a check, so the scene must be
    // loaded and hold an object at this path.
    FoodMarbleInfoScreen& Info() {
        return *engine->scene().find("Canvas/FoodMarbleInfoScreen")->getComponent<FoodMarbleInfoScreen>();
    }
    FoodMarbleTableScreen& Table() {
        return *engine->scene().find("Canvas/FoodMarbleTableScreen")->getComponent<FoodMarbleTableScreen>();
    }
    // The active cards in display order.
    std::vector<MarbleInfoCard*> Shown() {
        // Inactive children are left out, so the size of the result is the number of entries the
        // screen lists at that moment.
        std::vector<MarbleInfoCard*> out;
        for (const platform::GameObject* child : Exntesions::GetAllChild(*Info().parentCard))
            if (child->activeSelf()) out.push_back(child->getComponent<MarbleInfoCard>());
        return out;
    }
    // Compares clip pointers, not names: two clips with equal content would count as different.
    static bool Playing(const platform::AudioSource& source, const platform::AudioClip* clip) {
        for (const platform::AudioClip* c : source.playingClips())
            if (c == clip) return true;
        return false;
    }
    static std::string Name(const MarbleInfoCard* c) { return c->MarbleName1->text(); }
    static bool Checked(const MarbleInfoCard* c) { return c->checkImage->gameObject().activeSelf(); }
    // Ten red marbles "m0".."m9" (sorted descending: m9 first) as the catalogue.
    void TenRedMarbles() {
        // Names go in ascending, so a listing that starts with m9 proves that the screen sorts
        // them itself. The blue entry added last must be filtered out of a red listing.
        Info().marbleAsset.clear();
        for (int i = 0; i < 10; ++i) {
            MarbleAsset m;
            m.marbleInfo = {MarbleType::Red, "m" + std::to_string(i)};
            Info().marbleAsset.push_back(m);
        }
        Info().marbleAsset.push_back({nullptr, nullptr, nullptr, {MarbleType::Blue, "other"}});
    }
    // Group and marble type are two separate statics that must agree, and both are set before
    // ShowPanel because the listing is built from them.
    void Open(MarbleCategory group) {
        FoodMarbleInfoScreen::categary = group;
        FoodMarbleInfoScreen::mType = MarbleTypeOf(group);
        PanelManager::ShowPanel<FoodMarbleInfoScreen>(true);
    }
    void French() {
        Localization::LocalizationService::Get()->ChangeLanguage("fr");
        frames(3);
    }
    // With no panel on top this gives an empty string, so a comparison fails normally instead of
    // dereferencing null.
    std::string Top() {
        const auto top = PanelManager::GetTopPanel();
        return top ? std::string(top->shortName()) : "";
    }

    // Stays unset unless a test fills it, and then no card counts as collected.
    std::optional<SaveSystem::CollectedMarbleList> collected;
    int reloads = 0;
};

TEST_F(CollectionScreensTest, CardRevealCountsFramesAndStopsWhenHidden) {
    Open(MarbleCategory::Fruit);
    // The opened screen merely supplies a live card; from here on the test calls SetData on it
    // directly. The reference relies on the listing not being rebuilt.
    MarbleInfoCard& card = *Shown().at(0);
    const MarbleAsset apple{nullptr, nullptr, nullptr, {MarbleType::Red, "apple"}};

    // An uncollected marble schedules nothing even though a delay of 1 s is passed, and the grey
    // cover stays on.
    card.SetData(apple, false, 1);
    EXPECT_FALSE(card.IsInvoking(MarbleInfoCard::kAnimate));
    EXPECT_FALSE(Checked(&card));
    EXPECT_TRUE(card.greyOverlap->enabled());
    EXPECT_EQ(Name(&card), "Apple");
    EXPECT_EQ(card.MarbleName->text(), "Apple");

    card.SetData(apple, true, 1);
    // 57 frames, three short of the 60-frame delay, so the cover must still be full.
    seconds(0.95f);
    EXPECT_FLOAT_EQ(card.greyOverlap->fillAmount(), 1);
    EXPECT_FALSE(Checked(&card));
    int drain = 0;
    // The limit of 200 ends the loop if the cover never drains, and the bounds below then report
    // it.
    while (card.greyOverlap->fillAmount() > 0 && drain < 200) {
        frames(1);
        ++drain;
    }
    // Up to 0.05 s before the call, the frame the routine waits first, then 50 steps.
    EXPECT_GE(drain, 51);
    // The 3 frames left of the delay, 1 waiting frame and 50 steps make 54; the bound leaves one
    // frame to spare.
    EXPECT_LE(drain, 55);
    // The check mark appears in the same frame in which the grey runs out, but still empty.
    EXPECT_TRUE(Checked(&card));
    EXPECT_FLOAT_EQ(card.checkImage->fillAmount(), 0);
    frames(1);  // the next frame brings the first fill step
    EXPECT_NEAR(card.checkImage->fillAmount(), 0.02f, 1e-6);
    // With the step above this makes 49 steps of 0.02, or 0.98, so the mark is not yet full; the
    // 50th step completes it.
    frames(48);
    EXPECT_LT(card.checkImage->fillAmount(), 1);
    frames(1);
    EXPECT_FLOAT_EQ(card.checkImage->fillAmount(), 1);

    // Hidden mid-drain, and hidden while waiting: back to full grey, nothing pending.
    card.SetData(apple, true, 0.1f);
    // Six frames use up the delay and the next ten reach into the drain, so the card is hidden
    // with its cover partly gone.
    seconds(0.1f);
    frames(10);
    EXPECT_LT(card.greyOverlap->fillAmount(), 1);
    card.gameObject().setActive(false);
    EXPECT_FLOAT_EQ(card.greyOverlap->fillAmount(), 1);
    card.gameObject().setActive(true);
    // This time the card is hidden while the call is still pending, which tests cancelling the
    // timer and not the running animation.
    card.SetData(apple, true, 0.5f);
    card.gameObject().setActive(false);
    card.gameObject().setActive(true);
    EXPECT_FALSE(card.IsInvoking(MarbleInfoCard::kAnimate));
    // 120 frames cover the 30 of the delay and the 51 of the drain, so a call that survived hiding
    // would show here.
    seconds(2);
    EXPECT_FLOAT_EQ(card.greyOverlap->fillAmount(), 1);
    EXPECT_FALSE(Checked(&card));

    // A name without a translation shows the key.
    card.SetData({nullptr, nullptr, nullptr, {MarbleType::Red, "zzz_unknown"}}, false, 0);
    EXPECT_EQ(Name(&card), "zzz_unknown");
}

TEST_F(CollectionScreensTest, CollectedCardsComeFirstAndTheViewFollowsTheReveal) {
    // Names are given out of order, so the sorted result cannot come from the order in which they
    // were collected.
    struct Case {
        std::vector<std::string_view> names;
        std::vector<float> scrollAfterEachStep;  // the bar after 1, 2, ... scrollTime
    };
    // The bar reads 1 at the top of the list. In the first case one step takes it to 0.5, and the
    // repeated 0.5 shows that no second step follows.
    const std::vector<Case> cases = {
        {{"m2", "m7", "m0", "m5", "m9", "m4"}, {0.5f, 0.5f}},  // 3 rows: one step (8 is not below 6)
        {{"m2", "m7", "m0", "m5"}, {1, 1}},                    // a row or less: no scrolling
        {{}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        TenRedMarbles();
        // Engaged before names are added, so the last case tests an empty list and not a missing
        // one.
        collected = SaveSystem::CollectedMarbleList{};
        for (std::string_view n : c.names) collected->Add(std::string(n));
        // The difference is checked because the counter keeps running over the cases; one opening
        // must ask for exactly one reload.
        const int before = reloads;
        Open(MarbleCategory::Fruit);
        EXPECT_EQ(reloads, before + 1);
        const std::vector<MarbleInfoCard*> cards = Shown();
        // The catalogue holds eleven entries, and the blue one must not be listed.
        ASSERT_EQ(cards.size(), 10u);
        // Collected first, in catalogue order (descending names); the others after.
        std::vector<std::string> order;
        for (const MarbleInfoCard* card : cards) order.push_back(Name(card));
        // Just the six-name case compares the whole order: m9, m7, m5, m4, m2, m0 are collected,
        // then m8, m6, m3, m1 follow, again descending.
        const std::size_t n = c.names.size();
        if (n == 6) {
            EXPECT_EQ(order, (std::vector<std::string>{"m9", "m7", "m5", "m4", "m2", "m0", "m8", "m6", "m3", "m1"}));
        }
        for (std::size_t i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i]->IsInvoking(MarbleInfoCard::kAnimate), i < n) << i;
        EXPECT_FLOAT_EQ(Info().ScrollValue(), 1);
        // Staggered 0.5 s: card k (from 0) is revealed after (k + 1) * 0.5 s.
        if (n > 1) {
            // 33 frames pass the first card's 0.5 s but not the second card's 1 s. This needs two
            // collected cards, hence the condition on n.
            seconds(0.5f);
            frames(3);
            EXPECT_FALSE(cards[0]->IsInvoking(MarbleInfoCard::kAnimate));
            EXPECT_TRUE(cards[1]->IsInvoking(MarbleInfoCard::kAnimate));
        }
        for (float expected : c.scrollAfterEachStep) {
            // Where the block above ran, 33 frames have already gone by, so each reading falls
            // that much later than a whole number of scroll times.
            seconds(Info().scrollTime);
            EXPECT_NEAR(Info().ScrollValue(), expected, 1e-4);
        }
        // Closes the screen so that the next case opens it afresh, with the bar back at 1 and new
        // reveals.
        Info().OnBackButton();
    }
}

TEST_F(CollectionScreensTest, NextWalksTheGroupsWithVoiceOversInEnglishOnly) {
    Open(MarbleCategory::Dairy);
    EXPECT_TRUE(Info().nextButton->gameObject().activeSelf());
    // By 1.1 s after opening, the group's spoken introduction must have started.
    seconds(1.1f);
    const FoodInfoSoundData& clips = *Sound().foodInfoData;
    // The group's enum value is the index into the sound table, so the order of the table has to
    // follow the enum.
    const auto dairy = static_cast<std::size_t>(MarbleCategory::Dairy);
    EXPECT_EQ(Info().audioClip->clip(), clips.foodGroupData[dairy].intro);
    EXPECT_TRUE(Info().audioClip->isPlaying());
    EXPECT_FLOAT_EQ(Sound().bgSource->volume(), FoodMarbleInfoScreen::kMusicVolume);

    Info().nextButton->onClick().Invoke("next");
    EXPECT_EQ(FoodMarbleInfoScreen::categary, MarbleCategory::Dessert);
    EXPECT_EQ(FoodMarbleInfoScreen::mType, MarbleType::Silver);
    // The walk ends at Dessert, so there is no further group for the button to lead to.
    EXPECT_FALSE(Info().nextButton->gameObject().activeSelf());
    EXPECT_EQ(Info().titleTxt1->text(), "Desserts");
    EXPECT_EQ(Info().titleTxt->text(), "Desserts");
    EXPECT_TRUE(Playing(*Sound().sfxSource, FoodMarbleTableScreen::dessert));
    // Playing compares pointers, so this makes sure that the match above was with a real clip and
    // not with null.
    EXPECT_NE(FoodMarbleTableScreen::dessert, nullptr);
    // Every listed card is a dessert of the catalogue.
    std::size_t desserts = 0;
    // Each comparison adds 0 or 1, which counts the silver marbles in the catalogue.
    for (const MarbleAsset& m : Info().marbleAsset) desserts += m.marbleInfo.type == MarbleType::Silver;
    EXPECT_EQ(Shown().size(), desserts);
    Info().OnBackButton();
    EXPECT_FALSE(Info().audioClip->isPlaying());
    // Going back raises or lowers the music to a volume of its own, separate from the one used
    // while the screen is open.
    EXPECT_FLOAT_EQ(Sound().bgSource->volume(), FoodMarbleInfoScreen::kBackMusicVolume);

    // French: titles and names localized, nothing spoken.
    French();
    // Clears what the English part left playing, so the empty list checked below proves that
    // French adds no sound.
    Sound().sfxSource->Stop();
    Open(MarbleCategory::Dairy);
    EXPECT_EQ(Info().titleTxt1->text(), "Produits laitiers");
    Info().nextButton->onClick().Invoke("next");
    // Longer than the 1.1 s after which the English introduction was heard, so a late start would
    // be caught too.
    seconds(1.5f);
    EXPECT_FALSE(Info().audioClip->isPlaying());
    EXPECT_TRUE(Sound().sfxSource->playingClips().empty());
    Info().OnBackButton();

    // "Vocal" off: no voice-over, and Show leaves the screen's own source alone.
    Localization::LocalizationService::Get()->ChangeLanguage("en");
    frames(3);
    Sound().isVocalEnabled(false);
    // An unrelated clip is left playing on the screen's source; if Show stopped or replaced it,
    // the two checks at the end would fail.
    Info().audioClip->setClip(clips.oneshot);
    Info().audioClip->Play();
    Open(MarbleCategory::Grain);
    EXPECT_TRUE(Info().audioClip->isPlaying());
    EXPECT_EQ(Info().audioClip->clip(), clips.oneshot);
}

TEST_F(CollectionScreensTest, TitleShowsTheGroupsOwnBadgeAndNoneOverAChecklist) {
    // One reference serves all openings, because the screen changes the sprite on the same image
    // component.
    const platform::Image& symbol = *Info().titleSymbol;
    const std::vector<std::pair<MarbleCategory, std::string>> badges = {
        {MarbleCategory::Protein, "art/ui/symbol_protein.png"},
        {MarbleCategory::Vegetable, "art/ui/symbol_vegetable.png"},
        {MarbleCategory::Fruit, "art/ui/symbol_fruit.png"},
        {MarbleCategory::Grain, "art/ui/symbol_grain.png"},
        {MarbleCategory::Dessert, "art/ui/symbol_dessert.png"},
        {MarbleCategory::Dairy, "art/ui/symbol_dairy.png"},
    };
    for (const auto& [group, badge] : badges) {
        Open(group);
        // Fatal, since the next line dereferences the sprite.
        ASSERT_NE(symbol.sprite(), nullptr);
        EXPECT_EQ(symbol.sprite()->path, badge) << ToString(group);
        // Checks the parents as well: an image that is active under a hidden parent would not be
        // seen.
        EXPECT_TRUE(symbol.gameObject().activeInHierarchy()) << ToString(group);
        Info().OnBackButton();
    }
    // The next button's walk follows with the badge.
    Open(MarbleCategory::Grain);
    Info().nextButton->onClick().Invoke("next");
    EXPECT_EQ(symbol.sprite()->path, "art/ui/symbol_fruit.png");
    Info().OnBackButton();

    // Even an empty checklist must hide the badge, and the dairy opening afterwards shows that the
    // hiding does not stick.
    Info().ShowCheckList({});
    EXPECT_FALSE(symbol.gameObject().activeSelf());
    Info().OnBackButton();
    Open(MarbleCategory::Dairy);
    EXPECT_TRUE(symbol.gameObject().activeSelf());
}

TEST_F(CollectionScreensTest, GobbleModeChecksAtOnceAndResumesTheGameOnBack) {
    collected = SaveSystem::CollectedMarbleList{"apple", "banana"};
    // The game is paused, so nothing here may wait for scaled time to pass; the cards have to be
    // complete without a staggered reveal.
    engine->time().setTimeScale(0);
    FoodMarbleInfoScreen::isGobbleSession = true;
    Open(MarbleCategory::Fruit);
    // Two seconds of frames give a delayed introduction the chance to appear; the clip must still
    // be null after them.
    frames(120);
    EXPECT_FALSE(Info().nextButton->gameObject().activeSelf());
    EXPECT_FALSE(Info().gobbleSpriteMask->enabled());
    EXPECT_EQ(Info().audioClip->clip(), nullptr);
    const std::vector<MarbleInfoCard*> cards = Shown();
    ASSERT_GE(cards.size(), 3u);
    // Two marbles are collected, so cards 0 and 1 are checked and uncovered, and card 2 stands for
    // the uncollected rest.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Checked(cards[i]), i < 2) << i;
        EXPECT_EQ(cards[i]->greyOverlap->enabled(), i >= 2) << i;
        if (i < 2) {
            EXPECT_FLOAT_EQ(cards[i]->checkImage->fillAmount(), 1);
        }
    }
    // Descending names put banana before apple, although apple was collected first.
    EXPECT_EQ(Name(cards[0]), "Banana");
    // Opening the screen leaves the pause in place; leaving it is what sets the time scale back to
    // 1.
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0);

    Info().OnBackButton();
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
    EXPECT_FALSE(FoodMarbleInfoScreen::isGobbleSession);
    EXPECT_TRUE(Info().gobbleSpriteMask->enabled());
    EXPECT_FALSE(Info().IsShown());
    EXPECT_NE(Top(), "FoodMarbleInfoScreen");

    // A panel manager step back does the same and pops only this screen.
    PanelManager::ShowPanel<FoodMarbleTableScreen>(true);
    engine->time().setTimeScale(0);
    FoodMarbleInfoScreen::isGobbleSession = true;
    Open(MarbleCategory::Fruit);
    PanelManager::PrevPanel(false, false);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
    EXPECT_FALSE(FoodMarbleInfoScreen::isGobbleSession);
    EXPECT_EQ(Top(), "FoodMarbleTableScreen");
}

TEST_F(CollectionScreensTest, ChecklistShowsThePlateUnderItsFixedTitle) {
    // French makes the later title check meaningful: the checklist title has to stay English while
    // group titles are translated.
    French();
    const std::vector<MarbleAsset>& catalogue = Info().marbleAsset;
    ASSERT_GE(catalogue.size(), 3u);
    // Sprites, clips and check flags are parallel lists matched by index; the flags here are true,
    // false, true.
    marbleCheckListData list;
    for (std::size_t i = 0; i < 3; ++i) {
        list.sprites.push_back(catalogue[i].sprite);
        list.clips.push_back(catalogue[i].clip);
        list.isChecked.push_back(i != 1);
    }
    Info().ShowCheckList(list);
    EXPECT_TRUE(Info().isGameOn);
    EXPECT_EQ(Info().titleTxt1->text(), "Food Products");
    EXPECT_FALSE(Info().nextButton->gameObject().activeSelf());
    const std::vector<MarbleInfoCard*> cards = Shown();
    ASSERT_EQ(cards.size(), 3u);
    seconds(0.5f);
    // Two frames past half a second, by which time the checked entries must show their marks.
    frames(2);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Checked(cards[i]), i != 1) << i;
    // French: a tap on a card says nothing.
    cards[0]->button->onClick().Invoke("card");
    EXPECT_TRUE(Sound().sfxSource->playingClips().empty());
    Info().OnBackButton();
    EXPECT_FALSE(Info().isGameOn);
    EXPECT_FALSE(Info().IsShown());

    // After a collection listing has moved its collected cards to the front, a checklist
    // still shows its entries in its own order (the placed marbles first).
    std::vector<std::string> fruits;
    for (const MarbleAsset& m : catalogue)
        if (m.marbleInfo.type == MarbleType::Red) fruits.push_back(m.marbleInfo.name);
    // The third fruit is used below, and moving it to the front changes the order of the cards.
    ASSERT_GE(fruits.size(), 3u);
    collected = SaveSystem::CollectedMarbleList{fruits[2]};  // its card, the third, goes first
    Open(MarbleCategory::Fruit);
    Info().OnBackButton();
    Info().ShowCheckList(list);
    // Compares pictures because they identify entries independently of any name the card shows.
    std::vector<const platform::Sprite*> pictures;
    for (const MarbleInfoCard* card : Shown()) pictures.push_back(card->marbleImage->sprite());
    EXPECT_EQ(pictures, list.sprites);
    Info().OnBackButton();

    // Hyphens, underscores and the digit are dropped and the first letter is capitalised, so
    // "green-apple_2" becomes "Greenapple"; an empty picture name gives an empty result.
    struct Case {
        const char* picture;
        const char* name;
    };
    for (const Case& c :
         {Case{"green-apple_2", "Greenapple"}, Case{"apple", "Apple"}, Case{"ice-cream-x_", "Icecreamx"}, Case{"", ""}})
        EXPECT_EQ(FoodMarbleInfoScreen::DisplayName(c.picture), c.name) << c.picture;
}

TEST_F(CollectionScreensTest, StoryPageListingShowsThePageMarblesCollectedFirst) {
    // Both indices count from 0 and select the same page that is read from the sound data below.
    Info().sIndex = 1;
    Info().pIndex = 2;
    const GameSoundData& page = Sound().soundObject->storyWiseData.at(1).GameSounds.at(2);
    ASSERT_GE(page.marbleAssets.size(), 3u);
    // The page's last marble is the collected one, so seeing it first proves that it was moved.
    const std::string last = page.marbleAssets.back().marbleInfo.name;
    collected = SaveSystem::CollectedMarbleList{last};
    Info().CheckAllMarble();
    const std::vector<MarbleInfoCard*> cards = Shown();
    ASSERT_EQ(cards.size(), page.marbleAssets.size());
    EXPECT_TRUE(cards[0]->IsInvoking(MarbleInfoCard::kAnimate));
    EXPECT_FALSE(cards[1]->IsInvoking(MarbleInfoCard::kAnimate));
    bool done = false;
    for (const platform::LogLine& line : platform::Log::Captured()) done = done || line.text == "CheckAllMarble Done";
    EXPECT_TRUE(done);
    // English: a tap says the marble's name.
    cards[0]->button->onClick().Invoke("card");
    // The first card speaks the last marble's clip, which also confirms which marble the card
    // holds.
    EXPECT_TRUE(Playing(*Sound().sfxSource, page.marbleAssets.back().clip));
}

TEST_F(CollectionScreensTest, TableIntroducesItselfOncePerEntryAndOpensTheChosenGroup) {
    PanelManager::ShowPanel<FoodMarbleTableScreen>(true);
    const platform::AudioClip* intro = Sound().foodInfoData->oneshot;
    ASSERT_NE(intro, nullptr);
    // The flag records that the introduction was given during this visit; it is what keeps a
    // return from a group silent.
    EXPECT_TRUE(Table().oneShot);
    EXPECT_EQ(Table().audioClip->clip(), intro);
    EXPECT_TRUE(Table().content->activeSelf());
    EXPECT_FLOAT_EQ(Table().speakingHippo->timeScale(), FoodMarbleTableScreen::kHippoTalkingSpeed);
    EXPECT_FLOAT_EQ(Sound().bgSource->volume(), FoodMarbleTableScreen::kMusicVolume);
    // Still 0.45 s before the clip ends, so the hippo must be talking; the 0.8 s after it lands
    // 0.35 s past the end, where it must be frozen.
    seconds(intro->lengthSeconds - 0.45f);
    EXPECT_FLOAT_EQ(Table().speakingHippo->timeScale(), FoodMarbleTableScreen::kHippoTalkingSpeed);
    seconds(0.8f);
    EXPECT_FLOAT_EQ(Table().speakingHippo->timeScale(), 0);

    // An unknown name changes nothing.
    FoodMarbleInfoScreen::categary = MarbleCategory::Grain;
    // Names are matched with their case: "fruit" is unknown and leaves the table on top, while
    // "Fruit" opens the group.
    Table().SelectCategary("fruit");
    EXPECT_EQ(Top(), "FoodMarbleTableScreen");
    Table().SelectCategary("Fruit");
    EXPECT_EQ(Top(), "FoodMarbleInfoScreen");
    EXPECT_EQ(FoodMarbleInfoScreen::categary, MarbleCategory::Fruit);
    EXPECT_EQ(FoodMarbleInfoScreen::mType, MarbleType::Red);
    EXPECT_TRUE(Playing(*Sound().sfxSource, FoodMarbleTableScreen::fruit));
    EXPECT_FALSE(Table().content->activeSelf());
    EXPECT_FLOAT_EQ(Sound().bgSource->volume(), FoodMarbleInfoScreen::kMusicVolume);

    // Back from the group: no second introduction, the hippo stays frozen.
    Table().audioClip->Stop();
    Info().OnBackButton();
    EXPECT_EQ(Top(), "FoodMarbleTableScreen");
    EXPECT_FALSE(Table().audioClip->isPlaying());
    EXPECT_FLOAT_EQ(Table().speakingHippo->timeScale(), 0);

    // Home resets it: the next entry introduces the table again; the back key is home too.
    Table().homeButton->onClick().Invoke("home");
    EXPECT_FALSE(Table().oneShot);
    EXPECT_FLOAT_EQ(Sound().bgSource->volume(), FoodMarbleTableScreen::kHiddenMusicVolume);
    PanelManager::ShowPanel<FoodMarbleTableScreen>(true);
    EXPECT_TRUE(Table().audioClip->isPlaying());
    // Stepping back through the panel manager has to reset the flag in the same way as the home
    // button.
    PanelManager::PrevPanel(false, false);
    EXPECT_FALSE(Table().oneShot);

    // French: no introduction, no group name, the group still opens.
    French();
    Sound().sfxSource->Stop();
    PanelManager::ShowPanel<FoodMarbleTableScreen>(true);
    EXPECT_FALSE(Table().audioClip->isPlaying());
    // Without a spoken introduction the flag stays unset even though the table has been entered.
    EXPECT_FALSE(Table().oneShot);
    Table().SelectCategary("Protein");
    EXPECT_EQ(Top(), "FoodMarbleInfoScreen");
    EXPECT_TRUE(Sound().sfxSource->playingClips().empty());
    EXPECT_EQ(Info().titleTxt1->text(), "Protéines");
}

}  // namespace
}  // namespace nvtest
