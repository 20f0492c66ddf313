#pragma once
// Editor fields of components and records, declared once per class:
//
//   void visitFields(FieldVisitor& v) override {
//       v("isBackAllowed", isBackAllowed);
//       v("uiButtons", uiButtons);        // std::vector<Ref<Button>>
//       v("clip", clip);                  // const AudioClip*
//       v("type", type);                  // an enum with EnumNames<MarbleType>
//   }
//
// Scene loading, record loading and writing, template copies and the automation driver all
// walk that one declaration with different visitors. Supported field types: bool, int,
// float, std::string, Vec2, Vec3, Color, enums (with EnumNames), Ref<T> to objects or
// components, const Sprite*/AudioClip*/TextAsset*, std::vector of any of these, structs
// that have a visitFields(FieldVisitor&) member, and T* to such a struct kept in a file of
// its own (a link, followed by the loader that owns the target).
//
// Records that must be complete mark the fields content may leave out:
//   v.optional("textAssetFr", textAssetFr);
// and check what they have read through checks(), which only readers provide:
//   if (FieldCheck* c = v.checks(); c && c->strict() && pages.size() != 5) c->problem("pages", "...");

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/EnumNames.h"

namespace platform {

// A reference field seen through the visitor.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    // The object currently referred to (the component's object for component refs).
    virtual GameObject* target() const = 0;
    // Points the field at `object` (or at its component of the field's type); false if
    // the object has no such component.
    virtual bool assign(GameObject* object) = 0;
    virtual std::string expected() const = 0;
    // A slot for the same field, usable after this one is gone (the field must outlive it).
    virtual std::unique_ptr<RefSlot> clone() const = 0;
};

enum class AssetKind { Sprite, AudioClip, TextAsset };

class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual AssetKind kind() const = 0;
    virtual std::string path() const = 0;  // "" when empty
    virtual void set(const void* asset) = 0;
};

// A pointer to a record of its own file (see above).
class LinkSlot {
public:
    virtual ~LinkSlot() = default;
    virtual const std::type_info& type() const = 0;
    virtual void* target() const = 0;
    virtual void set(void* record) = 0;
};

// What a reader offers to the fields it reads, for checks beyond their types.
class FieldCheck {
public:
    virtual ~FieldCheck() = default;
    // Reports a problem with the field `name` of the struct being read.
    virtual void problem(std::string_view name, std::string message) = 0;
    // True when fields not declared optional must be given (complete content).
    virtual bool strict() const = 0;
    // Problems reported so far by this reader.
    virtual std::size_t problemCount() const = 0;
};

class StructSlot {
public:
    virtual ~StructSlot() = default;
    virtual void visit(FieldVisitor& v) = 0;
    // The struct's class and the struct itself, for visitors that look for one kind.
    virtual const std::type_info& type() const = 0;
    virtual void* data() = 0;
};

class ListSlot {
public:
    virtual ~ListSlot() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void visitElement(std::size_t index, FieldVisitor& v, std::string_view name) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void visitBool(std::string_view name, bool& v) = 0;
    virtual void visitInt(std::string_view name, int& v) = 0;
    virtual void visitFloat(std::string_view name, float& v) = 0;
    virtual void visitString(std::string_view name, std::string& v) = 0;
    virtual void visitVec2(std::string_view name, Vec2& v) = 0;
    virtual void visitVec3(std::string_view name, Vec3& v) = 0;
    virtual void visitColor(std::string_view name, Color& v) = 0;
    virtual void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) = 0;
    virtual void visitRef(std::string_view name, RefSlot& slot) = 0;
    virtual void visitAsset(std::string_view name, AssetSlot& slot) = 0;
    virtual void visitStruct(std::string_view name, StructSlot& slot) = 0;
    virtual void visitList(std::string_view name, ListSlot& slot) = 0;
    // Formats without links ignore them.
    virtual void visitLink(std::string_view, LinkSlot&) {}
    // Readers return their checks; other visitors none.
    virtual FieldCheck* checks() { return nullptr; }

    template <class T>
    void operator()(std::string_view name, T& value);
    // A field that content may leave out (null or absent), even where fields are required.
    template <class T>
    void optional(std::string_view name, T& value) {
        nextOptional_ = true;
        (*this)(name, value);
    }

protected:
    // Whether the field being visited was declared optional (valid on entry to visitX).
    bool fieldIsOptional() const { return optional_; }

private:
    bool nextOptional_ = false;
    bool optional_ = false;
};

namespace field_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept Visitable = requires(T& t, FieldVisitor& v) {
    t.visitFields(v);
};

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>& ref) : ref_(ref) {}
    GameObject* target() const override {
        T* p = ref_.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return p;
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* c = dynamic_cast<Component*>(p)) return &c->gameObject();
            return nullptr;
        } else {
            return nullptr;
        }
    }
    bool assign(GameObject* object) override {
        if (!object) {
            ref_.reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            ref_ = Ref<T>(object);
            return true;
        } else {
            for (const auto& c : object->components())
                if (T* t = dynamic_cast<T*>(c.get())) {
                    ref_ = Ref<T>(t, *c);
                    return true;
                }
            return false;
        }
    }
    std::string expected() const override { return std::string(TypeName<T>()); }
    std::unique_ptr<RefSlot> clone() const override { return std::make_unique<RefSlotOf<T>>(ref_); }

private:
    Ref<T>& ref_;
};

template <class A, AssetKind K>
class AssetSlotOf final : public AssetSlot {
public:
    explicit AssetSlotOf(const A*& p) : p_(p) {}
    AssetKind kind() const override { return K; }
    std::string path() const override { return p_ ? p_->path : std::string(); }
    void set(const void* asset) override { p_ = static_cast<const A*>(asset); }

private:
    const A*& p_;
};

template <class T>
class LinkSlotOf final : public LinkSlot {
public:
    explicit LinkSlotOf(T*& p) : p_(p) {}
    const std::type_info& type() const override { return typeid(T); }
    void* target() const override { return p_; }
    void set(void* record) override { p_ = static_cast<T*>(record); }

private:
    T*& p_;
};

template <class T>
class StructSlotOf final : public StructSlot {
public:
    explicit StructSlotOf(T& t) : t_(t) {}
    void visit(FieldVisitor& v) override { t_.visitFields(v); }
    const std::type_info& type() const override { return typeid(T); }
    void* data() override { return &t_; }

private:
    T& t_;
};

template <class T>
class ListSlotOf final : public ListSlot {
public:
    explicit ListSlotOf(std::vector<T>& list) : list_(list) {}
    std::size_t size() const override { return list_.size(); }
    void resize(std::size_t n) override { list_.resize(n); }
    void visitElement(std::size_t index, FieldVisitor& v, std::string_view name) override { v(name, list_[index]); }

private:
    std::vector<T>& list_;
};

// LocalizedString is a plain struct: visited as two strings.
struct LocalizedStringFields {
    LocalizedString& s;
    void visitFields(FieldVisitor& v) {
        v("table", s.tableName);
        v("entry", s.entryKey);
    }
};

}  // namespace field_detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    using namespace field_detail;
    optional_ = nextOptional_;
    nextOptional_ = false;
    if constexpr (std::is_same_v<T, bool>) {
        visitBool(name, value);
    } else if constexpr (std::is_same_v<T, int>) {
        visitInt(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        visitFloat(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        visitString(name, value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        visitVec2(name, value);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        visitVec3(name, value);
    } else if constexpr (std::is_same_v<T, Color>) {
        visitColor(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int v = static_cast<int>(value);
        visitEnum(name, v, std::span<const EnumEntry>(EnumNames<T>::entries));
        value = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        RefSlotOf<typename T::element_type> slot(value);
        visitRef(name, slot);
    } else if constexpr (std::is_same_v<T, const Sprite*>) {
        AssetSlotOf<Sprite, AssetKind::Sprite> slot(value);
        visitAsset(name, slot);
    } else if constexpr (std::is_same_v<T, const AudioClip*>) {
        AssetSlotOf<AudioClip, AssetKind::AudioClip> slot(value);
        visitAsset(name, slot);
    } else if constexpr (std::is_same_v<T, const TextAsset*>) {
        AssetSlotOf<TextAsset, AssetKind::TextAsset> slot(value);
        visitAsset(name, slot);
    } else if constexpr (std::is_same_v<T, LocalizedString>) {
        LocalizedStringFields f{value};
        StructSlotOf<LocalizedStringFields> slot(f);
        visitStruct(name, slot);
    } else if constexpr (IsVector<T>::value) {
        ListSlotOf<typename T::value_type> slot(value);
        visitList(name, slot);
    } else if constexpr (Visitable<T>) {
        StructSlotOf<T> slot(value);
        visitStruct(name, slot);
    } else if constexpr (std::is_pointer_v<T> && Visitable<std::remove_pointer_t<T>>) {
        LinkSlotOf<std::remove_pointer_t<T>> slot(value);
        visitLink(name, slot);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be visited");
    }
}

}  // namespace platform
