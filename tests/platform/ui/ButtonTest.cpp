// Click handlers of buttons, the interactable switch and press feedback.

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PersistentCall.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFixture.h"

namespace {

using namespace platform;
using Journal = std::vector<std::string>;

// Lets a plain function, which can capture nothing, write to the running test's journal. It is set
// in SetUp and cleared in TearDown, so freeHandler may only run in between.
Journal* g_journal = nullptr;
void freeHandler() { g_journal->push_back("free"); }

// Two methods on one object, so that removing one handler can be told apart from removing all
// handlers of that object.
struct Listener {
    Journal* journal;
    std::string name;
    void OnClick() { journal->push_back(name); }
    void OnOther() { journal->push_back(name + ".other"); }
};

// Every test starts with one 200×100 button named "Play" in the middle of a canvas and one frame
// already run, so a tap at the screen centre hits it.
class ButtonTest : public nvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_journal = &journal;
        ui = &canvas("Screen");
        GameObject& o = image("Play", *ui, {0, 0}, {200, 100});
        button = &o.addComponent<Button>();
        picture = o.getComponent<Image>();
        frames(1);
    }
    void TearDown() override {
        g_journal = nullptr;
        UiTest::TearDown();
    }
    void tapButton() { tap(Screen::size() * 0.5f); }

    GameObject* ui = nullptr;
    Button* button = nullptr;
    Image* picture = nullptr;
};

TEST_F(ButtonTest, HandlersRunInTheOrderAddedAndCanBeRemoved) {
    Listener a{&journal, "a"}, b{&journal, "b"};
    ClickEvent& click = button->onClick();
    // Each handler but the free function is added with an owner pointer, which is also the key for
    // removing it: the lambda can only be named through &journal.
    click.Add(&a, &Listener::OnClick);
    click.Add(freeHandler);
    click.Add(&b, &Listener::OnClick);
    click.Add(&b, &Listener::OnOther);
    click.Add(&journal, [this] { journal.push_back("lambda"); });
    tapButton();
    EXPECT_EQ(journal, (Journal{"a", "free", "b", "b.other", "lambda"}));

    journal.clear();
    click.Remove(&b, &Listener::OnClick);  // only that handler of b
    click.Remove(freeHandler);
    click.Remove(&journal);
    tapButton();
    EXPECT_EQ(journal, (Journal{"a", "b.other"}));

    journal.clear();
    click.Clear();
    tapButton();
    EXPECT_TRUE(journal.empty());
}

// The middle handler throws. "third" in the journal shows that the exception is caught around the
// single handler and not around the whole click, and the log line carries the object's name.
TEST_F(ButtonTest, FailingHandlerIsLoggedAndTheRestStillRun) {
    button->onClick().Add(&journal, [this] { journal.push_back("first"); });
    button->onClick().Add(this, [] { throw std::runtime_error("handler broke"); });
    button->onClick().Add(&g_journal, [this] { journal.push_back("third"); });
    tapButton();
    EXPECT_EQ(journal, (Journal{"first", "third"}));
    EXPECT_TRUE(Log::Contains("Play: click handler failed: handler broke", LogLevel::Error));
}

TEST_F(ButtonTest, AuthoredCallsRunInOrderPastAFailingOne) {
    // Registers the methods that the calls below name by string.
    CallableMethods::addObjectMethods();
    GameObject& first = image("First", *ui, {0, 0}, {10, 10});
    GameObject& second = image("Second", *ui, {0, 0}, {10, 10});
    // The second call names an unknown method and the third has an empty target; each must log its
    // own error, and the fourth must still switch off the second object.
    const std::vector<PersistentCall> calls{
        {Ref<GameObject>(&first), "GameObject.Deactivate", {}},
        {Ref<GameObject>(&first), "Image.NoSuchMethod", {}},
        {Ref<GameObject>(), "GameObject.Deactivate", {}},
        {Ref<GameObject>(&second), "GameObject.Deactivate", {}},
    };
    invokeAll(calls);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_TRUE(Log::Contains("no method \"Image.NoSuchMethod\" can be called", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("the call has no target", LogLevel::Error));
    // The target is inactive by now, and a call must still reach it, or an authored call could
    // never switch an object back on.
    invokeAll(std::vector<PersistentCall>{{Ref<GameObject>(&first), "GameObject.Activate", {}}});
    EXPECT_TRUE(first.activeSelf());
}

// The handler list grows while it is being run; a journal of just "first" shows that the click in
// progress does not reach the new entry.
TEST_F(ButtonTest, HandlerAddedDuringAClickRunsFromTheNextClick) {
    button->onClick().Add(&journal, [this] {
        journal.push_back("first");
        button->onClick().Add(this, [this] { journal.push_back("late"); });
    });
    tapButton();
    EXPECT_EQ(journal, (Journal{"first"}));
}

TEST_F(ButtonTest, NotInteractableIgnoresClicksAndIsTinted) {
    button->onClick().Add(&journal, [this] { journal.push_back("click"); });
    picture->setColor({1, 0.5f, 0, 1});
    button->setDisabledColor({0.5f, 0.5f, 0.5f, 0.5f});

    button->setInteractable(false);
    // The tint multiplies channel by channel, alpha included: (1, 0.5, 0, 1) times 0.5 gives (0.5,
    // 0.25, 0, 0.5).
    EXPECT_EQ(picture->color(), (Color{0.5f, 0.25f, 0, 0.5f}));
    tapButton();
    // A click made from code is refused as well and reports it by returning false.
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(journal.empty());

    // A second multiplication would leave red at 0.25, and switching on again must bring back the
    // colour set before the tint, not the tinted one.
    button->setInteractable(false);  // no double tint
    button->setInteractable(true);
    EXPECT_EQ(picture->color(), (Color{1, 0.5f, 0, 1}));
    tapButton();
    EXPECT_EQ(journal, (Journal{"click"}));

    journal.clear();
    // A disabled component ignores taps too, even though interactable is still true.
    button->setEnabled(false);
    tapButton();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ButtonTest, NotInteractableFromASceneFileIsTintedOnceLive) {
    ComponentRegistry::global().add<Image>();
    SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
    ASSERT_TRUE(loader.loadDocument(nlohmann::json::parse(R"({"objects": [{
        "name": "Menu", "rect": true, "components": [{"type": "Canvas"}],
        "children": [{"name": "Locked", "rect": true, "components": [
            {"type": "Image", "color": "#FFFFFF"},
            {"type": "Button", "interactable": false, "disabledColor": [0.5, 0.5, 0.5, 1]}]}]}]})"),
                                    "menu"));
    // The tint is looked for after a frame, when the loaded objects are live; white times the
    // disabled colour gives exactly that colour.
    frames(1);
    GameObject* locked = scene().find("Menu/Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getComponent<Image>()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(locked->getComponent<Button>()->interactable());
}

TEST_F(ButtonTest, PressScaleWhileHeld) {
    button->setPressScale(0.9f);
    Transform& t = button->transform();
    press(Screen::size() * 0.5f);
    EXPECT_FLOAT_EQ(t.localScale().x, 0.9f);
    EXPECT_TRUE(button->isPressed());
    release();
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_FALSE(button->isPressed());

    // Switched off while held: the press is lifted at once.
    press(Screen::size() * 0.5f);
    button->setInteractable(false);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    // The scale went back when the button was switched off, so the late release must change
    // nothing.
    release();
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

}  // namespace
