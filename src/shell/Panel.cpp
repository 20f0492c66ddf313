/*
 * Ties a panel's visibility to the Canvas on its object and its reachability to an entry in
 * PanelManager's table. OnCreated finds the canvas and starts a timer; when that fires, the panel
 * registers under its run-time class and its listed buttons gain the click sound. PanelManager can
 * then call Show, Hide, OnReturn and OnBack, until OnDestroyed removes the entry.
 */
#include "shell/Panel.h"

#include <typeinfo>

#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI {

namespace {

// The click sound of every listed button of every panel.
void PlayButtonClick() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(SoundType::ButtonClick);
}

}  // namespace

void Panel::visitFields(platform::FieldVisitor& v) {
    v("uiButtons", uiButtons);
    v("isBackAllowed", isBackAllowed);
}

void Panel::OnCreated() {
    Behaviour::OnCreated();
    panelRoot = gameObject().getComponent<platform::Canvas>();
    if (!panelRoot) platform::Log::Warning(toString() + " has no Canvas on its object; it cannot be shown or hidden");
    Invoke("RegisterSelf", 0.1f, [this] { RegisterSelf(); });
}

void Panel::Show() {
    if (platform::Canvas* root = panelRoot.get()) root->setDrawn(true);
}

void Panel::OnReturn(PanelClass panelType) {
    (void)panelType;
    // A virtual call, so a subclass that overrides only Show() is also reached through OnReturn
    // and Show(panelData).
    Show();
}

void Panel::Show(const IPanelData* panelData) {
    (void)panelData;
    Show();
}

void Panel::Hide() {
    if (platform::Canvas* root = panelRoot.get()) root->setDrawn(false);
}

void Panel::OnBack() {}

void Panel::OnDestroyed() {
    Behaviour::OnDestroyed();
    DeregisterSelf();
}

void Panel::RegisterSelf() {
    // typeid(*this) gives the subclass, so each screen class gets its own key; a later panel of
    // the same class replaces the entry.
    PanelManager::RegisterPanel(PanelClass(typeid(*this)), *this);
    for (const platform::Ref<platform::Button>& button : uiButtons)
        if (platform::Button* b = button.get()) b->onClick().Add(&PlayButtonClick);
}

void Panel::DeregisterSelf() { PanelManager::UnregisterPanel(PanelClass(typeid(*this))); }

void Panel::ClosePanel() { PanelManager::PrevPanel(false, false); }

bool Panel::IsShown() const {
    const platform::Canvas* root = panelRoot.get();
    return root && root->drawn();
}

}  // namespace Nomvale::UI
