/*
 * Binds the screen's one serialized button and, when the panel is created, wires its click to a
 * step back through PanelManager; an unassigned button is skipped.
 */
#include "settings/FeedbackScreen.h"

#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"

namespace Nomvale::UI::Feedback {

void FeedbackScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("BackButton", BackButton);
}

void FeedbackScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = BackButton.get()) b->onClick().Add(this, &FeedbackScreen::OnBackButton);
}

void FeedbackScreen::OnBackButton() { PanelManager::PrevPanel(false, false); }

}  // namespace Nomvale::UI::Feedback
