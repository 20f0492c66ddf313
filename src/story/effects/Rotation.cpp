/*
 * Adds RotaitonAngle.z to the object's local rotation at each Update: a step per frame, not per
 * second.
 */
#include "story/effects/Rotation.h"

#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace Nomvale::UI::Story {

void Rotation::visitFields(platform::FieldVisitor& v) { v("RotaitonAngle", RotaitonAngle); }

void Rotation::Update() { transform().setLocalRotation(transform().localRotation() + RotaitonAngle.z); }

}  // namespace Nomvale::UI::Story
