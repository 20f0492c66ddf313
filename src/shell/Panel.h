#pragma once
// Base of every screen of the game. A panel lives in the scene from launch to exit and is
// shown or hidden in place by switching the drawing surface (platform::Canvas) on its own
// object on and off; a surface that is off takes no input either, while the panel's
// object stays active, so its routines and per-frame work go on while hidden.
//
// Lifecycle: OnCreated stores the canvas in panelRoot and registers the panel with the
// PanelManager 0.1 s (scaled game time) later; OnDestroyed unregisters its class (the
// class stays on the navigation stack if it is there). Subclasses that override OnCreated
// or OnDestroyed call the base first. Navigation goes through the PanelManager's
// class-level operations; the panel's virtual operations are what those operations call.
//
// A subclass that overrides Show() hides the Show(panelData) overload by C++ name lookup;
// it adds `using Panel::Show;` if its own code calls that overload.
//
// Editor fields: "uiButtons" (buttons that play the standard click sound, may be empty),
// "isBackAllowed" (whether going back may close this panel; true unless the editor or the
// subclass's constructor clears it).

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"
#include "shell/IPanelData.h"

namespace Nomvale::UI {

// A panel class as the navigation knows it; PanelClass::Of<T>() also for a class that is
// only declared, so a screen can lead to one of a folder it does not include.
using PanelClass = platform::TypeId;

class Panel : public platform::Behaviour {
public:
    // Named operations of panels for editor-bound actions; none yet.
    enum class MethodName {};

    bool isBackAllowed = true;

    void visitFields(platform::FieldVisitor& v) override;

    // Virtual operations, in the order the navigation code relies on.
    void OnCreated() override;
    virtual void Show();
    // Called on the panel that is the top of the stack again after the panel of class
    // `panelType` was closed above it: shows this panel again.
    virtual void OnReturn(PanelClass panelType);
    virtual void Show(const IPanelData* panelData);
    virtual void Hide();
    // A go-back step is being applied to this panel while it is the top; does nothing.
    virtual void OnBack();
    void OnDestroyed() override;

    void RegisterSelf();
    void DeregisterSelf();
    // One step back in the navigation history.
    void ClosePanel();

    // Whether the panel's surface is drawn (for tests and the automation driver).
    bool IsShown() const;

protected:
    platform::Ref<platform::Canvas> panelRoot;

private:
    std::vector<platform::Ref<platform::Button>> uiButtons;
};

}  // namespace Nomvale::UI
