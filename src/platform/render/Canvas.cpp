/*
 * Passes a canvas's stored fields to a visitor and answers nesting questions by walking up the
 * parent objects anew on each call.
 */
#include "platform/render/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Canvas::visitFields(FieldVisitor& v) {
    v("drawn", drawn_);
    v("sortingOrder", sortingOrder_);
    v("overrideSorting", overrideSorting_);
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on past the first canvas it meets: a later hit replaces the earlier one, so
    // the outermost wins.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>()) root = c;
    return *root;
}

bool Canvas::drawnInHierarchy() const {
    if (!gameObject().activeInHierarchy()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>(); c && !c->drawn()) return false;
    return true;
}

}  // namespace platform
