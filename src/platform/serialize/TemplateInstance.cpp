/*
 * Checks the parts of an instance node with stateless functions: its keys, its override keys and
 * the shape of the template document.
 */
#include "platform/serialize/TemplateInstance.h"

namespace platform {

bool TemplateInstance::isKey(std::string_view key) {
    return key == "instance" || key == "name" || key == "active" || key == "tag" || key == "overrides";
}

std::optional<TemplateInstance::Target> TemplateInstance::parseKey(std::string_view key) {
    // The last slash ends the path, so object names may hold dots: "a.b/Label.text" gives "a.b",
    // "Label" and "text".
    const std::size_t slash = key.rfind('/');
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : key.substr(0, slash);
    const std::string_view target = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const std::size_t dot = target.find('.');
    // A key without a dot, with nothing before it or with a second one, as in "Label.text.x", is
    // refused.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view field = target.substr(dot + 1);
    if (field.empty() || field.find('.') != std::string_view::npos) return std::nullopt;
    return Target{std::string(path), std::string(target.substr(0, dot)), std::string(field)};
}

bool TemplateInstance::holdsOneObject(const nlohmann::json& doc) {
    return doc.is_object() && !doc.contains("include") && !doc.contains("instance") && !doc.contains("objects") &&
           !doc.contains("templates");
}

std::string TemplateInstance::fieldPath(std::string_view key) { return "overrides[\"" + std::string(key) + "\"]"; }

}  // namespace platform
