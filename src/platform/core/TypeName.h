#pragma once
// Names of C++ types, known at compile time and without RTTI, so a class is named in one
// place (its declaration) rather than in strings beside it:
//   TypeName<Nomvale::UI::Home::HomeScreen>()      == "Nomvale::UI::Home::HomeScreen"
//   ShortTypeName<Nomvale::UI::Home::HomeScreen>() == "HomeScreen"
// The names come from the compiler's __PRETTY_FUNCTION__, which also works on incomplete
// types. The views point at static storage and stay valid for the whole run.

#include <string_view>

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

}  // namespace platform
