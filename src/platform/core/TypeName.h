#pragma once
// Names of C++ types, known at compile time and without RTTI, so a class is named in one
// place (its declaration) rather than in strings beside it:
//   TypeName<Nomvale::UI::Home::HomeScreen>()      == "Nomvale::UI::Home::HomeScreen"
//   ShortTypeName<Nomvale::UI::Home::HomeScreen>() == "HomeScreen"
// The names come from the compiler's __PRETTY_FUNCTION__, which also works on incomplete
// types. The views point at static storage and stay valid for the whole run.
//
// TypeId is a class as a key (registries, navigation): TypeId::Of<T>() and the key of an
// object's run-time class, TypeId(typeid(object)), are equal for the same class. A class
// only declared where it is named (class FoodMarbleTableScreen;) gets the same key as the
// defined class, so code can name a class of a folder it does not include. Keys are for
// plain classes: the compiler and the demangler may spell template arguments apart.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

// "Nomvale::UI::Home::HomeScreen" -> "HomeScreen". Only the namespaces and enclosing
// classes of the outermost name are removed: "ns::Box<ns::Item>" -> "Box<ns::Item>".
constexpr std::string_view StripNamespace(std::string_view qualified) {
    const std::string_view head = qualified.substr(0, qualified.find('<'));
    const std::size_t colons = head.rfind("::");
    return colons == std::string_view::npos ? qualified : qualified.substr(colons + 2);
}

// The fully qualified name of T, as the compiler spells it.
template <class T>
constexpr std::string_view TypeName() {
    // GCC: "... TypeName() [with T = ns::X; std::string_view = ...]"; Clang: "... [T = ns::X]".
    const std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    const std::size_t start = signature.find(marker) + marker.size();
    std::size_t end = signature.find(';', start);
    if (end == std::string_view::npos) end = signature.rfind(']');
    return signature.substr(start, end - start);
}

// T's name without its namespaces (see StripNamespace).
template <class T>
constexpr std::string_view ShortTypeName() {
    return StripNamespace(TypeName<T>());
}

// Readable qualified name of a run-time class (the demangled type_info name).
std::string DemangledName(const std::type_info& type);

class TypeId {
public:
    template <class T>
    static constexpr TypeId Of() {
        return TypeId(TypeName<T>());
    }
    // The key of a run-time class; its name is kept for the rest of the run.
    explicit TypeId(const std::type_info& type);

    std::string_view name() const { return name_; }
    std::string_view shortName() const { return StripNamespace(name_); }

    friend bool operator==(TypeId a, TypeId b) { return a.name_ == b.name_; }

private:
    constexpr explicit TypeId(std::string_view name) : name_(name) {}
    std::string_view name_;
};

}  // namespace platform

template <>
struct std::hash<platform::TypeId> {
    std::size_t operator()(platform::TypeId id) const noexcept { return std::hash<std::string_view>{}(id.name()); }
};
