#pragma once
// Fits the world to the device: every frame it sets the main camera's orthographic size
// (half the view height, world units) from the screen's aspect ratio, for artwork made at
// horizontalResolution × verticleResolution pixels (default 1920 × 1080):
//   aspect < 2:  5.4 + |aspect - reference aspect| × 5.4   (16:9 gives 5.4, 4:3 gives 7.8)
//   aspect ≥ 2:  horizontalResolution / aspect / 200 × 1.5 (exactly 2:1 gives 7.2)
// Without a main camera it does nothing. One sits on the game scene's managers.
//
// Editor fields: "horizontalResolution", "verticleResolution" (pixels).

#include "platform/scene/Behaviour.h"

class CameraManager : public platform::Behaviour {
public:
    float horizontalResolution = 1920;
    float verticleResolution = 1080;

    void visitFields(platform::FieldVisitor& v) override;

    // The orthographic size for a screen of that aspect ratio (width / height).
    float OrthographicSizeFor(float aspect) const;

    void Update() override;
};
