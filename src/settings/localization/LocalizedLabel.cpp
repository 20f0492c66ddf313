/*
 * Looks up one string-table entry and writes it to the Label on the same object, on enabling and
 * on each locale change until it is disabled.
 */
#include "settings/localization/LocalizedLabel.h"

#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace Localization {

void LocalizedLabel::visitFields(platform::FieldVisitor& v) {
    v("table", table);
    v("entry", entry);
}

void LocalizedLabel::Refresh() {
    platform::Label* label = gameObject().getComponent<platform::Label>();
    platform::Localization* localization = engine().system<platform::Localization>();
    // An empty entry leaves the label's present text as it is.
    if (!label || !localization || entry.empty()) return;
    label->setText(localization->getString(table, entry));
}

void LocalizedLabel::OnEnabled() {
    if (platform::Localization* localization = engine().system<platform::Localization>()) {
        localization->selectedLocaleChanged.Add(this, &LocalizedLabel::OnLocaleChanged);
        // Kept so that OnDisabled removes the handler from the same system that received it.
        subscribed_ = localization;
    }
    // Catches up with a locale change that came while the component was disabled.
    Refresh();
}

void LocalizedLabel::OnDisabled() {
    if (subscribed_) subscribed_->selectedLocaleChanged.Remove(this, &LocalizedLabel::OnLocaleChanged);
    subscribed_ = nullptr;
}

void LocalizedLabel::OnLocaleChanged(const platform::Locale&) { Refresh(); }

}  // namespace Localization
