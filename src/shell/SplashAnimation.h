#pragma once
// The fades of the splash screen, on the splash screen's object. AnimateSplashScreen()
// starts three fades at once and returns: the legal-notice line, the licensor's line and
// the licensor's logo each fade in from transparent over 2 s and out again over 0.5 s
// (default easing, scaled game time), so they are gone at 2.5 s; when the logo has faded
// in (at 2 s) the animated game logo's object is activated and plays its own animation.
//
// Editor fields: "logoImage" (the animated logo, a skeletal character on the canvas),
// "copyRightTextImg" (the legal-notice line: a picture or a label, faded through its
// colour), "corvaneLogoImg" (the licensor's logo), "lincensedByImg" (the line naming the
// licensor), "clip" (not played).

#include <functional>
#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/render/Graphic.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/scene/Behaviour.h"
#include "platform/skeletal/SkeletonGraphic.h"

namespace Nomvale::UI::Splash {

class SplashAnimation : public platform::Behaviour {
public:
    static constexpr float kFadeInSeconds = 2.0f;
    static constexpr float kFadeOutSeconds = 0.5f;

    platform::Ref<platform::SkeletonGraphic> logoImage;
    platform::Ref<platform::Graphic> copyRightTextImg;
    platform::Ref<platform::Image> corvaneLogoImg;
    platform::Ref<platform::Label> lincensedByImg;
    const platform::AudioClip* clip = nullptr;

    void visitFields(platform::FieldVisitor& v) override;

    void AnimateSplashScreen();

private:
    // Alpha 0 → 1 over the fade-in, then → 0 over the fade-out; `faded` runs when the
    // fade-in completes.
    void Fade(platform::Graphic& graphic, std::function<void()> faded);
    void ShowLogo();
};

}  // namespace Nomvale::UI::Splash
