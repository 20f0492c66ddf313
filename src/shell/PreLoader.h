#pragma once
// The loading overlay: a spinner with an optional message over every screen, on a drawing
// surface of its own (the Canvas on its object, not drawn while hidden). Not a panel:
// screens find it with ManagerFactory::Get<PreLoader>() and call Show / Hide.
//
// Hidden: isON false, not drawn. Shown: isON true, drawn, the spinner turning at −50° per
// second of game time (through TickTimer::OnUpdateTick), and an auto-hide pending 30 s
// (game time) after the last Show. Showing it while shown only re-arms the auto-hide;
// the message stays as it was.
//
// Editor fields: "loader" (the spinner's transform), "loadingText" (label under the
// spinner; may be absent), "isON".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

namespace Nomvale::Utils {

class PreLoader : public platform::Behaviour {
public:
    static constexpr float kAutoHideSeconds = 30;
    static constexpr float kSpinDegreesPerSecond = -50;

    platform::Ref<platform::Transform> loader;
    platform::Ref<platform::Label> loadingText;
    platform::Ref<platform::Canvas> canvas;
    bool isON = false;

    void visitFields(platform::FieldVisitor& v) override;

    // An empty message hides the message line.
    void Show(std::string_view message = {});
    void Hide();

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Spin();
};

}  // namespace Nomvale::Utils
