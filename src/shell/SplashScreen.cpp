/*
 * Plays the splash as a routine that every Show starts: fades, a fixed wait, then the hand-over to
 * home.
 */
#include "shell/SplashScreen.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"
#include "shell/Screens.h"
#include "shell/SplashAnimation.h"

namespace Nomvale::UI::Splash {

void SplashScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("onSplashDone", onSplashDone);
    v("loadingBar", loadingBar);
    v("flameParent", flameParent);
}

void SplashScreen::Start() { Show(); }

void SplashScreen::Show() {
    Panel::Show();
    StartRoutine(Loading());
}

platform::Routine SplashScreen::Loading() {
    if (SplashAnimation* animation = gameObject().getComponent<SplashAnimation>()) animation->AnimateSplashScreen();
    co_await platform::WaitForSeconds(kSplashSeconds);
    // Hides itself directly because at launch the splash is not on the stack, so ShowPanel finds
    // no previous top to hide.
    Hide();
    PanelManager::ShowPanel<Home::HomeScreen>(true);
}

}  // namespace Nomvale::UI::Splash
