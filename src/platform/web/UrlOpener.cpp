/*
 * Checks an address by its text alone, records it and hands it to SDL, or only logs it when
 * headless. The two public checks share the helpers above them, and openURL goes through
 * isOpenable before it records or opens anything.
 */
#include "platform/web/UrlOpener.h"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Returns the part before the first colon in lower case, or an empty string if that part is
// missing or holds a character not allowed in a scheme.
std::string lowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
            return {};
    }
    return scheme;
}

bool hasBlanksOrControls(std::string_view url) {
    // The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed, which
    // would count them as controls.
    return std::ranges::any_of(url, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

// "//host..." with a non-empty host after the scheme.
bool hasHost(std::string_view url, std::size_t schemeLength) {
    // Relies on a non-empty scheme, so that a colon stands at schemeLength; isWebPage tests the
    // scheme first.
    const std::string_view rest = url.substr(schemeLength + 1);
    if (!rest.starts_with("//")) return false;
    // With no delimiter the search gives npos, and substr cuts the oversized count to what is
    // left.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // User details and a port alone are not a host: "//me@:80/x" leaves ":80" and is rejected.
    return !host.empty() && host.front() != ':';
}

}  // namespace

UrlOpener& UrlOpener::of(Engine& engine) {
    if (UrlOpener* o = engine.system<UrlOpener>()) return *o;
    throw std::logic_error("the web system is not installed");
}

bool UrlOpener::isWebPage(std::string_view url) {
    if (hasBlanksOrControls(url)) return false;
    const std::string scheme = lowerScheme(url);
    return (scheme == "http" || scheme == "https") && hasHost(url, scheme.size());
}

bool UrlOpener::isOpenable(std::string_view url) {
    if (isWebPage(url)) return true;
    if (hasBlanksOrControls(url)) return false;
    // "mailto:" is 7 characters long, so something must follow it.
    return lowerScheme(url) == "mailto" && url.size() > 7;
}

bool UrlOpener::openURL(std::string_view url) {
    const std::string address(url);
    if (!isOpenable(address)) {
        Log::Error("Refused to open \"" + address + "\": only http, https and mailto addresses are opened");
        return false;
    }
    // Recorded before the system is asked, so an address SDL fails to open still appears in
    // requests().
    requests_.push_back(address);
    if (headless_) {
        Log::Info("Open URL: " + address);
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Error("Cannot open " + address + " in the browser: " + SDL_GetError());
        return false;
    }
    Log::Info("Opened URL: " + address);
    return true;
}

}  // namespace platform
