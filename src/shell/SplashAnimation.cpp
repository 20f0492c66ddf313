/*
 * Fades three graphics in and out by chaining two colour tweens on each. The fade-in's completion
 * starts the fade-out and then runs an optional callback, which the licensor's logo uses to switch
 * on the animated logo. Graphics that are not set are skipped, so without the licensor's logo the
 * animated one stays hidden.
 */
#include "shell/SplashAnimation.h"

#include <functional>
#include <utility>

#include "platform/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

namespace Nomvale::UI::Splash {

namespace {

platform::Color WithAlpha(platform::Color c, float alpha) {
    c.a = alpha;
    return c;
}

// The target colour is taken once, at the call, so only alpha differs between start and end.
platform::Tween FadeTo(platform::Graphic& graphic, float alpha, float seconds) {
    platform::Graphic* g = &graphic;
    return platform::Engine::current().tweens().To<platform::Color>(
        graphic, [g] { return g->color(); }, [g](platform::Color c) { g->setColor(c); },
        WithAlpha(graphic.color(), alpha), seconds);
}

}  // namespace

void SplashAnimation::visitFields(platform::FieldVisitor& v) {
    v("logoImage", logoImage);
    v("copyRightTextImg", copyRightTextImg);
    v("corvaneLogoImg", corvaneLogoImg);
    v("lincensedByImg", lincensedByImg);
    v("clip", clip);
}

void SplashAnimation::AnimateSplashScreen() {
    // A second run (the lobby's home button) starts with the animated logo hidden again.
    if (platform::SkeletonGraphic* logo = logoImage.get()) logo->gameObject().setActive(false);
    if (platform::Graphic* line = copyRightTextImg.get()) Fade(*line, {});
    if (platform::Label* line = lincensedByImg.get()) Fade(*line, {});
    // The callback holds a handle to this component and tests it, since the component may be
    // destroyed during the 2 s fade-in.
    if (platform::Image* logo = corvaneLogoImg.get())
        Fade(*logo, [self = platform::Ref<SplashAnimation>(this)] {
            if (SplashAnimation* s = self.get()) s->ShowLogo();
        });
}

void SplashAnimation::Fade(platform::Graphic& graphic, std::function<void()> faded) {
    graphic.setColor(WithAlpha(graphic.color(), 0));
    const platform::Ref<platform::Graphic> target(&graphic);
    FadeTo(graphic, 1, kFadeInSeconds).OnComplete([target, faded = std::move(faded)] {
        platform::Graphic* g = target.get();
        if (!g) return;
        // Pins alpha at exactly 1 before the second tween takes its colours from the graphic.
        g->setColor(WithAlpha(g->color(), 1));
        FadeTo(*g, 0, kFadeOutSeconds);
        // Runs as the fade-out begins, not after it, so the two logos overlap for half a second.
        if (faded) faded();
    });
}

void SplashAnimation::ShowLogo() {
    if (platform::SkeletonGraphic* logo = logoImage.get()) logo->gameObject().setActive(true);
}

}  // namespace Nomvale::UI::Splash
