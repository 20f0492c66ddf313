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

// The letter of a test panel class, '?' for any other class.
inline char LetterOf(std::type_index panelClass);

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
    void OnReturn(std::type_index closed) override {
        note(std::string("OnReturn(") + LetterOf(closed) + ")");
        Panel::OnReturn(closed);
    }

private:
    void note(const std::string& what) {
        if (log) log->push_back(std::string(1, Letter) + "." + what);
    }
};
// Classes of their own, so that their type names (and scene names) are "PanelA" to "PanelD".
class PanelA final : public TestPanel<'A'> {};
class PanelB final : public TestPanel<'B'> {};
class PanelC final : public TestPanel<'C'> {};
class PanelD final : public TestPanel<'D'> {};

inline char LetterOf(std::type_index t) {
    if (t == typeid(PanelA)) return 'A';
    if (t == typeid(PanelB)) return 'B';
    if (t == typeid(PanelC)) return 'C';
    if (t == typeid(PanelD)) return 'D';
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
        panel.log = &journal;
        return panel;
    }
    // Lets the panels' delayed registration (0.1 s after creation) run.
    void Register() { frames(7); }

    // The stack, bottom first, as letters ("AB").
    std::string Stack() const {
        std::string s;
        for (const std::type_index& t : manager->panelStack) s += LetterOf(t);
        return s;
    }
    // The journal since the last call.
    std::vector<std::string> Calls() { return std::exchange(journal, {}); }

    platform::Input* input = nullptr;
    Nomvale::UI::DeviceBackManager* back = nullptr;
    Nomvale::UI::PanelManager* manager = nullptr;
};

}  // namespace nvtest
