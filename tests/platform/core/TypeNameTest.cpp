/*
 * Checks the names derived from C++ types and the lookup keys built on them. Full and short names
 * are checked by static_assert during compilation, while name stripping, component registration
 * and key equality run as tests. The sample types sit in a nested namespace and at global scope,
 * so that a name is seen both with and without qualifiers to drop.
 */
#include <unordered_set>

#include <gtest/gtest.h>

#include "platform/core/TypeName.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace outer::inner {
// Naming a type has to work from its declaration alone; typeid or sizeof would not compile here.
struct Declared;  // incomplete on purpose
template <class T>
struct Box {};
struct Probe : platform::Component {};
}  // namespace outer::inner
struct Global {};

// Computed by the compiler: a wrong name fails the build.
static_assert(platform::TypeName<outer::inner::Declared>() == "outer::inner::Declared");
static_assert(platform::ShortTypeName<outer::inner::Declared>() == "Declared");
static_assert(platform::ShortTypeName<Global>() == "Global");
static_assert(platform::ShortTypeName<platform::Transform>() == "Transform");

TEST(TypeName, StripNamespaceKeepsTemplateArguments) {
    struct Case {
        std::string_view in, out;
    };
    // Qualifiers inside the template arguments stay. Cutting "a::Box<b::Item>" at its last "::"
    // would wrongly leave "Item>".
    for (const Case& c : {Case{"a::b::C", "C"}, Case{"C", "C"}, Case{"a::Box<b::Item>", "Box<b::Item>"},
                          Case{"Box<a::Item>", "Box<a::Item>"}, Case{"a::Outer::Inner", "Inner"}})
        EXPECT_EQ(platform::StripNamespace(c.in), c.out) << c.in;
    EXPECT_EQ(platform::ShortTypeName<outer::inner::Box<outer::inner::Declared>>(), "Box<outer::inner::Declared>");
}

TEST(TypeName, ComponentsAreRegisteredAndNamedAfterTheirClass) {
    platform::ComponentRegistry registry;
    registry.add<outer::inner::Probe>();
    ASSERT_TRUE(registry.has("Probe"));
    const std::unique_ptr<platform::Component> made = registry.make("Probe");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeName(), "Probe");
    EXPECT_NE(dynamic_cast<outer::inner::Probe*>(made.get()), nullptr);
}

namespace outer::inner {
class Base {
public:
    virtual ~Base() = default;
};
class Defined final : public Base {};
}  // namespace outer::inner

TEST(TypeName, CompileTimeAndRunTimeKeysOfAClassAreEqual) {
    using platform::TypeId;
    const outer::inner::Defined object;
    const outer::inner::Base& base = object;
    // Base has a virtual destructor, so typeid looks at the object and yields Defined, not Base.
    const TypeId fromObject(typeid(base));
    EXPECT_EQ(fromObject, TypeId::Of<outer::inner::Defined>());
    EXPECT_EQ(fromObject.shortName(), "Defined");
    EXPECT_FALSE(fromObject == TypeId::Of<outer::inner::Base>());
    // The three keys collapse into one element only if their hashes agree as well as their
    // comparison.
    const std::unordered_set<TypeId> keys{TypeId::Of<outer::inner::Defined>(), fromObject, TypeId(typeid(object))};
    EXPECT_EQ(keys.size(), 1u);
}
