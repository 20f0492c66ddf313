#pragma once
// A request to load every string table of the selected locale (Localization::
// loadSelectedLocaleTables). The Localization system reads one table file per frame, so
// the request is done on a later frame than the one that made it, never at once; the
// caller polls isDone() once per frame. Handles are cheap copies of one shared request.
// The table pointers stay valid while the engine runs.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/localization/Locale.h"

namespace platform {

class StringTable;

class TableLoad {
public:
    // A handle to no request: never done.
    TableLoad() = default;

    bool isDone() const { return state_ && state_->done; }
    // The tables loaded, in file-name order; empty until done. A malformed table is left
    // out (see errors()).
    std::span<const StringTable* const> tables() const {
        return isDone() ? std::span<const StringTable* const>(state_->tables) : std::span<const StringTable* const>();
    }
    // One entry per table that could not be loaded: its "<file>:<line>: <problem>" lines.
    std::span<const std::string> errors() const {
        return state_ ? std::span<const std::string>(state_->errors) : std::span<const std::string>();
    }
    // The locale that was selected when the request was made.
    const LocaleIdentifier& locale() const {
        static const LocaleIdentifier none;
        return state_ ? state_->locale : none;
    }

    // Shared with the Localization system, which fills it.
    struct State {
        LocaleIdentifier locale;
        std::vector<std::string> pending;  // table names still to read
        std::uint64_t requestFrame = 0;
        bool done = false;
        std::vector<const StringTable*> tables;
        std::vector<std::string> errors;
    };
    explicit TableLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
