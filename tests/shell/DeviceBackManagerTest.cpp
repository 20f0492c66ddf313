// Back-key dispatch by priority, and the manager registry.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "shell/ManagerFactory.h"
#include "shell/ShellFixture.h"

namespace nvtest {
namespace {

using Nomvale::UI::DeviceBackManager;
using Nomvale::UI::PanelManager;
using Nomvale::Utils::ManagerFactory;

// A listener that is not a scene object.
struct Listener : Nomvale::UI::IDeviceBackListener {
    // The parameters share the members' names: each initializer reads the parameter and sets the
    // member. The log is held by reference, so it must outlive the listener.
    Listener(std::vector<std::string>& log, std::string name, bool handles)
        : log(log), name(std::move(name)), handles(handles) {}
    // Logs before answering, so the journal lists who was asked, whether or not they handled the
    // press.
    bool OnDeviceBack() override {
        log.push_back(name);
        return handles;
    }
    std::vector<std::string>& log;
    std::string name;
    bool handles;
};

// A back-key dispatcher of its own, without the panel manager.
class BackKeyTest : public EngineTest {
protected:
    // The base set-up runs first because the lines below use its engine and scene. The engine owns
    // the input system it is given, so the stored pointers are plain views.
    void SetUp() override {
        EngineTest::SetUp();
        input = &engine->addSystem(std::make_unique<platform::Input>(platform::PlatformConfig{}));
        back = &scene().createObject("DeviceBack").addComponent<DeviceBackManager>();
    }
    // Runs one frame after the injection, so the journal can be read as soon as this returns.
    void PressBack() {
        input->injectBack();
        frames(1);
    }
    platform::Input* input = nullptr;
    DeviceBackManager* back = nullptr;
};

// Registration order (5, 0, -3) differs from the expected order, so the result can come only from
// sorting by number, negatives included.
TEST_F(BackKeyTest, LowerPrioritiesAreAskedFirstUntilOneHandlesThePress) {
    Listener late(journal, "5", true);
    Listener early(journal, "0", false);
    Listener first(journal, "-3", false);
    back->RegisterHandler(late, 5);
    back->RegisterHandler(early, 0);
    back->RegisterHandler(first, -3);
    PressBack();
    EXPECT_EQ(journal, (std::vector<std::string>{"-3", "0", "5"}));

    journal.clear();
    // The answer is read at each press, so changing the flag after registration is enough.
    early.handles = true;
    PressBack();
    EXPECT_EQ(journal, (std::vector<std::string>{"-3", "0"})) << "5 is not asked once 0 handled it";

    journal.clear();
    // Handlers are removed by priority, not by listener, and in any order.
    back->UnregisterHandler(0);
    back->UnregisterHandler(-3);
    back->UnregisterHandler(5);
    PressBack();
    EXPECT_TRUE(journal.empty());
}

TEST_F(BackKeyTest, HoldingTheKeyDispatchesOnce) {
    Listener l(journal, "0", true);
    back->RegisterHandler(l, 0);
    // The key stays down for five frames, yet only the change to pressed counts, so the journal
    // holds one entry.
    input->injectKey("escape", true);
    frames(5);
    input->injectKey("escape", false);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"0"}));
}

TEST_F(BackKeyTest, ATakenPriorityIsRefusedAndTheFirstListenerStays) {
    Listener first(journal, "first", true);
    Listener second(journal, "second", true);
    back->RegisterHandler(first, 0);
    // A try block rather than EXPECT_THROW, because the message is checked too. The log names the
    // holder by its interface here, as it is no scene object; a component is named by object and
    // class, as in "Panels (PanelManager)".
    try {
        back->RegisterHandler(second, 0);
        FAIL() << "registering at a taken priority must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Priority already assigned");
    }
    EXPECT_TRUE(
        platform::Log::Contains("0 has already been assigned to IDeviceBackListener", platform::LogLevel::Error));
    PressBack();
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));

    // Freeing an unused priority logs an error but does not throw.
    back->UnregisterHandler(7);
    EXPECT_TRUE(platform::Log::Contains("7 is not assigned any listener", platform::LogLevel::Error));
}

TEST_F(BackKeyTest, APanelManagerRegistersAtPriorityZeroAndLeavesWhenDestroyed) {
    auto& panels = scene().createObject("Panels").addComponent<PanelManager>();
    EXPECT_EQ(panels.deviceBackManager.get(), back);
    Listener other(journal, "other", true);
    EXPECT_THROW(back->RegisterHandler(other, 0), std::runtime_error);
    EXPECT_TRUE(platform::Log::Contains("0 has already been assigned to Panels (PanelManager)"));

    // The panel manager always handles the press, so priority 1 is never asked.
    back->RegisterHandler(other, 1);
    PressBack();
    EXPECT_TRUE(journal.empty());

    // Priority 0 is released by the destruction, which needs the frame; were it still held, the
    // next registration would throw.
    scene().destroy(panels.gameObject());
    frames(1);
    back->RegisterHandler(other, 0);  // free again
    // The listener now sits at both 0 and 1, but handling the press at 0 stops the dispatch, hence
    // a single entry.
    PressBack();
    EXPECT_EQ(journal, (std::vector<std::string>{"other"}));
}

// The dispatcher is looked up when the panel manager is created. From the destruction on, the
// fixture's pointer to it dangles and must not be used.
TEST_F(BackKeyTest, APanelManagerCreatedBeforeTheDispatcherHasNoneToRegisterWith) {
    scene().destroy(back->gameObject());
    frames(1);
    auto& panels = scene().createObject("Panels").addComponent<PanelManager>();
    EXPECT_FALSE(panels.deviceBackManager);
}

TEST_F(BackKeyTest, ManagerFactoryCachesTheFirstActiveManagerUntilItIsDestroyed) {
    EXPECT_EQ(ManagerFactory::Get<PanelManager>(), nullptr);
    auto& later = scene().createObject("Later").addComponent<PanelManager>();
    EXPECT_EQ(ManagerFactory::Get<PanelManager>(), &later) << "a miss is not cached";

    // A newer manager earlier in the scene is not searched for while the cached one lives.
    platform::GameObject& earlier = scene().createObject("Earlier");
    earlier.setSiblingIndex(0);
    // The first panel manager holds priority 0, and creating a second one would throw unless it
    // were freed.
    back->UnregisterHandler(0);
    auto& newer = earlier.addComponent<PanelManager>();
    EXPECT_EQ(ManagerFactory::Get<PanelManager>(), &later);

    // Destroying the cached manager forces a new search, which now finds the other one.
    scene().destroy(later.gameObject());
    frames(1);
    EXPECT_EQ(ManagerFactory::Get<PanelManager>(), &newer);
    EXPECT_EQ(ManagerFactory::Get<DeviceBackManager>(), back);
}

}  // namespace
}  // namespace nvtest
