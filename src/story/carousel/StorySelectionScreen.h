#pragma once
// The story carousel screen: a row of story cards (CardsForTable, driven by swipe) and
// a home button. A story press raises onStorySelected when the title starts to be
// spoken; the screen then turns its full-screen blocker on, so nothing else can be
// pressed until the story opens. Each Show turns the blocker off and requests the menu
// music. Back navigation is allowed.
//
// Lifecycle: a panel for the whole run (Panel.h); it listens to onStorySelected from
// creation until it is destroyed.
// Editor fields: those of Panel, "homeButton", "blocker" (an Image covering the screen).

#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI {

class StorySelectionScreen : public Panel {
public:
    platform::Ref<platform::Button> homeButton;
    platform::Ref<platform::Image> blocker;
    static platform::Event<> onStorySelected;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnDestroyed() override;
    void Show() override;
    using Panel::Show;

    void OnStorySelected();
    void OnHomeButton();
};

}  // namespace Nomvale::UI
