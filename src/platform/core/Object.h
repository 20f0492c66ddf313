#pragma once
// Base of everything in a scene (game objects and components) and the handle that
// refers to one. A Ref<T> tests as absent once its object has been destroyed, so code
// that keeps references across frames checks them instead of dangling.
//
// Lifetime: an Object is alive from construction until it is destroyed (for scene
// objects, at the end of the frame in which Destroy was asked). Refs never own.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace platform {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    // Text form of the object for diagnostics, e.g. "playButton (Button)".
    virtual std::string toString() const = 0;

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: lets fields be reset with `= nullptr`
    // From an object (T derives from Object).
    Ref(T* object) : ptr_(object) {  // NOLINT: implicit, like a pointer
        if constexpr (std::is_base_of_v<Object, T>) {
            if (object) life_ = object->lifeToken();
        }
    }
    // From an interface pointer whose lifetime is that of `owner`.
    Ref(T* pointer, const Object& owner) : ptr_(pointer), life_(pointer ? owner.lifeToken() : nullptr) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptrUnchecked()), life_(other.token()) {}  // NOLINT

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    // Same target (alive or not).
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && life_ == o.life_; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    T* ptrUnchecked() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace platform
