/*
 * Runs tweens over time: update moves elapsed time on, evaluate turns it into a loop, a progress
 * and an eased value, and apply writes that to the target. A sequence is a tween too, whose items
 * are child tweens or callbacks; update skips children, since evaluate places them from the
 * sequence's own time. Handles hold an id that find looks up at each call. Killing only marks a
 * state; update frees marked ones after its loop, so callbacks may add or kill tweens while it
 * runs.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"

namespace platform {
using State = TweenManager::State;
namespace {

void safeCall(const std::function<void()>& f) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    }
}

struct RotationState final : TweenManager::State {
    Transform* transform = nullptr;
    bool local = false;
    float goal = 0;
    float start = 0;
    float end = 0;
    // Runs at the first evaluation, after any delay, so the turn starts from the angle the object
    // has by then. The end is start plus deltaAngle's result, not the goal itself.
    void begin() override {
        start = local ? transform->localRotation() : transform->rotation();
        end = start + deltaAngle(start, goal);
    }
    void apply(float eased) override {
        const float v = start + (end - start) * eased;
        local ? transform->setLocalRotation(v) : transform->setRotation(v);
    }
};

}  // namespace

TweenManager::TweenManager() { tweens_.reserve(512); }
TweenManager::~TweenManager() = default;

// Id 0 must not be handed out: items use it to mean a callback, and parent uses it to mean no
// sequence.
Tween TweenManager::add(std::unique_ptr<State> s) {
    s->id = nextId_++;
    const std::uint64_t id = s->id;
    tweens_.push_back(std::move(s));
    return Tween(this, id);
}

// Searches from the newest, so setters chained onto a fresh tween find it at once. A killed tween
// gives nullptr even before it is freed.
TweenManager::State* TweenManager::find(std::uint64_t id) const {
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if ((*it)->id == id) return (*it)->killed ? nullptr : it->get();
    return nullptr;
}

Tween TweenManager::Move(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return To<Vec3>(
        t, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, to, duration);
}

// The setter reads the position anew at each step and replaces y alone, so something else can move
// x and z meanwhile. LocalMoveX and LocalMoveY work the same way and can run together on one
// object.
Tween TweenManager::MoveY(Transform& t, float y, float duration) {
    Transform* p = &t;
    return To<float>(
        t, [p] { return p->position().y; },
        [p](float v) {
            Vec3 w = p->position();
            w.y = v;
            p->setPosition(w);
        },
        y, duration);
}

Tween TweenManager::LocalMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return To<Vec3>(
        t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, to, duration);
}

Tween TweenManager::LocalMoveX(Transform& t, float x, float duration) {
    Transform* p = &t;
    return To<float>(
        t, [p] { return p->localPosition().x; },
        [p](float v) {
            Vec3 l = p->localPosition();
            l.x = v;
            p->setLocalPosition(l);
        },
        x, duration);
}

Tween TweenManager::LocalMoveY(Transform& t, float y, float duration) {
    Transform* p = &t;
    return To<float>(
        t, [p] { return p->localPosition().y; },
        [p](float v) {
            Vec3 l = p->localPosition();
            l.y = v;
            p->setLocalPosition(l);
        },
        y, duration);
}

Tween TweenManager::AnchorPos(RectTransform& t, Vec2 to, float duration) {
    RectTransform* p = &t;
    return To<Vec2>(
        t, [p] { return p->anchoredPosition(); }, [p](Vec2 v) { p->setAnchoredPosition(v); }, to, duration);
}

Tween TweenManager::Scale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return To<Vec3>(
        t, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, to, duration);
}

Tween TweenManager::Rotate(Transform& t, float degrees, float duration) {
    auto s = std::make_unique<RotationState>();
    s->life = t.lifeToken();
    s->target = &t;
    s->duration = duration;
    s->transform = &t;
    s->goal = degrees;
    return add(std::move(s));
}

// Setting local after add is early enough, because begin reads it only at the first evaluation.
Tween TweenManager::LocalRotate(Transform& t, float degrees, float duration) {
    Tween tw = Rotate(t, degrees, duration);
    if (auto* s = dynamic_cast<RotationState*>(find(tw.id()))) s->local = true;
    return tw;
}

Sequence TweenManager::NewSequence() {
    auto s = std::make_unique<State>();
    s->isSequence = true;
    s->ease = Ease::Linear;
    const Tween t = add(std::move(s));
    return Sequence(this, t.id());
}

// local is the time since the delay ended. With a duration of 2 and three loops, a local of 5
// gives loop 2 and progress 0.5.
void TweenManager::evaluate(State& s, double local) {
    const double d = s.duration;
    double p;
    long loop;
    if (d <= 0) {
        p = 1;
        loop = s.loops > 0 ? s.loops - 1 : 0;
    } else {
        loop = static_cast<long>(std::floor(local / d));
        p = (local - loop * d) / d;
        // At the exact end, 6 in that example, the division gives loop 3 and progress 0, which
        // would throw the target back to its start; the last loop with progress 1 holds it at the
        // end.
        if (s.loops > 0 && local >= s.total()) {
            loop = s.loops - 1;
            p = 1;
        }
    }
    // Mirrored before easing, so the way back runs the same curve in reverse. Two Yoyo plays thus
    // end at the start value.
    if (s.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
    if (!s.started) {
        s.started = true;
        s.begin();
    }
    if (!s.isSequence) {
        if (s.targetAlive()) s.apply(evaluateEase(s.ease, static_cast<float>(p)));
        return;
    }
    // Sequence: place every item at the sequence's time within this play.
    const double t = p * d;
    const double previous = s.sequenceTime;
    const bool restarted = t < previous && s.loopType == LoopType::Restart;
    for (State::Item& item : s.items) {
        if (item.tween == 0) {
            // With previous 0.4 and t 0.6, a callback at 0.6 fires and one at 0.4 does not, its
            // turn being past. On a Yoyo's way back t is below previous, so none fire.
            const bool crossed = restarted ? (item.at <= t) : (item.at > previous && item.at <= t);
            if (crossed) safeCall(item.callback);
            continue;
        }
        State* child = nullptr;
        for (auto& c : tweens_)
            if (c->id == item.tween) child = c.get();
        if (!child || child->killed) continue;
        // An item not yet reached stays unstarted, so that its begin reads the value earlier items
        // have left. Once started it is also placed when t lies before it, which puts it back to
        // its start on a new play.
        if (t < item.at && !child->started) continue;
        const double childTotal = child->loops < 0 ? child->duration : child->total();
        const double childLocal = std::clamp(t - item.at, 0.0, childTotal);
        // Taken before elapsed is overwritten, so onComplete comes once as the end is reached. The
        // started test is for a child of zero length, which would otherwise look done before its
        // first step.
        const bool wasDone = child->elapsed >= childTotal && child->started;
        evaluate(*child, childLocal);
        child->elapsed = childLocal;
        if (!wasDone && childLocal >= childTotal) safeCall(child->onComplete);
    }
    s.sequenceTime = t;
}

void TweenManager::advance(State& s, double from, double to) {
    (void)from;
    const double total = s.total();
    evaluate(s, std::min(to, total));
    if (to >= total) {
        // Marked before onComplete runs, so in the callback the handle is already inactive and a
        // Kill on it does nothing.
        s.killed = true;
        for (const State::Item& item : s.items)
            if (State* c = find(item.tween)) c->killed = true;
        safeCall(s.onComplete);
    }
}

void TweenManager::update(float deltaSeconds) {
    updating_ = true;
    // The count is fixed first, so tweens added by callbacks wait for the next update. The loop
    // uses an index because an addition can move the vector's storage; s stays valid, as each
    // state has its own allocation.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        State& s = *tweens_[i];
        if (s.killed || s.parent != 0) continue;
        if (!s.targetAlive()) {
            s.killed = true;
            continue;
        }
        // elapsed includes the delay: with a delay of 0.5, elapsed 0.4 and a step of 0.2, to
        // becomes 0.1, so the time beyond the delay is not lost.
        const double from = s.elapsed - s.delay;
        s.elapsed += deltaSeconds;
        const double to = s.elapsed - s.delay;
        if (to < 0 || (deltaSeconds <= 0 && s.started)) continue;
        advance(s, from, to);
    }
    updating_ = false;
    bool anyKilled = false;
    for (const auto& t : tweens_) anyKilled |= t->killed;
    if (anyKilled) {
        // A killed sequence takes its children with it.
        for (const auto& t : tweens_)
            if (t->parent != 0 && !find(t->parent)) t->killed = true;
        std::erase_if(tweens_, [](const std::unique_ptr<State>& t) { return t->killed; });
    }
}

void TweenManager::kill(State& s, bool complete) {
    if (s.killed) return;
    if (complete) {
        // An endless tween has no end to jump to, so it stays where it is, yet its onComplete is
        // still called.
        if (s.loops >= 0) evaluate(s, s.total());
        s.killed = true;
        safeCall(s.onComplete);
    }
    s.killed = true;
    for (const State::Item& item : s.items)
        if (State* c = find(item.tween)) c->killed = true;
}

// The size is read each round, so a tween that an onComplete starts on the same target is killed
// as well. Children of sequences are matched and counted too.
int TweenManager::Kill(const Object& target, bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        State& s = *tweens_[i];
        if (!s.killed && s.target == &target) {
            kill(s, complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->killed = true;
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && t->parent == 0; }));
}

// ---- handles

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = manager_ ? manager_->find(id_) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = manager_ ? manager_->find(id_) : nullptr) s->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = manager_ ? manager_->find(id_) : nullptr) {
        s->loops = loops == 0 ? 1 : loops;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = manager_ ? manager_->find(id_) : nullptr) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* s = manager_ ? manager_->find(id_) : nullptr) manager_->kill(*s, complete);
}

bool Tween::IsActive() const { return manager_ && manager_->find(id_) != nullptr; }

float Tween::Duration() const {
    auto* s = manager_ ? manager_->find(id_) : nullptr;
    return s ? s->duration : 0.0f;
}

namespace {
// Setting parent hands the child over from update to the sequence. Ended tweens, those already in
// a sequence and sequences themselves are refused without a message. The id is looked up in the
// sequence's manager, so both must come from the same one.
TweenManager::State* adopt(TweenManager* m, std::uint64_t sequence, const Tween& tween) {
    TweenManager::State* child = m ? m->find(tween.id()) : nullptr;
    if (!child || child->parent != 0 || child->isSequence) return nullptr;
    child->parent = sequence;
    return child;
}
double playLength(const TweenManager::State& c) { return c.delay + (c.loops < 0 ? c.duration : c.total()); }
}  // namespace

// Onto a sequence 0.3 long, a single 0.5 play with delay 0.1 is placed at 0.4 and makes the length
// 0.9. The delay and length are read here, so SetDelay and SetLoops on the child have to come
// before this call.
Sequence& Sequence::Append(const Tween& tween) {
    State* s = manager_ ? manager_->find(id_) : nullptr;
    if (!s) return *this;
    if (State* c = adopt(manager_, id_, tween)) {
        const double at = s->duration;
        s->items.push_back({at + c->delay, c->id, {}});
        s->lastAppendStart = at + c->delay;
        s->duration = static_cast<float>(at + playLength(*c));
    }
    return *this;
}

// Counts from the last appended tween's start, that tween's delay included, and lengthens the
// sequence only if the new one ends later.
Sequence& Sequence::Join(const Tween& tween) {
    State* s = manager_ ? manager_->find(id_) : nullptr;
    if (!s) return *this;
    if (State* c = adopt(manager_, id_, tween)) {
        const double at = s->lastAppendStart;
        s->items.push_back({at + c->delay, c->id, {}});
        s->duration = static_cast<float>(std::max<double>(s->duration, at + playLength(*c)));
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    State* s = manager_ ? manager_->find(id_) : nullptr;
    if (!s) return *this;
    if (State* c = adopt(manager_, id_, tween)) {
        s->items.push_back({atSeconds + c->delay, c->id, {}});
        s->duration = static_cast<float>(std::max<double>(s->duration, atSeconds + playLength(*c)));
    }
    return *this;
}

// lastAppendStart is left alone, so a Join after an interval still goes with the last appended
// tween.
Sequence& Sequence::AppendInterval(float seconds) {
    if (State* s = manager_ ? manager_->find(id_) : nullptr) s->duration += seconds;
    return *this;
}

// Shifts the items already placed, callbacks included, and the point Join counts from, so their
// spacing is kept.
Sequence& Sequence::PrependInterval(float seconds) {
    if (State* s = manager_ ? manager_->find(id_) : nullptr) {
        for (State::Item& item : s->items) item.at += seconds;
        s->lastAppendStart += seconds;
        s->duration += seconds;
    }
    return *this;
}

// Placed at the present end without adding length, so a tween appended next begins at the same
// time.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (State* s = manager_ ? manager_->find(id_) : nullptr) s->items.push_back({s->duration, 0, std::move(callback)});
    return *this;
}

}  // namespace platform
