// The story carousel from its scene file: the opening animation and the zoom that only
// lets the centred card be pressed, the snap after a drag, card presses (spoken title,
// beep, blocked screen, then the story), and the titles following the language.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "story/StoryManager.h"
#include "story/carousel/CarouselFixture.h"

namespace {

using Nomvale::UI::swipe;

// Shared by the tests below, which begin with the carousel panel already shown and the opening
// animation finished by SetUp(). The helpers look the components up again on each call, so they
// keep no state between frames.
class CarouselScreenTest : public nvtest::CarouselTest {
protected:
    platform::ScrollRect& View() { return *Swipe().joinTableScrlrect.get(); }
    platform::RectTransform& RowRect() { return *View().content(); }
    // Gives a list because the beep and a spoken title can sound together on this one source.
    std::vector<const platform::AudioClip*> Effects() {
        return At("Managers/Effects").getComponent<platform::AudioSource>()->playingClips();
    }
    // The index of the one full-size, unblocked card; -1 when there is not exactly one.
    int CentredCard() {
        // A card counts in one of two states: full size and unblocked, or shrunk and blocked. Any
        // mix, such as a card still halfway through its zoom, gives -1, so callers must let the
        // zoom settle first.
        int centred = -1;
        for (int i = 0; i < 5; ++i) {
            const bool full = std::abs(Card(i).transform().localScale().x - 1.0f) < 1e-3f;
            const bool small = std::abs(Card(i).transform().localScale().x - swipe::kShrunkScale) < 1e-3f;
            if (full && !Blocked(Card(i))) {
                // A second pressable card makes the answer ambiguous and therefore a failure.
                if (centred != -1) return -1;
                centred = i;
            } else if (!small || !Blocked(Card(i))) {
                return -1;
            }
        }
        return centred;
    }
};

TEST_F(CarouselScreenTest, OpeningFillsTheStoryCardsAndLeavesOnlyTheFirstCardPressable) {
    ASSERT_EQ(Swipe().cardsForTable.size(), 5u);
    const auto& stories = Content().storyData.stories;
    EXPECT_TRUE(Swipe().isOn);
    EXPECT_NEAR(Swipe().distBNCards, swipe::kCardSlot, 0.5f);
    const platform::RectPadding padding = At(kRow).getComponent<platform::HorizontalLayoutGroup>()->padding();
    // Both sides come to 640 - 410 = 230. The 640 is the same x that the drag tests press as the
    // middle of the screen.
    EXPECT_EQ(padding.left, 640 - 820 / 2);
    EXPECT_EQ(padding.right, padding.left);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Card(i).n, i);
    EXPECT_TRUE(Card(0).isMarbleInfoCard);
    EXPECT_EQ(Card(0).storyTitle->text(), "Food groups");
    EXPECT_EQ(Card(1).storyTitle->text(), "Poppy and the Rainbow Pond");
    // Card 0 is the food card, so story card i shows stories[i - 1]: card 1 takes stories[0] and
    // card 4 takes stories[3].
    for (int i = 1; i < 5; ++i) {
        const Nomvale::StoryData& story = stories.at(static_cast<std::size_t>(i - 1));
        EXPECT_EQ(Card(i).storyTitle->text(), platform::localize(story.storyTitle)) << i;
        EXPECT_EQ(Card(i).storyTitle1->text(), Card(i).storyTitle->text()) << i;
        EXPECT_EQ(Card(i).storyBg->sprite(), story.storyBG) << i;
        EXPECT_EQ(Card(i).clip, story.storyTitleVO) << i;
    }
    // Gives the zoom time to finish; a card caught between the two scales would make CentredCard()
    // return -1.
    frames(20);
    EXPECT_EQ(CentredCard(), 0);
}

TEST_F(CarouselScreenTest, SnapGlidesToTheCardWithinHalfASpacingOrPastTheLastCard) {
    struct Case {
        float contentX;
        int card;
    };
    // Card c is centred when the content lies at -c * kCardSlot. The first two starts are 300 to
    // the right and 420 to the left of cards 2 and 3. A start of 1000 lies to the right of card 0
    // and matches no card, so the row ends at slot 5, one past the last card's index.
    for (const Case& c : {Case{-2 * swipe::kCardSlot + 300, 2}, Case{-3 * swipe::kCardSlot - 420, 3},
                          Case{-0.4f * swipe::kCardSlot, 0}, Case{1000, 5}}) {
        View().setEnabled(false);  // the content stays where the snap puts it
        RowRect().setAnchoredPosition({c.contentX, 0});
        Swipe().UO();
        // Inertia is off when the glide begins and must be back on once it has ended, or later
        // drags would lose their fling.
        EXPECT_FALSE(View().inertia());
        frames(30);
        EXPECT_NEAR(RowRect().anchoredPosition().x, -swipe::kCardSlot * static_cast<float>(c.card), 0.5f) << c.contentX;
        EXPECT_TRUE(View().inertia());
        // Five cards make four scrollbar steps of 0.25, so card 3 reads 0.75. Slot 5 would read
        // 1.25 and is held at 1.
        EXPECT_NEAR(View().horizontalScrollbar()->value(), std::min(1.0f, 0.25f * static_cast<float>(c.card)), 1e-4f);
    }
}

TEST_F(CarouselScreenTest, AFlungRowSettlesOnTheCentredCardWhichAloneCanBePressed) {
    platform::Input& input = *platform::Input::current();
    const platform::Vec2 centre{640, 360};
    input.injectPointerDown(centre);
    frames(1);
    // Six moves of 160, one per frame, carry the pointer 960 to the left. The frame after each
    // move lets the view build up a velocity.
    for (int step = 1; step <= 6; ++step) {
        input.injectPointerMove({centre.x - 160.0f * static_cast<float>(step), centre.y});
        frames(1);
    }
    // Confirms that the drag is a real fling. Below kSnapSpeed the wait for the row to slow down,
    // checked next, would not be tested.
    ASSERT_GT(std::abs(View().velocity().x), swipe::kSnapSpeed);
    input.injectPointerUp();
    frames(2);
    EXPECT_FALSE(Swipe().canPlaceContent);  // waiting for the row to slow down
    frames(240);
    EXPECT_TRUE(Swipe().canPlaceContent);
    const int card = CentredCard();
    // Momentum decides which card it is, so the test asks just that the row has left card 0 and
    // that row, card and zoom agree.
    ASSERT_GT(card, 0);
    EXPECT_NEAR(RowRect().anchoredPosition().x, -swipe::kCardSlot * static_cast<float>(card), 1.0f);
    EXPECT_NEAR(Card(card).transform().position().x, 0.0f, 1.0f);
}

TEST_F(CarouselScreenTest, ADragThatRestsBeforeLiftingStillSettlesOnACard) {
    platform::Input& input = *platform::Input::current();
    const platform::Vec2 centre{640, 360};
    input.injectPointerDown(centre);
    frames(1);
    // Ten moves of 60 with three frames each give 600 in all. The second of rest that follows lets
    // the speed die away, so the lift has no fling to start from.
    for (int step = 1; step <= 10; ++step) {  // slowly, about a card and a half to the left
        input.injectPointerMove({centre.x - 60.0f * static_cast<float>(step), centre.y});
        frames(3);
    }
    frames(60);  // the finger rests a second
    input.injectPointerUp();
    frames(120);
    const int card = CentredCard();
    ASSERT_GT(card, 0);
    EXPECT_NEAR(RowRect().anchoredPosition().x, -swipe::kCardSlot * static_cast<float>(card), 1.0f);
    EXPECT_NEAR(Card(card).transform().position().x, 0.0f, 1.0f);
}

TEST_F(CarouselScreenTest, PressingAStoryCardSpeaksTheTitleBlocksTheScreenThenOpensTheStory) {
    const platform::AudioClip* beep = Content().soundData.BeepStorySelection;
    platform::AudioClip title = *Card(2).clip;
    // Works on a copy, so the shared clip keeps its own length, and 2.4 s makes the expected delay
    // exactly 2400 ms.
    title.lengthSeconds = 2.4f;
    struct Case {
        const char* what;
        bool voice;
        bool withClip;
        const char* language;
        bool waits;
    };
    const Case cases[] = {
        {"voice on", true, true, "en", true},
        {"voice off", false, true, "en", false},
        {"no title clip", true, false, "en", false},
        {"French: no English title", true, true, "fr", false},
    };
    // The title is spoken when voice is on, a clip is set and the language is English. Each of the
    // last three cases takes away one of these, and then the story is asked for with no delay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        openedAfterMs.clear();
        Localization::LocalizationService::Get()->ChangeLanguage(c.language);
        frames(2);
        // Showing the panel again lifts the blocker that the voiced case leaves up.
        Screen().Show();
        Sound().isVocalEnabled(c.voice);
        Card(2).clip = c.withClip ? &title : nullptr;
        // Card 2 must ask for story 1, because the food card takes index 0.
        Card(2).storyTitleButton->onClick().Invoke("card");
        const std::vector<const platform::AudioClip*> playing = Effects();
        // The beep belongs to the press itself and must sound in all four cases, with or without a
        // title.
        EXPECT_NE(std::find(playing.begin(), playing.end(), beep), playing.end());
        EXPECT_EQ(std::find(playing.begin(), playing.end(), &title) != playing.end(), c.waits);
        EXPECT_EQ(Screen().blocker->enabled(), c.waits);
        // The story manager waits for the end of the title.
        EXPECT_EQ(opened, std::vector<int>{1});
        EXPECT_EQ(openedAfterMs, std::vector<int>{c.waits ? 2400 : 0});
        // Silences the source so that the next case finds just its own clips in Effects().
        At("Managers/Effects").getComponent<platform::AudioSource>()->Stop();
    }
    Localization::LocalizationService::Get()->ChangeLanguage("en");
    Screen().Show();
    EXPECT_FALSE(Screen().blocker->enabled());
}

TEST_F(CarouselScreenTest, APressedStoryCardBouncesAtOnceUntilItsTitleHasBeenSpoken) {
    platform::AudioClip title = *Card(2).clip;
    title.lengthSeconds = 2.4f;
    Card(2).clip = &title;
    Sound().isVocalEnabled(true);
    const platform::Transform& face = Card(2).storyTitleButton->gameObject().transform();
    Card(2).storyTitleButton->onClick().Invoke("card");
    frames(6);
    EXPECT_GT(face.localScale().x, 1.01f) << "it moves on the next frames, not after the title";
    // Hops all through the title, then rests at its own scale.
    float lowest = 10;
    // At 60 frames a second the title lasts 144 frames. The checks fall at frame 6, then up to
    // 126, at 136 (about 2.3 s) and at 166, after the title has ended. A lowest value near 1 shows
    // separate hops instead of one long stretch.
    for (int f = 0; f < 120; ++f, frames(1)) lowest = std::min(lowest, face.localScale().x);
    EXPECT_LT(lowest, 1.01f);
    frames(10);
    EXPECT_GT(face.localScale().x, 1.0f) << "still bouncing at 2.3 s";
    frames(30);
    EXPECT_FLOAT_EQ(face.localScale().x, 1);
}

TEST_F(CarouselScreenTest, TheFirstCardOpensTheFoodTableAndNoStory) {
    platform::GameObject& table = engine->scene().createObject("FoodMarbleTableScreen");
    table.addComponent<platform::Canvas>().setDrawn(false);
    table.addComponent<Nomvale::UI::FoodMarbleInfo::FoodMarbleTableScreen>();
    // Panels register after 0.1 s, about six frames; without this wait the press would find no
    // table panel to show.
    frames(8);
    Card(0).storyTitleButton->onClick().Invoke("card");
    EXPECT_EQ(TopPanel(), "FoodMarbleTableScreen");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Screen().blocker->enabled());
}

TEST_F(CarouselScreenTest, StoryTitlesFollowTheLanguageAndTheFoodCardKeepsItsOwnLabel) {
    std::vector<std::string> english;
    for (int i = 1; i < 5; ++i) english.push_back(Card(i).storyTitle->text());
    Localization::LocalizationService::Get()->ChangeLanguage("fr");
    frames(3);
    EXPECT_EQ(Card(1).storyTitle->text(), "Poppy et la mare arc-en-ciel");
    for (int i = 1; i < 5; ++i) {
        // Compares with the English text recorded above, so a title that ignored the change would
        // fail.
        EXPECT_NE(Card(i).storyTitle->text(), english[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(Card(i).storyTitle1->text(), Card(i).storyTitle->text()) << i;
    }
    EXPECT_EQ(Card(0).storyTitle->text(), "Groupes d\u2019aliments");
}

TEST_F(CarouselScreenTest, WithoutHooksAPressOpensTheStoryInTheStoryManager) {
    auto& manager = engine->scene().createObject("Story").addComponent<Nomvale::StoryManager::StoryManager>();
    // Starts from a story other than the expected one, so that the 2 can come only from the press
    // on card 3.
    manager.storyNO = 0;
    Link::Reset();
    // With voice off there is no title to wait for, so the story is already open when the press
    // returns and no frames need to run.
    Sound().isVocalEnabled(false);
    Card(3).storyTitleButton->onClick().Invoke("card");
    EXPECT_EQ(manager.storyNO, 2);
    EXPECT_EQ(manager.pageNO, 0);
}

TEST_F(CarouselScreenTest, HomeButtonGoesHome) {
    Screen().homeButton->onClick().Invoke("home");
    EXPECT_EQ(TopPanel(), "HomeScreen");
}

}  // namespace
