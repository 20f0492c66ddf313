#pragma once
// Tweens of the engine: values of scene objects animated over seconds of scaled game time
// (frozen at time scale 0), with delay, easing (default OutQuad), loops (restart, back
// and forth, endless), sequences and completion callbacks. Every tween is bound to a
// target object and holds it by handle: when the target is destroyed the tween dies
// quietly, without its callback. The engine calls update() once per frame after routines.
// Start values are read when a tween starts (after its delay), not when it is made.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform {

class Transform;
class RectTransform;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween of any value, read with `get` and written with `set`, bound to `target`.
    template <class V>
    Tween To(const Object& target, std::function<V()> get, std::function<void(V)> set, V end, float duration);
    Tween Float(const Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
        return To<float>(target, std::move(get), std::move(set), end, duration);
    }

    Tween Move(Transform& t, Vec3 to, float duration);
    Tween MoveY(Transform& t, float y, float duration);
    Tween LocalMove(Transform& t, Vec3 to, float duration);
    Tween LocalMoveX(Transform& t, float x, float duration);
    Tween LocalMoveY(Transform& t, float y, float duration);
    Tween AnchorPos(RectTransform& t, Vec2 to, float duration);
    Tween Scale(Transform& t, Vec3 to, float duration);
    Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
    // World z rotation to `degrees`, the shortest way round.
    Tween Rotate(Transform& t, float degrees, float duration);
    Tween LocalRotate(Transform& t, float degrees, float duration);

    Sequence NewSequence();

    // Kills every tween bound to `target` (and sequences holding only such tweens stay).
    int Kill(const Object& target, bool complete = false);
    void KillAll();
    void update(float deltaSeconds);
    std::size_t activeCount() const;

    // Used by the handles.
    struct State;
    State* find(std::uint64_t id) const;
    void kill(State& s, bool complete);
    Tween add(std::unique_ptr<State> s);

private:
    void evaluate(State& s, double local);
    void advance(State& s, double from, double to);
    std::vector<std::unique_ptr<State>> tweens_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
};

struct TweenManager::State {
    std::uint64_t id = 0;
    std::shared_ptr<LifeToken> life;  // target's; null for sequences
    const void* target = nullptr;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool started = false;
    bool killed = false;
    std::uint64_t parent = 0;  // sequence holding this tween
    std::function<void()> onComplete;

    // Sequences.
    struct Item {
        double at;
        std::uint64_t tween;  // 0 for a callback
        std::function<void()> callback;
    };
    bool isSequence = false;
    std::vector<Item> items;
    double lastAppendStart = 0;
    double sequenceTime = -1;  // last evaluated time within one play (-1: not yet)

    virtual ~State() = default;
    virtual void begin() {}
    virtual void apply(float eased) { (void)eased; }
    double total() const { return loops < 0 ? 1e300 : static_cast<double>(duration) * loops; }
    bool targetAlive() const { return !life || life->alive; }
};

namespace tween_detail {
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return Vec2::lerp(a, b, t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return Vec3::lerp(a, b, t); }
inline Color lerp(Color a, Color b, float t) { return Color::lerp(a, b, t); }

template <class V>
struct ValueState final : TweenManager::State {
    std::function<V()> get;
    std::function<void(V)> set;
    V start{};
    V end{};
    void begin() override { start = get(); }
    void apply(float eased) override { set(lerp(start, end, eased)); }
};
}  // namespace tween_detail

template <class V>
Tween TweenManager::To(const Object& target, std::function<V()> get, std::function<void(V)> set, V end,
                       float duration) {
    auto s = std::make_unique<tween_detail::ValueState<V>>();
    s->life = target.lifeToken();
    s->target = &target;
    s->duration = duration;
    s->get = std::move(get);
    s->set = std::move(set);
    s->end = end;
    return add(std::move(s));
}

}  // namespace platform
