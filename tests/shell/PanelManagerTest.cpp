// The panel stack: what each navigation operation shows, hides, pushes and pops, and how
// the stack recovers from panels that were destroyed while on it.

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "shell/ShellFixture.h"

namespace nvtest {
namespace {

using Nomvale::UI::PanelManager;
using Calls_ = std::vector<std::string>;

// At 60 frames per second, five frames are 0.083 seconds, just short of the tenth, and two more
// make 0.117, just past it. Showing a class before then is silently ignored.
TEST_F(ShellTest, PanelsRegisterATenthOfASecondAfterCreation) {
    PanelA& a = AddPanel<PanelA>();
    frames(5);
    PanelManager::ShowPanel<PanelA>(true);
    EXPECT_EQ(Stack(), "") << "not registered yet: nothing happens";
    EXPECT_FALSE(a.IsShown());
    frames(2);
    EXPECT_EQ(PanelManager::GetPanel<PanelA>(), &a);
    PanelManager::ShowPanel<PanelA>(true);
    EXPECT_EQ(Stack(), "A");
    EXPECT_TRUE(a.IsShown());
}

TEST_F(ShellTest, ShowPanelPushesOnTopAndHidesOrKeepsThePrevious) {
    PanelA& a = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    PanelC& c = AddPanel<PanelC>();
    // Panels must be registered before the first navigation call, or ShowPanel would do nothing.
    Register();

    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    // Reading the calls also clears them, so each check sees only what happened since the last
    // one. The previous panel is hidden before the new one is shown.
    EXPECT_EQ(Calls(), (Calls_{"A.Show", "A.Hide", "B.Show"}));
    EXPECT_FALSE(a.IsShown());
    EXPECT_TRUE(b.IsShown());

    // The top again: shown again, nothing hidden, the stack unchanged.
    PanelManager::ShowPanel<PanelB>(true);
    EXPECT_EQ(Calls(), (Calls_{"B.Show"}));
    EXPECT_EQ(Stack(), "AB");

    // Without hiding, the previous panel stays drawn underneath.
    PanelManager::ShowPanel<PanelC>(false);
    EXPECT_EQ(Calls(), (Calls_{"C.Show"}));
    EXPECT_TRUE(b.IsShown());
    EXPECT_TRUE(c.IsShown());

    // A class deeper in the stack is pushed again.
    PanelManager::ShowPanel<PanelA>(true);
    EXPECT_EQ(Stack(), "ABCA");
    EXPECT_EQ(PanelManager::GetTopPanel(), PanelClass::Of<PanelA>());
}

TEST_F(ShellTest, ShowRunsWithTheShownPanelAlreadyOnTop) {
    // Closing itself works only if the entry is pushed before Show runs. Were it the other way
    // round, ClosePanel would find A on top and D would be pushed afterwards.
    struct SelfClosing : TestPanel<'D'> {
        void Show() override {
            TestPanel<'D'>::Show();
            ClosePanel();
        }
    };
    AddPanel<PanelA>();
    AddPanel<SelfClosing>();
    Register();
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<SelfClosing>(true);
    EXPECT_EQ(Stack(), "A") << "the panel closed itself from its own Show";
    // A was hidden when D opened, so being visible again proves that the close went through the
    // normal return.
    EXPECT_TRUE(PanelManager::GetPanel<PanelA>()->IsShown());
}

TEST_F(ShellTest, PrevPanelClosesTheTopAndReturnsToTheOneBelow) {
    PanelA& a = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    Register();
    PanelManager::PrevPanel(false, false);  // empty stack: nothing
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    // Throws away the calls made while building the stack; the same bare call does so in the tests
    // below.
    Calls();

    PanelManager::PrevPanel(false, false);
    // The order is fixed: the closing panel is told and hidden first, then the one below learns
    // which class it is returning from, before it is shown.
    EXPECT_EQ(Calls(), (Calls_{"B.OnBack", "B.Hide", "A.OnReturn(B)", "A.Show"}));
    EXPECT_EQ(Stack(), "A");
    EXPECT_TRUE(a.IsShown());
    EXPECT_FALSE(b.IsShown());

    // The last entry: hidden, the stack empty, nobody to return to.
    PanelManager::PrevPanel(true, false);
    // The first argument was true, so OnBack is left out.
    EXPECT_EQ(Calls(), (Calls_{"A.Hide"}));
    EXPECT_EQ(Stack(), "");
    EXPECT_EQ(PanelManager::GetTopPanel(), std::nullopt);
}

TEST_F(ShellTest, APanelThatRefusesGoingBackStaysUnlessForced) {
    PanelA& home = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    // A panel refuses through this flag, which is read on each attempt, so it can be changed at
    // any time.
    b.isBackAllowed = false;
    Register();
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    Calls();

    PanelManager::PrevPanel(false, false);
    // The panel is told about the attempt even though it then refuses, so OnBack does not mean
    // that the panel will close.
    EXPECT_EQ(Calls(), (Calls_{"B.OnBack"}));
    EXPECT_EQ(Stack(), "AB");
    EXPECT_TRUE(b.IsShown());
    PanelManager::PrevPanel(true, false);
    EXPECT_EQ(Calls(), Calls_{}) << "skipOnBack: not even told";

    // The second argument overrides the refusal; all else runs as in an ordinary step back.
    PanelManager::PrevPanel(false, true);
    EXPECT_EQ(Calls(), (Calls_{"B.OnBack", "B.Hide", "A.OnReturn(B)", "A.Show"}));
    EXPECT_EQ(Stack(), "A");
    EXPECT_TRUE(home.IsShown());
}

TEST_F(ShellTest, HideAllPanelsStepsBackUntilEmptyOrRefused) {
    PanelA& home = AddPanel<PanelA>();
    AddPanel<PanelB>();
    AddPanel<PanelC>();
    Register();
    // Home sits at the bottom, so C and B can be closed before the refusal ends the loop.
    home.isBackAllowed = false;
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    PanelManager::ShowPanel<PanelC>(true);
    Calls();
    PanelManager::HIdeAllPanels();
    // Each step is a full step back, so B is briefly shown and told of its return before it is
    // closed in turn. Panels must cope with a Show followed at once by a Hide.
    EXPECT_EQ(Calls(), (Calls_{"C.OnBack", "C.Hide", "B.OnReturn(C)", "B.Show", "B.OnBack", "B.Hide", "A.OnReturn(B)",
                               "A.Show", "A.OnBack"}));
    EXPECT_EQ(Stack(), "A") << "stops at the panel that refuses going back";
    EXPECT_TRUE(home.IsShown());

    // With the refusal lifted, the same call goes on through the last entry and empties the stack.
    home.isBackAllowed = true;
    PanelManager::ShowPanel<PanelB>(true);
    PanelManager::HIdeAllPanels();
    EXPECT_EQ(Stack(), "");
    EXPECT_FALSE(home.IsShown());
}

TEST_F(ShellTest, HidePanelPopsOnlyTheTop) {
    PanelA& a = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    Register();
    PanelManager::ShowPanel<PanelA>(false);
    // The argument asks for a pop, but B is not on top, so A's entry stays.
    PanelManager::HidePanel<PanelB>(true);  // registered, never shown: hidden anyway
    EXPECT_EQ(Stack(), "A");
    PanelManager::ShowPanel<PanelB>(false);
    Calls();

    // A lies under B: it is hidden, yet its entry remains, since removing it would break the order
    // of the stack.
    PanelManager::HidePanel<PanelA>(true);
    EXPECT_EQ(Calls(), (Calls_{"A.Hide"}));
    EXPECT_EQ(Stack(), "AB") << "A is not the top: nothing popped";

    PanelManager::HidePanel<PanelB>(false);
    EXPECT_EQ(Stack(), "AB") << "kept as the current entry while hidden";
    EXPECT_FALSE(b.IsShown());
    // Hides the already hidden panel again, hence two B.Hide calls, and this time removes its
    // entry.
    PanelManager::HidePanel<PanelB>(true);
    EXPECT_EQ(Calls(), (Calls_{"B.Hide", "B.Hide"}));
    EXPECT_EQ(Stack(), "A");
    EXPECT_FALSE(a.IsShown()) << "no OnReturn for the panel below";
}

TEST_F(ShellTest, PopPanelsTillNeverPopsTheBottomEntry) {
    AddPanel<PanelA>();
    AddPanel<PanelB>();
    AddPanel<PanelC>();
    AddPanel<PanelD>();
    Register();
    // Each row gives the stack bottom first, the target, whether popped panels are hidden, and the
    // expected rest.
    struct Case {
        const char* stack;
        bool toD;  // pop till D (absent unless in the stack), else till B
        bool callHide;
        const char* after;
        Calls_ calls;
    };
    // In the second row A and C are popped from ABCA without a call, as hiding is off. In the
    // third, D is missing, so C and B go but A stays, being the bottom entry. In the last, the
    // target is already on top and nothing changes.
    const std::vector<Case> cases = {
        {"ABC", false, true, "AB", {"C.Hide"}},
        {"ABCA", false, false, "AB", {}},
        {"ABC", true, true, "A", {"C.Hide", "B.Hide"}},
        {"A", true, true, "A", {}},
        {"ABD", true, true, "ABD", {}},
    };
    for (const Case& c : cases) {
        // Writes the stack directly, so building a case shows no panel and leaves no calls behind.
        // The panels need not be visible: a popped one is told to hide either way.
        manager->panelStack.clear();
        for (const char* p = c.stack; *p; ++p) {
            switch (*p) {
                case 'A':
                    manager->panelStack.push_back(PanelClass::Of<PanelA>());
                    break;
                case 'B':
                    manager->panelStack.push_back(PanelClass::Of<PanelB>());
                    break;
                case 'C':
                    manager->panelStack.push_back(PanelClass::Of<PanelC>());
                    break;
                default:
                    manager->panelStack.push_back(PanelClass::Of<PanelD>());
                    break;
            }
        }
        // The target is a template argument, fixed when compiling, so the flag picks between two
        // calls.
        if (c.toD) {
            PanelManager::PopPanelsTill<PanelD>(c.callHide);
        } else {
            PanelManager::PopPanelsTill<PanelB>(c.callHide);
        }
        EXPECT_EQ(Stack(), c.after) << c.stack;
        EXPECT_EQ(Calls(), c.calls) << c.stack << ": the target is neither shown nor told";
    }
}

TEST_F(ShellTest, ReplacePanelSwapsTheTopWithoutReturning) {
    PanelA& a = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    PanelC& c = AddPanel<PanelC>();
    Register();
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    Calls();

    PanelManager::ReplacePanel<PanelC>();
    // Differs from a step back followed by a show: A, just below, gets neither OnReturn nor Show,
    // and stays hidden.
    EXPECT_EQ(Calls(), (Calls_{"B.Hide", "C.Show"}));
    EXPECT_EQ(Stack(), "AC");
    EXPECT_FALSE(a.IsShown());
    EXPECT_FALSE(b.IsShown());
    EXPECT_TRUE(c.IsShown());

    // Replacing the top by itself keeps it on the stack, shown.
    PanelManager::ReplacePanel<PanelC>();
    EXPECT_EQ(Calls(), (Calls_{"C.Show"}));
    EXPECT_EQ(Stack(), "AC");
}

// The table has one place per class. The later panel takes it over, and destroying either one
// clears it by class, so the class has no panel afterwards even though the second still exists.
TEST_F(ShellTest, ASecondPanelOfAClassReplacesTheFirstAndEitherDestroyedUnregisters) {
    PanelA& first = AddPanel<PanelA>();
    Register();
    PanelA& second = AddPanel<PanelA>();
    Register();
    EXPECT_EQ(PanelManager::GetPanel<PanelA>(), &second);
    scene().destroy(first.gameObject());
    frames(1);
    EXPECT_EQ(PanelManager::GetPanel<PanelA>(), nullptr);
    EXPECT_FALSE(manager->panelTable.contains(PanelClass::Of<PanelA>()));
}

TEST_F(ShellTest, DestroyedPanelsAreDroppedFromTheStack) {
    PanelA& a = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    PanelC& c = AddPanel<PanelC>();
    Register();

    // The top panel destroyed: showing another drops it and goes on.
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    // Destroying a panel leaves its class on the stack; the entry goes only when a later
    // navigation call meets it.
    scene().destroy(b.gameObject());
    frames(1);
    Calls();
    PanelManager::ShowPanel<PanelC>(true);
    EXPECT_EQ(Stack(), "AC");
    // A was hidden when B opened and B no longer exists, so there is nothing to hide; the stale
    // entry is dropped with a warning.
    EXPECT_EQ(Calls(), (Calls_{"C.Show"}));
    EXPECT_TRUE(platform::Log::Contains("its panel is gone", platform::LogLevel::Warning));

    // The shown class destroyed: nothing is pushed or shown.
    PanelManager::PrevPanel(false, false);  // back to A
    scene().destroy(c.gameObject());
    frames(1);
    Calls();
    // Without a registered panel the call stops before hiding the current one, so A stays visible
    // although hiding was requested.
    PanelManager::ShowPanel<PanelC>(true);
    EXPECT_EQ(Stack(), "A");
    EXPECT_EQ(Calls(), Calls_{});
    EXPECT_TRUE(a.IsShown());
}

TEST_F(ShellTest, GoingBackSkipsEntriesWhosePanelsAreGone) {
    PanelA& a = AddPanel<PanelA>();
    PanelB& b = AddPanel<PanelB>();
    PanelC& c = AddPanel<PanelC>();
    Register();
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    PanelManager::ShowPanel<PanelC>(true);
    scene().destroy(b.gameObject());
    frames(1);
    Calls();

    PanelManager::PrevPanel(false, false);
    // B's entry is skipped without any call, and A is told that it returns from C, the panel that
    // really closed.
    EXPECT_EQ(Calls(), (Calls_{"C.OnBack", "C.Hide", "A.OnReturn(C)", "A.Show"}));
    EXPECT_EQ(Stack(), "A");

    // A destroyed top: dropped, and the panel below is returned to.
    PanelManager::ShowPanel<PanelC>(true);
    scene().destroy(c.gameObject());
    frames(1);
    Calls();
    PanelManager::PrevPanel(false, false);
    EXPECT_EQ(Stack(), "A");
    // C's object is gone, so it gets no OnBack or Hide, but its entry still supplies the class
    // name passed to A.
    EXPECT_EQ(Calls(), (Calls_{"A.OnReturn(C)", "A.Show"}));
    EXPECT_TRUE(a.IsShown());
}

TEST_F(ShellTest, TheBackKeyGoesBackOneStepThroughThePanelManager) {
    AddPanel<PanelA>();
    AddPanel<PanelB>();
    Register();
    PanelManager::ShowPanel<PanelA>(true);
    PanelManager::ShowPanel<PanelB>(true);
    Calls();
    // The press takes the same path as PrevPanel with both arguments false: B is asked, may
    // refuse, and A is returned to. One press closes one panel.
    input->injectBack();
    frames(1);
    EXPECT_EQ(Stack(), "A");
    EXPECT_EQ(Calls(), (Calls_{"B.OnBack", "B.Hide", "A.OnReturn(B)", "A.Show"}));
}

}  // namespace
}  // namespace nvtest
