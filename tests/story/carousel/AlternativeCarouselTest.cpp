// The two alternative carousel controllers on their demo scenes: the fish-eye row (five
// items 430 apart, zoom at the centre, snap down to a whole item on release) and the swipe
// row (a cover and four books, scaled by distance, gliding to the nearest book).

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "story/SceneFileFixture.h"
#include "story/carousel/CarouselComponents.h"
#include "story/carousel/ScrollFishEye.h"
#include "story/carousel/SwipeControl.h"

namespace {

using Nomvale::UI::ScrollFishEye;
using Nomvale::UI::SwipeControl;
using platform::Log;

// Each accessor looks its object up again in the loaded scene, so a test holds no pointers of its
// own between frames. The log is part of what the tests measure.
class FishEyeTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene(std::string(NOMVALE_CONTENT_DIR) + "/scenes/demos/fish-eye.json",
                                          [] { Nomvale::RegisterCarouselComponents(); }));
        frames(2);
        // Messages logged while the scene starts up are dropped, so the counts in the tests cover
        // only what the tests cause.
        Log::ClearCaptured();
    }
    ScrollFishEye& FishEye() { return *At("Canvas/FishEye").getComponent<ScrollFishEye>(); }
    platform::ScrollRect& View() { return *FishEye().scrollRect.get(); }
    platform::Scrollbar& Bar() { return *View().horizontalScrollbar(); }
    platform::RectTransform& Row() { return *FishEye().content.get(); }
    float ItemScale(std::size_t k) { return Row().gameObject().child(k).transform().localScale().x; }
    // Exactly one item may have full scale. An index outside 0 to 4 matches no item, so passing
    // one asserts that all five are shrunk.
    void ExpectCentred(std::size_t centred) {
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(ItemScale(k), k == centred ? 1.0f : ScrollFishEye::kShrunkScale) << "item " << k;
    }
};

TEST_F(FishEyeTest, SnapMovesTheBarDownToAWholeItemAndTheRowToItsSlot) {
    EXPECT_EQ(FishEye().content.get(), View().content());
    struct Case {
        float value;
        float bar;
        float x;
        std::size_t centred;
    };
    // Five items leave four steps between them, so one step of the bar is 1 / 4 = 0.25. For 0.74
    // two whole steps fit, which gives 0.5 and a row position of -2 * 430 = -860. Values already
    // on a step, such as 0.25 and 1, must stay where they are.
    for (const Case& c : {Case{0.6f, 0.5f, -860, 2}, Case{0, 0, 0, 0}, Case{0.74f, 0.5f, -860, 2},
                          Case{0.25f, 0.25f, -430, 1}, Case{1, 1, -1720, 4}}) {
        SCOPED_TRACE(c.value);
        Bar().setValue(c.value);
        frames(1);
        // Cleared after the frame that takes in the new bar value, so the Diff line checked below
        // can't stem from setting the bar.
        Log::ClearCaptured();
        FishEye().UO(FishEye().data);
        EXPECT_TRUE(Log::Contains("Diff : 0.25"));
        EXPECT_FLOAT_EQ(Bar().value(), c.bar);
        // The bar is checked at once, but the row gets 20 frames to arrive at its slot.
        frames(20);
        EXPECT_NEAR(Row().anchoredPosition().x, c.x, 1e-3f);
        EXPECT_EQ(Row().anchoredPosition().y, 0);
        ExpectCentred(c.centred);
    }
}

TEST_F(FishEyeTest, ReleasingADraggedRowSnapsItAndOnlyTheCentredItemIsFullSize) {
    platform::Input& input = *platform::Input::current();
    // The pointer covers 600 pixels to the left in 30 moves of 20, one per frame, so the row is
    // still moving when it is let go.
    const platform::Vec2 from{900, 360}, to{300, 360};
    input.injectPointerDown(from);
    frames(1);
    for (int i = 1; i <= 30; ++i) {
        input.injectPointerMove(platform::Vec2::lerp(from, to, static_cast<float>(i) / 30));
        frames(1);
    }
    EXPECT_TRUE(Log::Contains("On Value Changed : ("));
    EXPECT_FALSE(Log::Contains("Scroll end : "));
    ExpectCentred(99);  // on the move, no item sits at the centre
    input.injectPointerUp();
    frames(1);
    EXPECT_TRUE(Log::Contains("Scroll end : True"));
    frames(30);
    // The log has not been cleared since SetUp, so this count spans the whole drag as well as the
    // 30 frames after the release.
    EXPECT_EQ(Log::Count("Scroll end : "), 1u);  // snapped once, in the release frame
    // About 620 pixels along: the bar steps down to the first step, one item along.
    EXPECT_FLOAT_EQ(Bar().value(), 0.25f);
    // The whole travel is 4 * 430 = 1720, so 620 / 1720 is about 0.36. That lies between the steps
    // 0.25 and 0.5 and goes down to 0.25, which is -430.
    EXPECT_NEAR(Row().anchoredPosition().x, -430, 1e-3f);
    EXPECT_EQ(View().velocity().x, 0);
    ExpectCentred(1);
}

// The counterpart of the release on the move: with the row at rest, letting go changes no scroll
// position, so the snap has to come without one, a frame later.
TEST_F(FishEyeTest, ADragLetGoWhileTheRowStandsStillSnapsOnTheNextFrame) {
    platform::Input& input = *platform::Input::current();
    input.injectPointerDown({900, 360});
    frames(1);
    for (float x : {800.0f, 700.0f, 600.0f}) {
        input.injectPointerMove({x, 360});
        frames(1);
    }
    frames(60);  // held still: the row's speed dies away
    const float x = Row().anchoredPosition().x;
    input.injectPointerUp();
    frames(1);
    EXPECT_EQ(Row().anchoredPosition().x, x);  // no scroll change in the release frame
    EXPECT_FALSE(Log::Contains("Scroll end : "));
    frames(1);
    EXPECT_EQ(Log::Count("Scroll end : True"), 1u);
    frames(20);
    // The drag was about 300 pixels, and 300 / 1720 is about 0.17. That is less than one step, so
    // the row goes all the way back to the first item.
    EXPECT_FLOAT_EQ(Bar().value(), 0);
    EXPECT_NEAR(Row().anchoredPosition().x, 0, 1e-3f);
    ExpectCentred(0);
    EXPECT_EQ(Log::Count("Diff : "), 1u);
}

TEST_F(FishEyeTest, WithOneItemTheControllerWarnsAndDoesNothing) {
    platform::GameObject& row = Row().gameObject();
    // Counting k upwards relies on destroyed children keeping their place in the row until the
    // next frame. If they left at once, the later indices would skip items and run past the end.
    for (std::size_t k = 1; k < 5; ++k) engine->scene().destroy(row.child(k));
    frames(1);
    ASSERT_EQ(row.childCount(), 1u);
    Bar().setValue(0.6f);
    // Bar and row are recorded after the bar has been set, so the comparisons below show only what
    // the controller itself changes.
    const float bar = Bar().value();
    const float x = Row().anchoredPosition().x;
    Log::ClearCaptured();
    FishEye().OnValueChanged({0.6f, 0});
    FishEye().UO(FishEye().data);
    frames(20);
    // Two direct calls and 20 frames follow the clearing of the log, yet the warning may appear
    // only once.
    EXPECT_EQ(Log::Count("fewer than two items"), 1u);
    EXPECT_FALSE(Log::Contains("Diff : "));
    EXPECT_FALSE(Log::Contains("On Value Changed : "));
    EXPECT_EQ(Bar().value(), bar);
    EXPECT_EQ(Row().anchoredPosition().x, x);
    EXPECT_FLOAT_EQ(ItemScale(0), 1.0f);
}

class SwipeTest : public nvtest::SceneFileTest {
protected:
    // Loaded but not yet stepped: Start (the layout) runs on the first frame.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene(std::string(NOMVALE_CONTENT_DIR) + "/scenes/demos/swipe.json",
                                          [] { Nomvale::RegisterCarouselComponents(); }));
        // The event belongs to the class and not to one control, so the handler is registered
        // under this fixture as its key. It captures this fixture and must be taken off again
        // before the fixture goes away.
        SwipeControl::EnableButtonClick.Add(this, [this](std::int32_t id) { raised.push_back(id); });
        Log::ClearCaptured();
    }
    void TearDown() override {
        SwipeControl::EnableButtonClick.Remove(this);
        SceneFileTest::TearDown();
    }
    SwipeControl& Swipe() { return *At("Canvas/SwipeView/Books").getComponent<SwipeControl>(); }
    platform::ScrollRect& View() { return *Swipe().scrollRect.get(); }
    platform::RectTransform& Books() { return *At("Canvas/SwipeView/Books").rectTransform(); }
    float X() { return Books().anchoredPosition().x; }
    void Place(float x) { Books().setAnchoredPosition({x, 0}); }
    platform::Transform& Panel(std::size_t i) { return Swipe().books.at(i).get()->transform(); }
    // A press and release on a button, as the pointer gives them (the canvas is 1280×720
    // screen pixels, centred on the world origin).
    void Tap(const std::string& path) {
        const platform::Vec3 p = At(path).transform().position();
        platform::Input& input = *platform::Input::current();
        input.injectPointerDown({p.x + 640, p.y + 360});
        // Press and release each get a frame of their own, so the button sees them as two separate
        // states.
        frames(1);
        input.injectPointerUp();
        frames(1);
    }
    // Started and settled on the first book.
    void Settle() {
        frames(1);
        engine->runFor(2);
        // The first glide raises events too. Dropping them lets a test compare the list with only
        // what it causes.
        raised.clear();
    }

    std::vector<std::int32_t> raised;
};

TEST_F(SwipeTest, LayoutLinesTheBooksUpAndTheRowGlidesToTheFirstBookAfterTheCover) {
    // All panels are stacked at zero before the first frame, so the spacing found afterwards must
    // come from the layout and not from the scene file.
    for (std::size_t i = 0; i < 5; ++i) Panel(i).setLocalPosition({0, 0, 0});
    frames(1);
    ASSERT_EQ(Swipe().pansPos.size(), 5u);
    ASSERT_EQ(Swipe().instPans.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(Panel(i).localPosition().x, 570.0f * static_cast<float>(i)) << i;
        // Rest positions are the negated panel positions, because the row moves left to bring a
        // book to the centre: book 2 sits at 1140, so the row rests at -1140.
        EXPECT_FLOAT_EQ(Swipe().pansPos[i].x, -570.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(Swipe().instPans[i].get(), Swipe().books[i].get()) << i;
    }
    EXPECT_EQ(Swipe().contentRect.get(), Swipe().gameObject().rectTransform());
    engine->runFor(2);
    EXPECT_EQ(Swipe().selectedPanID, 1);
    EXPECT_NEAR(X(), -570, 0.05f);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), 1);
    EXPECT_FALSE(View().inertia());
}

TEST_F(SwipeTest, PanelsScaleByDistanceAndAPanelRightAtThePositionGets105) {
    Settle();
    // An odd scale serves as a marker: if the control scaled the cover as well, 0.9 would be
    // overwritten.
    Panel(0).setLocalScale({0.9f, 0.9f, 0});
    Place(-1140);  // on book 2 (d = 0)
    engine->runFor(2);
    EXPECT_EQ(Swipe().selectedPanID, 2);
    EXPECT_NEAR(Swipe().pansScale[2].x, 1.05f, 1e-4f);
    EXPECT_NEAR(Swipe().pansScale[2].y, 1.05f, 1e-4f);
    EXPECT_NEAR(Panel(2).localScale().x, 1.05f, 1e-4f);
    // Books 1 and 3 are 570 away, where the formula in the dragging test would give 0.35 * 570 /
    // 570 + 0.05 = 0.4. The expected 0.6 shows that the scale has a lower limit.
    for (std::size_t far : {1u, 3u, 4u}) EXPECT_NEAR(Swipe().pansScale[far].x, 0.6f, 1e-4f) << far;
    EXPECT_FLOAT_EQ(Panel(0).localScale().x, 0.9f);  // the cover takes no part
}

TEST_F(SwipeTest, WhileDraggingPanelsScaleButTheRowIsNotPulled) {
    Settle();
    Swipe().Scrolling(true);
    EXPECT_TRUE(View().inertia());
    Place(-900);  // 240 from book 2, 330 from book 1
    engine->runFor(2);
    EXPECT_FLOAT_EQ(X(), -900);
    EXPECT_EQ(Swipe().selectedPanID, 2);
    // The scale falls with distance: 240 away gives about 0.88, and 330 away about 0.65.
    EXPECT_NEAR(Swipe().pansScale[2].x, 0.35f * 570 / 240 + 0.05f, 1e-4f);
    EXPECT_NEAR(Swipe().pansScale[1].x, 0.35f * 570 / 330 + 0.05f, 1e-4f);
    // The selection has moved from book 1 to book 2, but no event may go out while the drag lasts.
    EXPECT_TRUE(raised.empty());
    Swipe().Scrolling(false);
    engine->runFor(2);
    EXPECT_NEAR(X(), -1140, 0.05f);
}

TEST_F(SwipeTest, TheRowGlidesOnlyAtOrBelow400AndTheEventNeedsLessThan400) {
    Settle();
    struct Case {
        float vx;
        bool raised;
        bool glides;
    };
    for (const Case& c :
         {Case{-401, false, false}, Case{-400, false, true}, Case{400, false, true}, Case{-399, true, true}}) {
        SCOPED_TRACE(c.vx);
        raised.clear();
        Place(-900);
        // Settling leaves inertia switched off, so it is turned on again for each case. Otherwise
        // the check that it stays on above the event limit would mean nothing.
        View().setInertia(true);
        View().setVelocity({c.vx, 0});
        // One update is called directly, so position, inertia and events are read after exactly
        // one step, before the engine can change the velocity.
        Swipe().FixedUpdate();
        EXPECT_EQ(raised, c.raised ? std::vector<std::int32_t>{2} : std::vector<std::int32_t>{});
        EXPECT_EQ(View().inertia(), !c.raised);
        if (c.glides)
            EXPECT_LT(X(), -900);
        else
            EXPECT_EQ(X(), -900);
    }
}

TEST_F(SwipeTest, NextAndPreviousButtonsFlyOneBookAndStopAtTheEnds) {
    Settle();
    struct Step {
        bool next;
        std::int32_t book;
    };
    // The repeated 4 and the repeated 1 are taps at the ends. Going back stops at book 1, never at
    // the cover, which is entry 0.
    for (const Step& s : {Step{true, 2}, Step{true, 3}, Step{true, 4}, Step{true, 4}, Step{false, 3}, Step{false, 2},
                          Step{false, 1}, Step{false, 1}}) {
        Tap(s.next ? "Canvas/NextButton" : "Canvas/PreviousButton");
        EXPECT_FALSE(Swipe().isScrolling);
        engine->runFor(2.5);
        EXPECT_EQ(Swipe().selectedPanID, s.book) << (s.next ? "next" : "previous");
        EXPECT_NEAR(X(), -570.0f * static_cast<float>(s.book), 0.5f);
    }
    // The last four taps were on the previous button, so this flag being true does not tell which
    // button was tapped last.
    EXPECT_TRUE(Swipe().isNextButtonClicked);
}

TEST_F(SwipeTest, HighlightOnSpecificBookMovesTheRowWithTheUpdatePaused) {
    Settle();
    // The argument counts from 1 with the cover as number 1, so 4 means index 3 and a row position
    // of -3 * 570 = -1710.
    Swipe().HighlightOnSpecificBook(4);  // entry 3: book 3
    EXPECT_FALSE(Swipe().checkScroll);
    engine->runFor(0.25);
    EXPECT_FALSE(Swipe().checkScroll);
    engine->runFor(0.3);
    EXPECT_TRUE(Swipe().checkScroll);
    EXPECT_NEAR(Books().localPosition().x, -1710, 0.05f);
    engine->runFor(1);
    EXPECT_EQ(Swipe().selectedPanID, 3);

    // With five entries the valid numbers are 1 to 5, and these two lie just outside. A refused
    // call must leave checkScroll on, or the row would stay paused with no move to end the pause.
    for (std::int32_t wrong : {0, 6}) {
        Log::ClearCaptured();
        Swipe().HighlightOnSpecificBook(wrong);
        EXPECT_TRUE(Swipe().checkScroll);
        EXPECT_TRUE(Log::Contains("there is no book " + std::to_string(wrong), platform::LogLevel::Warning));
    }
}

TEST_F(SwipeTest, FewerThanTwoPanelsWarnAndLeaveTheRowAlone) {
    // This has to be set before the first frame, because the layout reads it when it runs.
    Swipe().panCount = 1;
    Place(-900);
    frames(1);
    engine->runFor(1);
    EXPECT_TRUE(Log::Contains("fewer than two panels", platform::LogLevel::Warning));
    EXPECT_EQ(Swipe().instPans.size(), 1u);
    EXPECT_FLOAT_EQ(X(), -900);
    EXPECT_TRUE(raised.empty());
    // The scene still holds five books, but only one panel was laid out, so number 2 must not
    // start a move.
    Swipe().HighlightOnSpecificBook(2);
    EXPECT_TRUE(Swipe().checkScroll);
}

TEST_F(SwipeTest, MorePanelsThanBooksUsesTheBooksThereAre) {
    // Settle steps the first frame, so the count must be in place before it. The 9 is cut to the
    // five books, and the row then settles as usual.
    Swipe().panCount = 9;
    Settle();
    EXPECT_TRUE(Log::Contains("panCount is 9 but there are only 5 books", platform::LogLevel::Warning));
    EXPECT_EQ(Swipe().pansPos.size(), 5u);
    EXPECT_NEAR(X(), -570, 0.05f);
}

}  // namespace
