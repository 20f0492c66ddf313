#pragma once
// An authored description of one button of a screen: the screen it leads to, or whether
// it goes back. Nothing reads it during play.

#include <string>

#include "platform/serialize/FieldVisitor.h"
#include "shell/ScreenEnum.h"

namespace Nomvale::UI::Story {

struct ButtonAction {
    std::string buttonName;
    ScreenEnum MoveToScreen = ScreenEnum::none;
    bool isBackButton = false;

    void visitFields(platform::FieldVisitor& v) {
        v("buttonName", buttonName);
        v("MoveToScreen", MoveToScreen);
        v("isBackButton", isBackButton);
    }
};

}  // namespace Nomvale::UI::Story
