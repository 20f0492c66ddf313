#pragma once
// A polyline in the world: positionCount points joined by a line of `width` world units
// in one colour. Points are in world space (useWorldSpace, the default) or in the
// object's local space.

#include <vector>

#include "platform/render/WorldRenderer.h"

namespace platform {

class LineRenderer : public WorldRenderer {
public:
    void visitFields(FieldVisitor& v) override;

    int positionCount() const { return int(positions_.size()); }
    // Grows (new points at the origin) or shrinks the point list.
    void setPositionCount(int count);
    Vec3 getPosition(int index) const;
    void setPosition(int index, Vec3 position);
    void setPositions(const std::vector<Vec3>& positions) { positions_ = positions; }
    const std::vector<Vec3>& positions() const { return positions_; }

    float width() const { return width_; }
    void setWidth(float w) { width_ = w; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool on) { useWorldSpace_ = on; }

    Rect worldBounds() const override;
    void draw(Painter& painter) const override;

private:
    std::vector<Vec3> positions_;
    float width_ = 0.1f;
    Color color_{1, 1, 1, 1};
    bool loop_ = false;
    bool useWorldSpace_ = true;
    mutable std::vector<Vec2> scratch_;
};

}  // namespace platform
