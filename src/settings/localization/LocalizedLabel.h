#pragma once
// Keeps the Label on its object showing one entry of a string table in the selected
// language: set when the component is enabled and again whenever the selected locale
// changes. For fixed captions of screens ("Settings_Title" of table "UI", say); labels
// whose text a screen builds itself do not need it.
//
// Editor fields: "table" (default "UI"), "entry". Without a Label, or without an engine
// localization system, it does nothing.

#include <string>
#include <string_view>

#include "platform/localization/Locale.h"
#include "platform/scene/Component.h"

namespace platform {
class Localization;
}

namespace Localization {

class LocalizedLabel : public platform::Component {
public:
    std::string table = "UI";
    std::string entry;

    void visitFields(platform::FieldVisitor& v) override;

    // Sets the label's text from the table now.
    void Refresh();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnLocaleChanged(const platform::Locale& locale);
    platform::Localization* subscribed_ = nullptr;  // the engine's system, which outlives the scene
};

}  // namespace Localization
