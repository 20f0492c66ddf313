#pragma once
// The feedback page of the parents' area: a static page (its text is editor content)
// with a back button that returns to the screen below.
//
// Editor fields: those of Panel, "BackButton".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Feedback {

class FeedbackScreen : public Panel {
public:
    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;

private:
    void OnBackButton();

    platform::Ref<platform::Button> BackButton;
};

}  // namespace Nomvale::UI::Feedback
