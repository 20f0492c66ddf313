#pragma once
// The settings screen, reached from the home screen: switches the music and the
// read-to-me voice (SoundManager's stored "Sound" and "Vocal" settings), toggles the
// language between English and French (the engine's selected locale, through the
// LocalizationService), opens the credits, and opens the parents' page behind the age
// gate. Its three labels show each switch's state in the current language, from table
// "UI" ("Music_Text", "ReadToMe_Text", "Language_Text", "On_Text", "Off_Text"): "Music: On",
// "Read to me: Off", "Language: En" (the locale code, first letter upper case). They are
// rebuilt every time the screen is shown and after every switch.
//
// Editor fields: those of Panel; the buttons "homeButton", "readToMeButton",
// "soundButton", "creditsButton", "parentsPageButton", "languageButton" (whose first
// child carries the language label); the labels "soundText" and "vocalText". Optional
// pictures that keep each switch's icon in step with its state: "soundOnSprite",
// "soundOffSprite", "vocalOnSprite", "vocalOffSprite", "englishSprite", "frenchSprite"
// (set on the Image of the button's object).

#include <string_view>

#include "platform/assets/Sprite.h"
#include "platform/core/Object.h"
#include "platform/render/Label.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Settings {

class SettingScreen : public Panel {
public:
    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    // Shows the screen and rebuilds its labels.
    void Show() override;
    using Panel::Show;

private:
    void UpdateSettingsText();
    void UpdateMusicButtonText();
    void UpdateVocalButtonText();
    void UpdateLanguageButtonText();

    void OnHomeButton();
    void OnVocalButton();
    void OnSoundButton();
    void OnParentsPageButton();
    void OnCreditsButton();
    void OnLanguageButton();
    // The age gate's callback: a grown-up's birth year was entered.
    void OnVerifiedAgeParentsPage();

    // Caption + ": " + the On or Off word, from table "UI".
    static std::string SwitchText(std::string_view caption, bool on);
    static void SetIcon(const platform::Ref<platform::Button>& button, const platform::Sprite* sprite);

    platform::Ref<platform::Button> homeButton;
    platform::Ref<platform::Button> readToMeButton;
    platform::Ref<platform::Button> soundButton;
    platform::Ref<platform::Button> creditsButton;
    platform::Ref<platform::Button> parentsPageButton;
    platform::Ref<platform::Button> languageButton;
    platform::Ref<platform::Label> soundText;
    platform::Ref<platform::Label> vocalText;

    const platform::Sprite* soundOnSprite = nullptr;
    const platform::Sprite* soundOffSprite = nullptr;
    const platform::Sprite* vocalOnSprite = nullptr;
    const platform::Sprite* vocalOffSprite = nullptr;
    const platform::Sprite* englishSprite = nullptr;
    const platform::Sprite* frenchSprite = nullptr;
};

}  // namespace Nomvale::UI::Settings
