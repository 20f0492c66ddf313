/*
 * Switches a canvas on and off while a spinner turns on it. Show and Hide change the flag, the
 * drawing and the Spin subscription together, so isON also tells whether Spin is subscribed. A
 * named delayed call to Hide closes an overlay that is left open.
 */
#include "shell/PreLoader.h"

#include <string>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/TickTimer.h"

namespace Nomvale::Utils {

namespace {
constexpr const char* kAutoHide = "Hide";
}  // namespace

void PreLoader::visitFields(platform::FieldVisitor& v) {
    v("loader", loader);
    v("loadingText", loadingText);
    v("isON", isON);
}

void PreLoader::OnCreated() {
    Behaviour::OnCreated();
    canvas = gameObject().getComponent<platform::Canvas>();
    if (platform::Canvas* surface = canvas.get()) surface->setDrawn(false);
    isON = false;  // hidden, whatever the scene file says
}

void PreLoader::OnDestroyed() {
    Behaviour::OnDestroyed();
    // The event is class-level and outlives this object, so a handler left behind would be raised
    // on a destroyed overlay.
    if (isON) TickTimer::OnUpdateTick.Remove(this, &PreLoader::Spin);
}

void PreLoader::Show(std::string_view message) {
    if (isON) {
        // Without this the earlier call would still fire: shown at 0 s and again at 20 s, the
        // overlay has to hide at 50 s, not at 30 s.
        CancelInvoke(kAutoHide);
    } else {
        if (platform::Label* text = loadingText.get()) {
            text->gameObject().setActive(!message.empty());
            if (!message.empty()) text->setText(std::string(message));
        }
        isON = true;
        if (platform::Canvas* surface = canvas.get()) surface->setDrawn(true);
        TickTimer::OnUpdateTick.Add(this, &PreLoader::Spin);
    }
    Invoke(kAutoHide, kAutoHideSeconds, [this] { Hide(); });
}

void PreLoader::Hide() {
    if (!isON) return;
    CancelInvoke(kAutoHide);
    isON = false;
    if (platform::Canvas* surface = canvas.get()) surface->setDrawn(false);
    TickTimer::OnUpdateTick.Remove(this, &PreLoader::Spin);
}

void PreLoader::Spin() {
    platform::Transform* spinner = loader.get();
    if (!spinner) return;
    spinner->setLocalRotation(spinner->localRotation() + kSpinDegreesPerSecond * engine().time().deltaTime());
}

}  // namespace Nomvale::Utils
