#pragma once
// Names of the screens for editor-authored button actions (a page's ButtonAction). Each
// member after `none` is the screen's folder under Nomvale::UI, an underscore, and its
// class. Navigation code does not read it.

#include <cstdint>

#include "platform/serialize/FieldVisitor.h"

enum class ScreenEnum : std::int32_t {
    none = 0,
    AgeGate_AgeGateScreen = 1,
    Credits_CreditsScreen = 2,
    Feedback_FeedbackScreen = 3,
    FoodMarbleInfo_FoodMarbleInfoScreen = 4,
    FoodMarbleInfo_FoodMarbleTableScreen = 5,
    GamePlay_GameOverScreen = 6,
    Home_HomeScreen = 7,
    Lobby_LobbyScreen = 8,
    ParentsPage_ParentsPageScreen = 9,
    Settings_SettingScreen = 10,
    Splash_SplashScreen = 11,
    Story_StoryScreen = 12,
    StorySelection_StorySelectionScreen = 13,
    TermsAndCondition_TnDScreen = 14,
};

namespace platform {
template <>
struct EnumNames<ScreenEnum> {
    static constexpr EnumEntry entries[] = {
        {"none", 0},
        {"AgeGate_AgeGateScreen", 1},
        {"Credits_CreditsScreen", 2},
        {"Feedback_FeedbackScreen", 3},
        {"FoodMarbleInfo_FoodMarbleInfoScreen", 4},
        {"FoodMarbleInfo_FoodMarbleTableScreen", 5},
        {"GamePlay_GameOverScreen", 6},
        {"Home_HomeScreen", 7},
        {"Lobby_LobbyScreen", 8},
        {"ParentsPage_ParentsPageScreen", 9},
        {"Settings_SettingScreen", 10},
        {"Splash_SplashScreen", 11},
        {"Story_StoryScreen", 12},
        {"StorySelection_StorySelectionScreen", 13},
        {"TermsAndCondition_TnDScreen", 14},
    };
};
}  // namespace platform
