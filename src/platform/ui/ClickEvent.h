#pragma once
// The ordered click handlers of a Button. Handlers are added and removed by their owners
// and identified like Event's (Event.h): by object and member function, by free function,
// or by an explicit identity; Remove takes away the most recent registration of exactly
// that handler. Invoke runs them in the order they were added over a snapshot (handlers
// added or removed meanwhile count from the next click).
//
// A handler that throws is logged as an error and the handlers after it still run: they
// belong to different owners (a card's action and its click sound), and one failing
// must not silence the others.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class ClickEvent {
public:
    template <class T>
    void Add(T* object, void (T::*method)()) {
        add({object, key(method), [object, method] { (object->*method)(); }});
    }
    template <class T>
    void Remove(T* object, void (T::*method)()) {
        remove(object, key(method));
    }
    void Add(void (*function)()) { add({nullptr, key(function), function}); }
    void Remove(void (*function)()) { remove(nullptr, key(function)); }
    void Add(const void* identity, std::function<void()> handler) { add({identity, {}, std::move(handler)}); }
    void Remove(const void* identity) { remove(identity, {}); }
    void Clear() { handlers_.reset(); }
    std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }

    // Runs every handler in order; `owner` names the button in error messages.
    void Invoke(std::string_view owner) const;

private:
    using Key = std::array<unsigned char, 16>;
    struct Handler {
        const void* target;
        Key method;
        std::function<void()> call;
    };
    template <class M>
    static Key key(M m) {
        static_assert(sizeof(M) <= sizeof(Key), "handler pointer too large");
        Key k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    void add(Handler h);
    void remove(const void* target, const Key& method);

    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace platform
