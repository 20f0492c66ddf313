/*
 * Hands over from the terms to home after a short delay covered by the loading overlay. The
 * overlay is looked up afresh at each use, and when it is absent a warning is logged and
 * navigation still goes ahead.
 */
#include "shell/TnDScreen.h"

#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/ManagerFactory.h"
#include "shell/PanelManager.h"
#include "shell/PreLoader.h"
#include "shell/Screens.h"

namespace Nomvale::UI::TermsAndCondition {

namespace {

Utils::PreLoader* Overlay() {
    Utils::PreLoader* overlay = Utils::ManagerFactory::Get<Utils::PreLoader>();
    if (!overlay) platform::Log::Warning("TnDScreen: the scene has no loading overlay (PreLoader)");
    return overlay;
}

}  // namespace

void TnDScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("acceptButton", acceptButton);
}

void TnDScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* accept = acceptButton.get()) accept->onClick().Add(this, &TnDScreen::OnAcceptButton);
}

void TnDScreen::OnAcceptButton() {
    if (Utils::PreLoader* overlay = Overlay()) overlay->Show("");
    // Not cancelled by a second press: every press hands over once.
    Invoke("OnLoaded", kLoadingSeconds, [this] { OnLoaded(); });
}

void TnDScreen::OnLoaded() {
    // Home is shown while the overlay is still up, so the change of screen happens beneath it. If
    // an earlier press has already put home on top, it is shown again and not pushed twice.
    PanelManager::ShowPanel<Home::HomeScreen>(true);
    if (Utils::PreLoader* overlay = Overlay()) overlay->Hide();
}

}  // namespace Nomvale::UI::TermsAndCondition
