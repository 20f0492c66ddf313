/*
 * Derives the main camera's orthographic size from the current screen size on every Update, so a
 * resized window needs no event.
 */
#include "shell/CameraManager.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/serialize/FieldVisitor.h"

void CameraManager::visitFields(platform::FieldVisitor& v) {
    v("horizontalResolution", horizontalResolution);
    v("verticleResolution", verticleResolution);
}

float CameraManager::OrthographicSizeFor(float aspect) const {
    if (aspect < 2.0f) return 5.4f + std::abs(aspect - horizontalResolution / verticleResolution) * 5.4f;
    // From 2 up the size falls as the screen widens: with the default resolution, 2.4 gives 1920 /
    // 2.4 / 200 × 1.5 = 6.
    return horizontalResolution / aspect / 200.0f * 1.5f;
}

void CameraManager::Update() {
    platform::Camera* camera = platform::Camera::main();
    const int height = platform::Screen::height();
    // A zero height would be the divisor below.
    if (!camera || height <= 0) return;
    const float aspect = static_cast<float>(platform::Screen::width()) / static_cast<float>(height);
    camera->setOrthographicSize(OrthographicSizeFor(aspect));
}
