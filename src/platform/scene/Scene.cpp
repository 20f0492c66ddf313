/*
 * Owns the object tree and drives the life of its components: created, enabled, started, updated,
 * disabled, destroyed. Changes to the tree or to active flags lead to onActiveChanged, which
 * recomputes activeInHierarchy for a subtree and then runs the hooks. Enabled components that take
 * frame calls sit in updateList_, each knowing its own slot, and wait in startQueue_ until Start
 * has run. Hooks may change the scene while a pass is running, so the passes use weak references,
 * index loops and empty slots instead of erasing. Nothing is activated before awaken() or while
 * suspended_ is above zero.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ObjectCloner.h"

namespace platform {

Scene::Scene(Engine& engine)
    : engine_(engine), root_(new GameObject(*this, "", false)), templates_(new GameObject(*this, "templates", false)) {
    // awaken() switches on root_ only, so objects under templates_ have an inactive parent and
    // their hooks stay silent.
    templates_->activeSelf_ = false;
    updateList_.reserve(1024);
    startQueue_.reserve(256);
    destroyQueue_.reserve(64);
}

Scene::~Scene() { clear(); }

void Scene::clear() {
    // Children first, so parents see their children go before them.
    while (!root_->children_.empty()) destroyNow(*root_->children_.back());
    while (!templates_->children_.empty()) destroyNow(*templates_->children_.back());
    // Cleared only after the objects are gone: disable() still writes to updateList_ by slot, and
    // OnDestroyed may queue more work.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    startQueue_.clear();
    updateList_.clear();
    updateHoles_ = 0;
}

GameObject& Scene::createObject(std::string name, GameObject* parent, bool rect) {
    if (!parent) parent = root_.get();
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name), rect));
    GameObject& ref = *o;
    ref.parent_ = parent;
    parent->children_.push_back(std::move(o));
    // Must follow the linking above, since the active state is worked out from parent_.
    onActiveChanged(ref);
    return ref;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    if (!parent) parent = root_.get();
    GameObject& copy = ObjectCloner::clone(original, *parent);
    onActiveChanged(copy);
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent, Vec3 position, float rotation) {
    if (!parent) parent = root_.get();
    GameObject& copy = ObjectCloner::clone(original, *parent);
    // Placed before activation, so OnCreated and OnEnabled already see the final position and
    // rotation.
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    onActiveChanged(copy);
    return copy;
}

GameObject* Scene::findTemplate(std::string_view name) const { return templates_->findChild(name); }

GameObject* Scene::find(std::string_view path) const { return root_->find(path); }

// Visits parents before children, in sibling order, leaving out root_ itself and the templates.
// Children are read after the visit, so ones added by it are visited too. The stack holds plain
// pointers: visit may call destroy(), which is deferred, but must not delete objects at once.
void Scene::walk(const std::function<void(GameObject&)>& visit) const {
    std::vector<GameObject*> stack;
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        visit(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

void Scene::awaken() {
    if (awake_) return;
    // Set first, because onActiveChanged and the component callbacks return early until then;
    // objects made earlier get their hooks from this call.
    awake_ = true;
    root_->activeInHierarchy_ = true;
    scratch_.clear();
    std::vector<GameObject*> changed;
    for (auto& child : root_->children_)
        if (child->activeSelf_) collectChanged(*child, true, changed);
    for (GameObject* o : changed) o->activeInHierarchy_ = true;
    bringToLife(changed);
}

template <class T>
std::vector<T> Scene::takeList(std::vector<std::vector<T>>& pool) {
    // The list leaves the pool while in use, so a hook that triggers another activation gets a
    // different one. giveList() clears it but keeps its capacity, which saves allocations.
    if (pool.empty()) return {};
    std::vector<T> list = std::move(pool.back());
    pool.pop_back();
    return list;
}

template <class T>
void Scene::giveList(std::vector<std::vector<T>>& pool, std::vector<T>&& list) {
    list.clear();
    pool.push_back(std::move(list));
}

void Scene::bringToLife(const std::vector<GameObject*>& objects) {
    // Every component is created before any is enabled; either step may deactivate
    // objects further on, which are then skipped.
    std::vector<Ref<GameObject>> refs = takeList(refLists_);
    // Weak references, because a hook may remove an object that is still ahead in the list. The
    // component loops go by index since a hook may attach more components.
    refs.assign(objects.begin(), objects.end());
    for (auto& r : refs)
        if (r && r->activeInHierarchy_)
            for (std::size_t i = 0; i < r->components_.size(); ++i) create(*r->components_[i]);
    for (auto& r : refs)
        if (r && r->activeInHierarchy_)
            for (std::size_t i = 0; i < r->components_.size(); ++i)
                if (r->components_[i]->enabled_) enable(*r->components_[i]);
    giveList(refLists_, std::move(refs));
}

// Lists parents before children and stops at a child that is switched off itself or already in the
// wanted state. If A holds B with activeSelf false and B holds C, switching A gives only A.
void Scene::collectChanged(GameObject& o, bool on, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& child : o.children_)
        if (child->activeSelf_ && child->activeInHierarchy_ != on) collectChanged(*child, on, out);
}

void Scene::resumeActivation(const std::vector<GameObject*>& roots) {
    // Suspensions nest: only the call that brings the count to zero activates, and it does so for
    // its own roots.
    if (suspended_ > 0) --suspended_;
    if (suspended_ > 0) return;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) onActiveChanged(*r);
}

void Scene::onActiveChanged(GameObject& object) {
    if (!awake_ || suspended_ > 0) return;
    GameObject* parent = object.parent_;
    // An object being destroyed counts as inactive, so it cannot be switched on again before the
    // flush.
    const bool shouldBe = object.activeSelf_ && parent && parent->activeInHierarchy_ && !object.destroying_;
    if (shouldBe == object.activeInHierarchy_) return;

    std::vector<GameObject*> changed = takeList(objectLists_);
    collectChanged(object, shouldBe, changed);
    // The flags of the whole subtree change before the first hook runs, so hooks see one
    // consistent state.
    for (GameObject* o : changed) o->activeInHierarchy_ = shouldBe;
    if (shouldBe) {
        bringToLife(changed);
    } else {
        std::vector<Ref<GameObject>> refs = takeList(refLists_);
        refs.assign(changed.begin(), changed.end());
        for (auto& r : refs) {
            if (!r) continue;
            for (std::size_t i = 0; i < r->components_.size(); ++i) {
                Component& c = *r->components_[i];
                disable(c);
                // Done for disabled behaviours too: disable() returns early for them, but their
                // routines must still stop when the object goes inactive.
                if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
            }
        }
        giveList(refLists_, std::move(refs));
    }
    giveList(objectLists_, std::move(changed));
}

void Scene::onComponentAttached(Component& c) {
    if (!awake_ || suspended_ > 0 || !c.owner_->activeInHierarchy_) return;
    create(c);
    // Tested again because OnCreated may have disabled the component or deactivated its object.
    if (c.enabled_ && c.owner_->activeInHierarchy_) enable(c);
}

void Scene::onComponentEnabledChanged(Component& c) {
    if (!awake_ || suspended_ > 0 || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_) {
        create(c);
        enable(c);
    } else {
        disable(c);
    }
}

// Keeps one failing hook from ending the pass for the others. Exceptions not derived from
// std::exception still pass through.
void Scene::callHook(Component& c, void (Component::*hook)(), const char* name) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string(name) + " of " + c.toString() + " failed: " + e.what());
    }
}

void Scene::create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the hook, so a nested call from OnCreated cannot run it twice.
    c.created_ = true;
    callHook(c, &Component::OnCreated, "OnCreated");
}

void Scene::enable(Component& c) {
    if (c.live_ || c.destroyed_ || !c.enabled_ || !c.owner_->activeInHierarchy_) return;
    c.live_ = true;
    if (c.receivesFrameCalls_) {
        c.updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (!c.started_) startQueue_.emplace_back(&c);
    // Called last, when slot and queue entry are in place, so OnEnabled may disable the component
    // again and disable() finds everything to undo.
    callHook(c, &Component::OnEnabled, "OnEnabled");
}

void Scene::disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.updateSlot_ >= 0) {
        // The slot is emptied, not erased, because runUpdate may be walking the list and other
        // components rely on their slot numbers.
        updateList_[c.updateSlot_] = nullptr;
        c.updateSlot_ = -1;
        ++updateHoles_;
    }
    callHook(c, &Component::OnDisabled, "OnDisabled");
}

// Closes the gaps in order and renumbers: [A, null, C] becomes [A, C], with C moving from slot 2
// to slot 1. Must not run inside an update loop, whose index and count would no longer match.
void Scene::compactUpdateList() {
    if (updateHoles_ == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < updateList_.size(); ++r) {
        if (Component* c = updateList_[r]) {
            c->updateSlot_ = static_cast<int>(w);
            updateList_[w++] = c;
        }
    }
    updateList_.resize(w);
    updateHoles_ = 0;
}

void Scene::runStarts() {
    // Start may enable further components; they join this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        // A component disabled and enabled again before its first Start is queued twice; started_
        // makes the second entry do nothing.
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        callHook(*c, &Component::Start, "Start");
    }
    // Keep components that were not live yet (disabled before their first frame).
    std::erase_if(startQueue_, [](const Ref<Component>& r) { return !r || r->started_ || !r->live_; });
}

void Scene::runUpdate() {
    compactUpdateList();
    // The count is fixed beforehand, so components enabled during this pass are appended behind it
    // and wait for the next one. Those disabled meanwhile leave a null and are skipped, as are
    // those whose Start has not run.
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) callHook(*c, &Component::Update, "Update");
    }
}

void Scene::runFixedUpdate() {
    compactUpdateList();
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) callHook(*c, &Component::FixedUpdate, "FixedUpdate");
    }
}

void Scene::destroy(GameObject& object) {
    // The flag keeps an object from being queued twice, and the two roots can never be destroyed
    // this way.
    if (object.destroying_ || &object == root_.get() || &object == templates_.get()) return;
    object.destroying_ = true;
    destroyQueue_.emplace_back(&object);
}

void Scene::destroy(Component& component) {
    // An object cannot lose its transform. A component may be queued more than once;
    // flushDestroyed() skips the repeats.
    if (component.destroyed_ || &component == component.owner_->transform_) return;
    componentDestroyQueue_.emplace_back(&component);
}

// Works at once, so the reference is dangling afterwards if the object was in its parent's list.
void Scene::destroyNow(GameObject& object) {
    // Deactivate the subtree (OnDisabled, routines stop), then OnDestroyed everywhere.
    object.destroying_ = true;
    if (object.activeInHierarchy_) {
        std::vector<GameObject*> changed;
        collectChanged(object, false, changed);
        for (GameObject* o : changed) o->activeInHierarchy_ = false;
        for (GameObject* o : changed)
            for (auto& c : o->components_) disable(*c);
    }
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->releaseScheduledWork();
            // OnDestroyed pairs with OnCreated: a component that was never created, such as one in
            // a template, goes without it.
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                callHook(*c, &Component::OnDestroyed, "OnDestroyed");
            }
            c->destroyed_ = true;
            c->markDead();
        }
        // From here on, weak references to the object test absent, although its memory lasts until
        // the removal below.
        o->markDead();
    }
    GameObject* parent = object.parent_;
    if (parent) {
        auto& s = parent->children_;
        auto it = std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != s.end()) {
            // Taken out of the list first, so the parent's children are already consistent when
            // the destructor runs at the end of this block.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            s.erase(it);
        }
    }
}

// Carries out the deferred destroys, components before whole objects. A component destroy
// requested by an OnDestroyed in the object loop below stays queued for the next flush.
void Scene::flushDestroyed() {
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i].get();
        if (!c || c->destroyed_) continue;
        // Must come before removal, or updateList_ would keep a pointer to the deleted component.
        disable(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->releaseScheduledWork();
        if (c->created_) {
            c->destroyed_ = true;
            callHook(*c, &Component::OnDestroyed, "OnDestroyed");
        }
        c->destroyed_ = true;
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
    }
    componentDestroyQueue_.clear();
    // OnDestroyed may ask for more destroys; they are carried out in this same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        GameObject* o = destroyQueue_[i].get();
        // If a parent and its child are both queued, whichever goes second is either still whole
        // or, when the parent went first, already absent.
        if (o) destroyNow(*o);
    }
    destroyQueue_.clear();
    compactUpdateList();
}

}  // namespace platform
