#pragma once
// The navigation of the game: a registry mapping each panel class to its one live panel,
// and a stack of panel classes recording the history (the top is the current screen; a
// class may occur several times). Screens navigate only through the class-level
// operations below, which act on the single instance:
//
//   PanelManager::ShowPanel<SettingScreen>(true);   // push and show, hiding the previous
//   PanelManager::PrevPanel(false, false);          // one step back
//
// Panels register themselves 0.1 s after they are created (Panel.h); operations on a class
// that is not registered do nothing. Showing and hiding only switch a panel's drawing.
//
// The device back key reaches PrevPanel(false, false) through the DeviceBackManager, with
// which the manager registers at priority 0 from its creation hook (the dispatcher must be
// created first) and unregisters when destroyed.
//
// Destroyed panels: the registry holds handles, so a destroyed panel tests absent. A stack
// entry whose panel was destroyed (or whose class was unregistered) is dropped with a
// warning wherever an operation meets it, instead of failing the operation.
//
// Lifecycle: `instance` is set when the manager is created and keeps its handle; once the
// manager is destroyed it tests absent and the class-level operations do nothing (with a
// warning). Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Behaviour.h"
#include "shell/DeviceBackManager.h"
#include "shell/IDeviceBackListener.h"
#include "shell/IPanelData.h"
#include "shell/Panel.h"

namespace Nomvale::UI {

class PanelManager : public platform::Behaviour, public IDeviceBackListener {
public:
    std::unordered_map<PanelClass, platform::Ref<Panel>> panelTable;
    std::vector<PanelClass> panelStack;  // back() is the top
    platform::Ref<DeviceBackManager> deviceBackManager;
    static platform::Ref<PanelManager> instance;

    void OnCreated() override;
    void OnDestroyed() override;
    // The back key: one step back; always handled.
    bool OnDeviceBack() override;

    static void RegisterPanel(PanelClass panelType, Panel& panel);
    static void UnregisterPanel(PanelClass panelType);

    // Shows T on top of the stack. T already on top: shown again, nothing else changes.
    // Otherwise the previous top is hidden when hidePreviousPanel is true (stays drawn
    // underneath when false), then T is pushed and shown (pushed first, so T's Show already
    // sees itself on top). T is pushed even when it occurs deeper in the stack.
    template <class T>
    static void ShowPanel(bool hidePreviousPanel = true, const IPanelData* panelData = nullptr) {
        ShowPanel(PanelClass::Of<T>(), hidePreviousPanel, panelData);
    }
    // Hides T's panel (only when the stack is not empty); pops it when popIfTop and T is
    // the top. The panel below gets no OnReturn.
    template <class T>
    static void HidePanel(bool popIfTop) {
        HidePanel(PanelClass::Of<T>(), popIfTop);
    }
    // Replaces the top entry by T: the old top is popped and hidden, T is shown, then
    // pushed. T already on top stays there and is shown again.
    template <class T>
    static void ReplacePanel(const IPanelData* panelData = nullptr) {
        ReplacePanel(PanelClass::Of<T>(), panelData);
    }
    // Pops entries above T (hiding their panels when callHide); never pops the bottom
    // entry, so with T absent all but the bottom entry go. T is neither shown nor told.
    template <class T>
    static void PopPanelsTill(bool callHide) {
        PopPanelsTill(PanelClass::Of<T>(), callHide);
    }
    // The registered panel of class T, or nullptr (also when it was destroyed).
    template <class T>
    static T* GetPanel() {
        return dynamic_cast<T*>(GetPanel(PanelClass::Of<T>()));
    }

    // One step back: the top panel is told OnBack (unless skipOnBack); if it allows going
    // back (or forceBack) it is hidden and popped, and the new top gets OnReturn with the
    // closed class. A refusing top stays shown and on the stack.
    static void PrevPanel(bool skipOnBack, bool forceBack);
    // Steps back until the stack is empty, or until the top panel refuses going back.
    static void HIdeAllPanels();
    static std::optional<PanelClass> GetTopPanel();
    // Forgets the registry and the stack; panels are neither hidden nor told.
    static void Refresh();

    // The same operations by run-time class, for code that holds a type identifier.
    static void ShowPanel(PanelClass panelType, bool hidePreviousPanel, const IPanelData* panelData);
    static void HidePanel(PanelClass panelType, bool popIfTop);
    static void ReplacePanel(PanelClass panelType, const IPanelData* panelData);
    static void PopPanelsTill(PanelClass panelType, bool callHide);
    static Panel* GetPanel(PanelClass panelType);

private:
    // The live panel of a registered class, or nullptr; a destroyed panel's entry is removed.
    Panel* LivePanel(PanelClass panelType);
    bool Registered(PanelClass panelType) const { return panelTable.contains(panelType); }
    // Pops the top entry, whose panel is gone, and forgets its class.
    void DropTop(std::string_view operation);
};

}  // namespace Nomvale::UI
