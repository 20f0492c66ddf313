// Scroll views: dragging, inertia, elasticity, velocity, value-changed and scroll bars.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiFixture.h"

namespace {

using namespace platform;

// A 400×200 view in the middle of the screen over a 3000-pixel-wide row whose left edge
// starts at the view's left edge: 2600 pixels can scroll.
class ScrollRectTest : public nvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui = &canvas("Screen");
        GameObject& view = image("View", *ui, {0, 0}, {400, 200});
        scroll = &view.addComponent<ScrollRect>();
        scroll->setVertical(false);
        GameObject& c = rect("Content", view, {0, 0}, {3000, 200});
        content = c.rectTransform();
        content->setAnchors({0, 0.5f}, {0, 0.5f});
        content->setPivot({0, 0.5f});
        scroll->setContent(content);
        scroll->onValueChanged().Add(this, [this](Vec2 p) {
            changes.push_back({engine->time().frameCount(), Input::pointerReleased(), p});
        });
        frames(1);
        changes.clear();
    }
    Vec2 centre() const { return Screen::size() * 0.5f; }
    float x() const { return content->anchoredPosition().x; }

    struct Change {
        std::uint64_t frame;
        bool released;
        Vec2 position;
    };
    std::vector<Change> changes;
    GameObject* ui = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ReleasedDragGoesOnWithDecayingVelocity) {
    int begun = 0, ended = 0;
    scroll->onBeginDrag().Add(&begun, [&] { ++begun; });
    scroll->onEndDrag().Add(&ended, [&] { ++ended; });

    drag(centre(), centre() + Vec2{-200, 0});
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_LT(x(), -200);  // went on in the release frame
    const Vec2 v0 = scroll->velocity();
    EXPECT_LT(v0.x, -500);
    EXPECT_EQ(v0.y, 0);

    // Value-changed reports the normalized position, and is raised in the release frame
    // (the carousel snaps when it sees a release there).
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.back().released);
    EXPECT_FLOAT_EQ(changes.back().position.x, -x() / 2600);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), -x() / 2600);

    // One second later the velocity has kept decelerationRate of itself, also with the
    // game's time frozen (the view runs on real time).
    engine->time().setTimeScale(0);
    const float before = x();
    frames(60);
    EXPECT_NEAR(scroll->velocity().x, v0.x * 0.135f, std::abs(v0.x) * 1e-3f);
    EXPECT_LT(x(), before - 100);
    EXPECT_FALSE(changes.back().released);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    scroll->setInertia(false);
    drag(centre(), centre() + Vec2{-200, 0});
    EXPECT_FLOAT_EQ(x(), -200);  // followed the pointer from the press
    frames(30);
    EXPECT_FLOAT_EQ(x(), -200);
    EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(ScrollRectTest, SetVelocityFlings) {
    scroll->setVelocity({-1550, 0});
    frames(1);
    EXPECT_LT(x(), -20);
    EXPECT_FALSE(changes.empty());
    scroll->stopMovement();
    const float stopped = x();
    frames(5);
    EXPECT_FLOAT_EQ(x(), stopped);

    // Placing the content by its normalized position ends a fling there.
    scroll->setVelocity({-1550, 0});
    frames(1);
    scroll->setHorizontalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->velocity().x, 0);
    frames(5);
    EXPECT_FLOAT_EQ(x(), -1300);
}

// Content pulled 100 pixels past its left end, by movement type: where it is while held
// and a second after release.
TEST_F(ScrollRectTest, PullingPastTheEnd) {
    struct Case {
        MovementType type;
        float held;  // < 0: strictly between 0 and 100
        float released;
    };
    const Case cases[] = {
        {MovementType::Elastic, -1, 0},
        {MovementType::Clamped, 0, 0},
        {MovementType::Unrestricted, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        scroll->setMovementType(c.type);
        scroll->setInertia(false);
        content->setAnchoredPosition({0, 0});
        frames(1);
        press(centre());
        for (int i = 1; i <= 5; ++i) moveTo(centre() + Vec2{20.0f * float(i), 0});
        if (c.held < 0) {
            EXPECT_GT(x(), 10);
            EXPECT_LT(x(), 90);
        } else {
            EXPECT_FLOAT_EQ(x(), c.held);
        }
        release();
        frames(60);
        EXPECT_NEAR(x(), c.released, 0.5f);
    }
}

TEST_F(ScrollRectTest, ScrollbarFollowsAndMovesTheContent) {
    GameObject& barObject = image("Bar", *ui, {0, -150}, {400, 20});
    Scrollbar& bar = barObject.addComponent<Scrollbar>();
    GameObject& handle = rect("Handle", barObject, {0, 0}, {0, 0});
    bar.setHandleRect(handle.rectTransform());
    scroll->setHorizontalScrollbar(&bar);
    scroll->setInertia(false);
    frames(1);
    EXPECT_FLOAT_EQ(bar.size(), 400.0f / 3000);

    bar.setValue(0.5f);
    EXPECT_FLOAT_EQ(x(), -1300);
    EXPECT_FLOAT_EQ(handle.rectTransform()->anchorMin().x, 0.5f * (1 - bar.size()));

    drag(centre(), centre() + Vec2{-260, 0});
    frames(1);
    EXPECT_FLOAT_EQ(bar.value(), 1560.0f / 2600);

    // Dragging the bar itself: 100 pixels of its free travel move the value that share.
    const float before = bar.value();
    const Vec2 barCentre = screenOf(barObject);
    drag(barCentre, barCentre + Vec2{100, 0});
    EXPECT_NEAR(bar.value(), before + 100 / (400 * (1 - bar.size())), 1e-4f);
    EXPECT_NEAR(x(), -bar.value() * 2600, 0.05f);

    // A disabled scroll view does not follow its bar; enabled again, the bar shows the
    // content's place.
    const float place = x();
    scroll->setEnabled(false);
    bar.setValue(0);
    frames(1);
    EXPECT_FLOAT_EQ(x(), place);
    scroll->setEnabled(true);
    EXPECT_NEAR(bar.value(), -place / 2600, 1e-5f);
}

TEST_F(ScrollRectTest, VerticalValueRunsFromTopToBottom) {
    scroll->setHorizontal(false);
    scroll->setVertical(true);
    content->setAnchors({0.5f, 1}, {0.5f, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({400, 1000});
    content->setAnchoredPosition({0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);

    // A horizontal drag does not move a vertical view.
    scroll->setInertia(false);
    drag(centre(), centre() + Vec2{-100, -100});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

}  // namespace
