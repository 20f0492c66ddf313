/*
 * Turns run-time type information into readable class names and keeps one lasting copy of each for
 * the TypeId views to point at.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_set>

#include <cxxabi.h>

namespace platform {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free, not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(type.name());
}

TypeId::TypeId(const std::type_info& type) {
    // Names of run-time classes, made once each; node-based, so views stay valid.
    static std::unordered_set<std::string> names;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    name_ = *names.insert(DemangledName(type)).first;
}

}  // namespace platform
