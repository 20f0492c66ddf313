#pragma once
// Opens web addresses in the system browser. Only http, https and mailto addresses are
// handed to the system (never file:, intent:, javascript: or app schemes: the player is
// a child); anything else is refused with an error line. Every accepted request is
// recorded in order. A headless run opens nothing: it logs "Open URL: <address>" and
// records it, so tests and the automation driver can check what would have opened.
//
// Lifecycle: installed once into the engine by installWeb() and owned by it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"

namespace platform {

class Engine;

class UrlOpener : public EngineSystem {
public:
    explicit UrlOpener(bool headless) : headless_(headless) {}

    // The engine's opener; throws std::logic_error when the web system is not installed.
    static UrlOpener& of(Engine& engine);

    // True when the address was accepted (and, in a windowed run, the system took it).
    bool openURL(std::string_view url);

    // Accepted requests, oldest first.
    std::span<const std::string> requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    // An http, https or mailto address without spaces or control characters.
    static bool isOpenable(std::string_view url);
    // An http or https address with a host: what a web view may load.
    static bool isWebPage(std::string_view url);

private:
    bool headless_;
    std::vector<std::string> requests_;
};

}  // namespace platform
