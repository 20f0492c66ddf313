#pragma once
// A headless engine with input, the back-key dispatcher and the panel manager created in
// that order (as the game scene creates them), and test panels A..D that write their
// navigation calls into the journal.

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InstallInput.h"
#include "platform/render/Canvas.h"
#include "shell/DeviceBackManager.h"
#include "shell/Panel.h"
#include "shell/PanelManager.h"

namespace nvtest {

using Nomvale::UI::PanelClass;

// The letter of a test panel class, '?' for any other class.
inline char LetterOf(PanelClass panelClass);

template <char Letter>
class TestPanel : public Nomvale::UI::Panel {
public:
    std::vector<std::string>* log = nullptr;

    void Show() override {
        Panel::Show();
        note("Show");
    }
    void Hide() override {
        Panel::Hide();
        note("Hide");
    }
    void OnBack() override {
        Panel::OnBack();
        note("OnBack");
    }
    void OnReturn(PanelClass closed) override {
        note(std::string("OnReturn(") + LetterOf(closed) + ")");
        Panel::OnReturn(closed);
    }

private:
    void note(const std::string& what) {
        if (log) log->push_back(std::string(1, Letter) + "." + what);
    }
};
// Panels are plain classes (the navigation names a class by its qualified name).
class PanelA final : public TestPanel<'A'> {};
class PanelB final : public TestPanel<'B'> {};
class PanelC final : public TestPanel<'C'> {};
class PanelD final : public TestPanel<'D'> {};

inline char LetterOf(PanelClass t) {
    if (t == PanelClass::Of<PanelA>()) return 'A';
    if (t == PanelClass::Of<PanelB>()) return 'B';
    if (t == PanelClass::Of<PanelC>()) return 'C';
    if (t == PanelClass::Of<PanelD>()) return 'D';
    return '?';
}

class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::installInput(*engine, platform::PlatformConfig{});
        input = engine->system<platform::Input>();
        back = &scene().createObject("DeviceBack").addComponent<Nomvale::UI::DeviceBackManager>();
        manager = &scene().createObject("Panels").addComponent<Nomvale::UI::PanelManager>();
    }

    // A hidden panel on an object of its own with a canvas; registered after Register().
    template <class P>
    P& AddPanel() {
        platform::GameObject& o = scene().createObject(std::string(platform::ShortTypeName<P>()));
        o.addComponent<platform::Canvas>().setDrawn(false);
        P& panel = o.addComponent<P>();
        if constexpr (requires { panel.log; }) panel.log = &journal;
        return panel;
    }
    // Lets the panels' delayed registration (0.1 s after creation) run.
    void Register() { frames(7); }

    // The stack, bottom first, as letters ("AB").
    std::string Stack() const {
        std::string s;
        for (const PanelClass& t : manager->panelStack) s += LetterOf(t);
        return s;
    }
    // The journal since the last call.
    std::vector<std::string> Calls() { return std::exchange(journal, {}); }

    platform::Input* input = nullptr;
    Nomvale::UI::DeviceBackManager* back = nullptr;
    Nomvale::UI::PanelManager* manager = nullptr;
};

}  // namespace nvtest
