#pragma once
// The late work of the interface controls, as an EngineSystem: in afterUpdate (after
// routines and tweens) it lays out every active ratio fitter, layout group and
// content size fitter, then moves every active ScrollRect (inertia, elasticity, scroll bars, value-changed).
// Layout runs every frame, so it follows window resizes and any change to children; it is
// cheap for the few dozen elements of a screen.
//
// Layout order: ratio fitters outermost first (they follow their parent's size),
// then content size fitters deepest first (a parent's preferred size needs its children's),
// then layout groups outermost first (a child's rectangle may stretch with its parent).
//
// Owned by the engine (Engine::addSystem); installInput adds it. Controls register while
// they are active and enabled.

#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/core/Object.h"

namespace platform {

class RatioFitter;
class ContentSizeFitter;
class LayoutGroup;
class ScrollRect;

class UiSystem final : public EngineSystem {
public:
    // The running engine's interface system, or nullptr.
    static UiSystem* current();

    // Lays out every registered fitter and layout group now (normally done in afterUpdate).
    void layoutNow();

    void afterUpdate(Engine& engine) override;

    void add(LayoutGroup& group);
    void remove(LayoutGroup& group);
    void add(RatioFitter& fitter);
    void remove(RatioFitter& fitter);
    void add(ContentSizeFitter& fitter);
    void remove(ContentSizeFitter& fitter);
    void add(ScrollRect& scroll);
    void remove(ScrollRect& scroll);

private:
    template <class T>
    static void addTo(std::vector<Ref<T>>& list, T& item);
    template <class T>
    static void removeFrom(std::vector<Ref<T>>& list, T& item);

    std::vector<Ref<LayoutGroup>> groups_;
    std::vector<Ref<RatioFitter>> ratioFitters_;
    std::vector<Ref<ContentSizeFitter>> fitters_;
    std::vector<Ref<ScrollRect>> scrolls_;
    std::vector<std::pair<int, Ref<LayoutGroup>>> groupOrder_;
    std::vector<std::pair<int, Ref<RatioFitter>>> ratioOrder_;
    std::vector<std::pair<int, Ref<ContentSizeFitter>>> fitterOrder_;
    std::vector<Ref<ScrollRect>> scrollOrder_;
};

}  // namespace platform
