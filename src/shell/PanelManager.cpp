/*
 * Runs screen navigation with two structures: panelTable maps a panel class to its panel, and
 * panelStack records the order of opening, with the current class at the back. The static
 * operations find the manager through instance, change the stack and call the panels' virtual
 * operations. From [A], showing B gives [A, B]; stepping back hides B, calls A's OnReturn with B
 * and leaves [A]. The stack holds classes, so an entry can outlive its panel, and LivePanel is
 * asked before a panel is used.
 */
#include "shell/PanelManager.h"

#include "platform/core/Log.h"
#include "shell/ManagerFactory.h"

namespace Nomvale::UI {

platform::Ref<PanelManager> PanelManager::instance;

namespace {

PanelManager* Instance(std::string_view operation) {
    PanelManager* m = PanelManager::instance.get();
    if (!m) platform::Log::Warning("PanelManager." + std::string(operation) + ": there is no panel manager");
    return m;
}

void ShowWith(Panel& panel, const IPanelData* panelData) {
    if (panelData) {
        panel.Show(panelData);
    } else {
        panel.Show();
    }
}

}  // namespace

void PanelManager::OnCreated() {
    Behaviour::OnCreated();
    instance = this;
    deviceBackManager = Utils::ManagerFactory::Get<DeviceBackManager>();
    // If no dispatcher is found at this point, nothing is registered and OnDestroyed has nothing
    // to undo.
    if (DeviceBackManager* back = deviceBackManager.get()) back->RegisterHandler(*this, 0);
}

void PanelManager::OnDestroyed() {
    Behaviour::OnDestroyed();
    if (DeviceBackManager* back = deviceBackManager.get()) back->UnregisterHandler(0);
}

bool PanelManager::OnDeviceBack() {
    PrevPanel(false, false);
    // Reports the press as handled even when the top panel refused or the stack was empty, so
    // listeners at higher numbers are not asked.
    return true;
}

Panel* PanelManager::LivePanel(PanelClass panelType) {
    const auto it = panelTable.find(panelType);
    if (it == panelTable.end()) return nullptr;
    if (Panel* p = it->second.get()) return p;
    panelTable.erase(it);
    return nullptr;
}

void PanelManager::DropTop(std::string_view operation) {
    // Copied because the erase below needs the class after pop_back. The stack must not be empty
    // here.
    const PanelClass top = panelStack.back();
    platform::Log::Warning(std::string(operation) + ": dropping " + std::string(top.name()) +
                           " from the panel stack, its panel is gone");
    panelStack.pop_back();
    panelTable.erase(top);
}

void PanelManager::RegisterPanel(PanelClass panelType, Panel& panel) {
    PanelManager* m = Instance("RegisterPanel");
    if (!m) return;
    m->panelTable.insert_or_assign(panelType, platform::Ref<Panel>(&panel));
}

void PanelManager::UnregisterPanel(PanelClass panelType) {
    if (PanelManager* m = instance.get()) m->panelTable.erase(panelType);
}

void PanelManager::ShowPanel(PanelClass panelType, bool hidePreviousPanel, const IPanelData* panelData) {
    PanelManager* m = Instance("ShowPanel");
    if (!m || !m->Registered(panelType)) return;
    if (!m->panelStack.empty()) {
        const PanelClass top = m->panelStack.back();
        Panel* topPanel = m->LivePanel(top);
        if (top == panelType) {
            if (topPanel) {
                ShowWith(*topPanel, panelData);
                return;
            }
            m->DropTop("ShowPanel");
            return;
        }
        if (topPanel) {
            if (hidePreviousPanel) topPanel->Hide();
        } else {
            m->DropTop("ShowPanel");
        }
    }
    Panel* panel = m->LivePanel(panelType);
    if (!panel) return;
    // Pushed before showing, so GetTopPanel already names this class while its Show runs.
    m->panelStack.push_back(panelType);
    ShowWith(*panel, panelData);
}

void PanelManager::PrevPanel(bool skipOnBack, bool forceBack) {
    PanelManager* m = Instance("PrevPanel");
    if (!m || m->panelStack.empty()) return;
    const PanelClass closing = m->panelStack.back();
    if (Panel* top = m->LivePanel(closing)) {
        if (!skipOnBack) top->OnBack();
        // The refusal comes after OnBack, so a panel that may not close is still told of the
        // attempt.
        if (!top->isBackAllowed && !forceBack) return;
        top->Hide();
        if (!m->panelStack.empty()) m->panelStack.pop_back();
    } else {
        m->DropTop("PrevPanel");
    }
    while (!m->panelStack.empty()) {
        if (Panel* next = m->LivePanel(m->panelStack.back())) {
            next->OnReturn(closing);
            return;
        }
        m->DropTop("PrevPanel");
    }
}

void PanelManager::HIdeAllPanels() {
    PanelManager* m = Instance("HIdeAllPanels");
    if (!m) return;
    while (!m->panelStack.empty()) {
        // PrevPanel calls OnReturn on the panel it uncovers, so lower panels are shown before
        // being hidden in turn. A refusal leaves the size unchanged, and without the comparison
        // the loop would not end.
        const std::size_t before = m->panelStack.size();
        PrevPanel(false, false);
        if (m->panelStack.size() >= before) return;  // the top panel refused going back
    }
}

void PanelManager::HidePanel(PanelClass panelType, bool popIfTop) {
    PanelManager* m = Instance("HidePanel");
    if (!m || !m->Registered(panelType) || m->panelStack.empty()) return;
    if (Panel* panel = m->LivePanel(panelType)) panel->Hide();
    // Only the entry is removed; unlike in PrevPanel, the panel below gets no OnReturn.
    if (popIfTop && !m->panelStack.empty() && m->panelStack.back() == panelType) m->panelStack.pop_back();
}

void PanelManager::ReplacePanel(PanelClass panelType, const IPanelData* panelData) {
    PanelManager* m = Instance("ReplacePanel");
    if (!m || !m->Registered(panelType)) return;
    if (!m->panelStack.empty()) {
        const PanelClass replaced = m->panelStack.back();
        if (replaced == panelType) {
            if (Panel* panel = m->LivePanel(panelType)) {
                ShowWith(*panel, panelData);
            } else {
                m->DropTop("ReplacePanel");
            }
            return;
        }
        // Replacing the top of [A, B] with C gives [A, C]. B is hidden without OnBack or a look at
        // isBackAllowed, and A gets no OnReturn.
        m->panelStack.pop_back();
        if (Panel* old = m->LivePanel(replaced)) old->Hide();
    }
    Panel* panel = m->LivePanel(panelType);
    if (!panel) return;
    ShowWith(*panel, panelData);
    m->panelStack.push_back(panelType);
}

void PanelManager::PopPanelsTill(PanelClass panelType, bool callHide) {
    PanelManager* m = Instance("PopPanelsTill");
    if (!m || !m->Registered(panelType) || m->panelStack.size() <= 1) return;
    // The bottom entry always stays: [A, B, C] popped till B gives [A, B], and till a class not on
    // the stack gives [A]. The new top is not shown here.
    while (m->panelStack.size() > 1 && m->panelStack.back() != panelType) {
        const PanelClass popped = m->panelStack.back();
        m->panelStack.pop_back();
        Panel* panel = m->LivePanel(popped);
        if (panel && callHide) panel->Hide();
    }
}

Panel* PanelManager::GetPanel(PanelClass panelType) {
    PanelManager* m = instance.get();
    if (!m) return nullptr;
    const auto it = m->panelTable.find(panelType);
    // An entry whose panel is gone also gives nullptr; unlike LivePanel, this leaves it in the
    // table.
    return it == m->panelTable.end() ? nullptr : it->second.get();
}

std::optional<PanelClass> PanelManager::GetTopPanel() {
    PanelManager* m = instance.get();
    if (!m || m->panelStack.empty()) return std::nullopt;
    return m->panelStack.back();
}

void PanelManager::Refresh() {
    if (PanelManager* m = instance.get()) {
        // Hides nothing: drawn panels stay drawn, and each must register again before ShowPanel
        // can find it.
        m->panelTable.clear();
        m->panelStack.clear();
    }
}

}  // namespace Nomvale::UI
