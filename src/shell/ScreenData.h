#pragma once
// An authored description of a screen: its class and namespace names and its buttons.
// Nothing reads it during play.

#include <string>
#include <vector>

#include "platform/serialize/FieldVisitor.h"
#include "shell/ButtonAction.h"

namespace Nomvale::UI::Story {

struct ScreenData {
    std::string screenName;
    std::string nameSpace;
    std::vector<ButtonAction> buttons;

    void visitFields(platform::FieldVisitor& v) {
        v("screenName", screenName);
        v("nameSpace", nameSpace);
        v("buttons", buttons);
    }
};

}  // namespace Nomvale::UI::Story
