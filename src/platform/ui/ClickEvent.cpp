#include "platform/ui/ClickEvent.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace platform {

void ClickEvent::Invoke(std::string_view owner) const {
    const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
    if (!snapshot) return;
    for (const Handler& h : *snapshot) {
        try {
            h.call();
        } catch (const std::exception& e) {
            Log::Error(std::string(owner) + ": click handler failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(owner) + ": click handler failed");
        }
    }
}

void ClickEvent::add(Handler h) {
    auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_) : std::make_shared<std::vector<Handler>>();
    next->push_back(std::move(h));
    handlers_ = std::move(next);
}

void ClickEvent::remove(const void* target, const Key& method) {
    if (!handlers_) return;
    for (std::size_t i = handlers_->size(); i-- > 0;) {
        const Handler& h = (*handlers_)[i];
        if (h.target != target || h.method != method) continue;
        auto next = std::make_shared<std::vector<Handler>>(*handlers_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        if (next->empty()) handlers_.reset();
        else handlers_ = std::move(next);
        return;
    }
}

}  // namespace platform
