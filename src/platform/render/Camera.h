#pragma once
// The world camera: an orthographic view centred on its object's position. The view is
// 2 × orthographicSize world units high and as wide as the screen's aspect ratio makes
// it; the game sizes orthographicSize from the aspect ratio. The main camera is the first
// active-and-enabled camera whose object is tagged "MainCamera", else the first active one.
// Screen points are in screen pixels (Screen.h), world points in world units.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    static Camera* main();

    // Half the view height, in world units.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight > 1e-4f ? halfHeight : 1e-4f; }
    // Colour the screen is cleared to before the world is drawn.
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }

    // Screen width / height.
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    // The world rectangle in view.
    Rect viewRect() const;

private:
    float orthographicSize_ = 5;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
};

}  // namespace platform
