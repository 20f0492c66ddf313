#pragma once
// Deep copies of game objects (instantiating templates): every object, component and
// declared field is copied; references that point inside the original point to the
// matching object of the copy, others keep their target. The copy is attached to the
// parent but not yet activated (the Scene does that).

namespace platform {

class GameObject;

class ObjectCloner {
public:
    static GameObject& clone(const GameObject& original, GameObject& parent);
};

}  // namespace platform
