#pragma once
// The splash that runs at launch. Just before its first frame it shows itself, outside
// the panel manager (the stack stays empty); every Show starts the loading routine: the
// SplashAnimation on the same object starts its fades, and after 6.5 s of game time the
// splash hides itself and pushes the home screen, which becomes the first stack entry.
// Shown again later (ShowPanel<SplashScreen>, from the lobby) it is pushed, runs the same
// routine and then pushes home above it.
//
// Editor fields: those of Panel, and three references the launch flow does not use:
// "onSplashDone" (authored calls), "loadingBar" (image), "flameParent" (its children are
// flame images).

#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Image.h"
#include "platform/scene/PersistentCall.h"
#include "platform/scene/Transform.h"
#include "platform/schedule/Routine.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Splash {

class SplashScreen : public Panel {
public:
    enum class MethodName { methodinSplash = 0 };
    static constexpr float kSplashSeconds = 6.5f;

    void visitFields(platform::FieldVisitor& v) override;

    void Start() override;
    void Show() override;
    using Panel::Show;

private:
    platform::Routine Loading();

    std::vector<platform::PersistentCall> onSplashDone;
    platform::Ref<platform::Image> loadingBar;
    platform::Ref<platform::Transform> flameParent;
};

}  // namespace Nomvale::UI::Splash
