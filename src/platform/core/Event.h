#pragma once
// A class-level event: handlers are added and removed by their owners and run in the
// order they were added. A handler is identified by its object and member function (or
// by a free function), so Remove takes away the most recent registration of exactly that
// handler, as delegates do. Raise walks a snapshot: handlers added or removed while the
// event is being raised take effect from the next raise. Raising allocates nothing.
//
//   static Event<std::string> LanguageChanged;
//   LanguageChanged.Add(this, &CardsForTable::OnLanguageChanged);
//   LanguageChanged.Remove(this, &CardsForTable::OnLanguageChanged);

#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        add({object, key(method), [object, method](Args... a) { (object->*method)(a...); }});
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        remove(object, key(method));
    }
    void Add(void (*function)(Args...)) {
        add({nullptr, key(function), [function](Args... a) { function(a...); }});
    }
    void Remove(void (*function)(Args...)) { remove(nullptr, key(function)); }
    // A handler known by an explicit identity (e.g. a lambda kept by its owner).
    void Add(const void* identity, std::function<void(Args...)> handler) { add({identity, {}, std::move(handler)}); }
    void Remove(const void* identity) { remove(identity, {}); }

    bool HasSubscribers() const { return handlers_ && !handlers_->empty(); }
    std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    void Clear() { handlers_.reset(); }

    void Raise(Args... args) const {
        const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h.call(args...);
    }

    // Like Raise, but a handler that throws is reported to `failed` and the handlers
    // after it still run (for handlers of independent owners, like a button's).
    template <class OnError>
    void RaiseIsolated(OnError&& failed, Args... args) const {
        const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            try {
                h.call(args...);
            } catch (const std::exception& e) {
                failed(e.what());
            } catch (...) {
                failed("unknown error");
            }
        }
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Handler {
        const void* target;
        Key method;
        std::function<void(Args...)> call;
    };
    template <class M>
    static Key key(M m) {
        static_assert(sizeof(M) <= sizeof(Key), "handler pointer too large");
        Key k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    void add(Handler h) {
        auto next =
            handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_) : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(h));
        handlers_ = std::move(next);
    }
    void remove(const void* target, const Key& method) {
        if (!handlers_) return;
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            const Handler& h = (*handlers_)[i];
            if (h.target == target && h.method == method) {
                auto next = std::make_shared<std::vector<Handler>>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                if (next->empty()) {
                    handlers_.reset();
                } else {
                    handlers_ = std::move(next);
                }
                return;
            }
        }
    }
    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace platform
