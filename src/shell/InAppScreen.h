#pragma once
// The shop placeholder: none of its buttons does anything.
// No code shows this panel; it is kept in the scene for the navigation interface.
//
// Editor fields: those of Panel, "RemoveAdsButton", "BuyCoinsButton", "BackButton".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::InApp {

class InAppScreen : public Panel {
public:
    platform::Ref<platform::Button> RemoveAdsButton;
    platform::Ref<platform::Button> BuyCoinsButton;
    platform::Ref<platform::Button> BackButton;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnRemoveAdsButton();
    void OnBuyCoinsButton();
    void OnBackButton();
};

}  // namespace Nomvale::UI::InApp
