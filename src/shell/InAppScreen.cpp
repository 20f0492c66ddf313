/*
 * Subscribes three buttons to empty handlers at creation, so a press has no effect here beyond the
 * click sound that Panel adds to buttons listed in uiButtons.
 */
#include "shell/InAppScreen.h"

#include "platform/serialize/FieldVisitor.h"

namespace Nomvale::UI::InApp {

void InAppScreen::visitFields(platform::FieldVisitor& v) {
    // Without the base call, uiButtons and isBackAllowed would not be visited.
    Panel::visitFields(v);
    v("RemoveAdsButton", RemoveAdsButton);
    v("BuyCoinsButton", BuyCoinsButton);
    v("BackButton", BackButton);
}

void InAppScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = RemoveAdsButton.get()) b->onClick().Add(this, &InAppScreen::OnRemoveAdsButton);
    if (platform::Button* b = BuyCoinsButton.get()) b->onClick().Add(this, &InAppScreen::OnBuyCoinsButton);
    if (platform::Button* b = BackButton.get()) b->onClick().Add(this, &InAppScreen::OnBackButton);
}

void InAppScreen::OnRemoveAdsButton() {}
void InAppScreen::OnBuyCoinsButton() {}
void InAppScreen::OnBackButton() {}

}  // namespace Nomvale::UI::InApp
