/*
 * Keeps lists of the registered controls and, once per frame, runs the layout passes and then the
 * scroll views. Each layout pass copies its active entries with their hierarchy depth into a
 * scratch list, sorts that and walks it. Working on copies lets controls register or unregister
 * during a pass without disturbing the walk. Scroll views come last so that they see the sizes
 * this frame's layout produced.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RatioFitter.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

// Counts the ancestors: 0 for a root object, 2 for a grandchild of a root.
int depthOf(const Component& c) {
    int depth = 0;
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<UiSystem>() : nullptr;
}

template <class T>
void UiSystem::addTo(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& r : list)
        if (r.ptrUnchecked() == &item && r.alive()) return;
    list.emplace_back(&item);
}

template <class T>
void UiSystem::removeFrom(std::vector<Ref<T>>& list, T& item) {
    // Also sweeps out references whose objects have died, so the list doesn't gather them.
    std::erase_if(list, [&](const Ref<T>& r) { return r.ptrUnchecked() == &item || !r.alive(); });
}

void UiSystem::add(LayoutGroup& group) { addTo(groups_, group); }
void UiSystem::remove(LayoutGroup& group) { removeFrom(groups_, group); }
void UiSystem::add(RatioFitter& fitter) { addTo(ratioFitters_, fitter); }
void UiSystem::remove(RatioFitter& fitter) { removeFrom(ratioFitters_, fitter); }
void UiSystem::add(ContentSizeFitter& fitter) { addTo(fitters_, fitter); }
void UiSystem::remove(ContentSizeFitter& fitter) { removeFrom(fitters_, fitter); }
void UiSystem::add(ScrollRect& scroll) { addTo(scrolls_, scroll); }
void UiSystem::remove(ScrollRect& scroll) { removeFrom(scrolls_, scroll); }

void UiSystem::layoutNow() {
    ratioOrder_.clear();
    for (const auto& f : ratioFitters_)
        if (RatioFitter* p = f.get(); p && p->isActiveAndEnabled()) ratioOrder_.emplace_back(depthOf(*p), f);
    // A stable sort keeps registration order among controls of equal depth, so the result doesn't
    // vary between frames.
    std::stable_sort(ratioOrder_.begin(), ratioOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, f] : ratioOrder_)
        if (RatioFitter* p = f.get(); p && p->isActiveAndEnabled()) p->fit();
    ratioOrder_.clear();

    fitterOrder_.clear();
    for (const auto& f : fitters_)
        if (ContentSizeFitter* p = f.get(); p && p->isActiveAndEnabled()) fitterOrder_.emplace_back(-depthOf(*p), f);
    std::stable_sort(fitterOrder_.begin(), fitterOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, f] : fitterOrder_)
        if (ContentSizeFitter* p = f.get(); p && p->isActiveAndEnabled()) p->fit();

    // Gathered only after the fitters have run, so activity and depth are read as they stand then.
    groupOrder_.clear();
    for (const auto& g : groups_)
        if (LayoutGroup* p = g.get(); p && p->isActiveAndEnabled()) groupOrder_.emplace_back(depthOf(*p), g);
    std::stable_sort(groupOrder_.begin(), groupOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, g] : groupOrder_)
        if (LayoutGroup* p = g.get(); p && p->isActiveAndEnabled()) p->rebuild();
    // Drops the references but keeps the vectors' capacity, so later frames can reuse the storage.
    fitterOrder_.clear();
    groupOrder_.clear();
}

void UiSystem::afterUpdate(Engine& engine) {
    layoutNow();
    // Value-changed handlers may enable or disable scroll views: walk a copy.
    scrollOrder_.assign(scrolls_.begin(), scrolls_.end());
    // Unscaled time keeps scroll views moving while the game's time scale is 0.
    const float dt = engine.time().unscaledDeltaTime();
    for (const auto& s : scrollOrder_)
        if (ScrollRect* p = s.get(); p && p->isActiveAndEnabled()) p->lateUpdate(dt);
    scrollOrder_.clear();
}

}  // namespace platform
