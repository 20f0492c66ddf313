/*
 * Keeps a node of the scene tree: its name, its components, and its place among its siblings.
 * Parents own their children, so moving a node means moving its unique_ptr between child lists.
 * Changes to activity, parent or components are made first and then reported to the scene.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace platform {

// The transform is made first, so it is always components_[0]; transform_ is a plain pointer to
// it.
GameObject::GameObject(Scene& scene, std::string name, bool rect) : scene_(&scene), name_(std::move(name)) {
    std::unique_ptr<Transform> t = rect ? Component::make<RectTransform>() : Component::make<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Marks everything dead while the components still exist, before the members are destroyed.
GameObject::~GameObject() {
    markDead();
    for (auto& c : components_) c->markDead();
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->onActiveChanged(*this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Walks one name at a time from this object. Empty parts are skipped, so "/a//b" finds the same as
// "a/b", and an empty path gives the object itself.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) at = at->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final position, after removal: in A B C D, moving A to 2 first leaves B C D,
// then gives B C A D. Out-of-range values are clamped to the ends.
void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == index) return;
    auto self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(self));
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = &scene_->root();
    // Refusing the object itself and its descendants keeps the tree free of cycles.
    if (newParent == parent_ || newParent == this || newParent->isDescendantOf(*this)) return;
    // Read before relinking, because world values depend on the parent chain.
    const Vec3 worldPos = transform_->position();
    const float worldRot = transform_->rotation();
    const Vec3 worldScale = transform_->lossyScale();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& s = parent_->children_;
        auto it = std::find_if(s.begin(), s.end(), [this](const auto& p) { return p.get() == this; });
        // Ownership is taken out of the slot first; erasing a slot that still held it would
        // destroy this object.
        self = std::move(*it);
        s.erase(it);
    }
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));

    if (worldPositionStays) {
        // A world scale of 2 under a parent scaled by 4 needs a local scale of 0.5. On an axis
        // where the parent's scale is 0 the division is skipped and the world value is used.
        const Vec3 ps = newParent->transform().lossyScale();
        transform_->setPosition(worldPos);
        transform_->setRotation(worldRot);
        transform_->setLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    // The new parent may differ in activity, so the scene is told once the links and transform are
    // settled.
    scene_->onActiveChanged(*this);
}

// The topmost object, having no parent, is left out: B under A under the root gives "A/B", and the
// root gives "".
std::string GameObject::path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o && o->parent_; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

// Matches the exact class name, so asking for a base class does not find a derived one.
Component* GameObject::componentByType(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName && !c->destroyed_) return c.get();
    return nullptr;
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    // The owner is set before the scene hears of the component, since the component reaches its
    // object and engine through it.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->onComponentAttached(ref);
}

}  // namespace platform
