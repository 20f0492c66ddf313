/*
 * Turns its object on each Update by adding RotaitonAngle.z, a fixed step per call, to the local
 * rotation.
 */
#include "story/Rotation.h"

#include "platform/FieldVisitor.h"
#include "platform/Transform.h"

namespace Nomvale::UI::Story {

void Rotation::visitFields(platform::FieldVisitor& v) { v("RotaitonAngle", RotaitonAngle); }

void Rotation::Update() { transform().setLocalRotation(transform().localRotation() + RotaitonAngle.z); }

}  // namespace Nomvale::UI::Story
