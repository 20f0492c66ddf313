/*
 * Turns button clicks into changes of the sound, voice and language state held by SoundManager and
 * LocalizationService, then redraws the labels and icons by reading that state back. The screen
 * keeps no copy of the switches, so a redraw is enough to bring it up to date. The parents' page
 * is reached in two stages: a static callback is handed to the age gate, the gate is shown, and
 * the callback replaces the gate with the page.
 */
#include "settings/SettingScreen.h"

#include <cctype>
#include <string>

#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/AgeGateScreen.h"
#include "settings/CreditsScreen.h"
#include "settings/ParentsPageScreen.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::Settings {
namespace {

constexpr std::string_view kTable = "UI";

// Without a service the entry name itself is returned, so a label reads "Music_Text" rather than
// going blank.
std::string Lookup(std::string_view entry) {
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    if (!service) {
        platform::Log::Warning("SettingScreen: there is no localization service for \"" + std::string(entry) + "\"");
        return std::string(entry);
    }
    return service->GetLocalizedString(kTable, entry);
}

// May return null, after logging a warning on each such call; callers have to test the result.
SoundManager* Sound() {
    SoundManager* sound = SoundManager::inst.get();
    if (!sound) platform::Log::Warning("SettingScreen: there is no sound manager");
    return sound;
}

}  // namespace

void SettingScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("homeButton", homeButton);
    v("readToMeButton", readToMeButton);
    v("soundButton", soundButton);
    v("creditsButton", creditsButton);
    v("parentsPageButton", parentsPageButton);
    v("languageButton", languageButton);
    v("soundText", soundText);
    v("vocalText", vocalText);
    v("soundOnSprite", soundOnSprite);
    v("soundOffSprite", soundOffSprite);
    v("vocalOnSprite", vocalOnSprite);
    v("vocalOffSprite", vocalOffSprite);
    v("englishSprite", englishSprite);
    v("frenchSprite", frenchSprite);
}

// Click handlers are added here and not in Show, because Show runs again at each showing and would
// repeat the additions.
void SettingScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = homeButton.get()) b->onClick().Add(this, &SettingScreen::OnHomeButton);
    if (platform::Button* b = readToMeButton.get()) b->onClick().Add(this, &SettingScreen::OnVocalButton);
    if (platform::Button* b = soundButton.get()) b->onClick().Add(this, &SettingScreen::OnSoundButton);
    if (platform::Button* b = parentsPageButton.get()) b->onClick().Add(this, &SettingScreen::OnParentsPageButton);
    if (platform::Button* b = creditsButton.get()) b->onClick().Add(this, &SettingScreen::OnCreditsButton);
    if (platform::Button* b = languageButton.get()) b->onClick().Add(this, &SettingScreen::OnLanguageButton);
}

void SettingScreen::Show() {
    Panel::Show();
    // Rebuilding at each showing picks up state that changed while the screen was hidden.
    UpdateSettingsText();
}

void SettingScreen::UpdateSettingsText() {
    UpdateVocalButtonText();
    UpdateMusicButtonText();
    UpdateLanguageButtonText();
}

std::string SettingScreen::SwitchText(std::string_view caption, bool on) {
    // SwitchText("Music_Text", true) joins the texts of "Music_Text" and "On_Text"; both are
    // looked up now, so the result must be rebuilt after a language change.
    return Lookup(caption) + ": " + Lookup(on ? "On_Text" : "Off_Text");
}

void SettingScreen::SetIcon(const platform::Ref<platform::Button>& button, const platform::Sprite* sprite) {
    // The pictures are optional: an unassigned one leaves the button's current image in place
    // instead of clearing it.
    if (!sprite) return;
    if (const platform::Button* b = button.get())
        if (platform::Image* image = b->gameObject().getComponent<platform::Image>()) image->setSprite(sprite);
}

void SettingScreen::UpdateMusicButtonText() {
    const SoundManager* sound = Sound();
    // A missing sound manager reads as off, so the label and icon agree with each other even then.
    const bool on = sound && sound->isSoundEnabled();
    if (platform::Label* label = soundText.get()) label->setText(SwitchText("Music_Text", on));
    SetIcon(soundButton, on ? soundOnSprite : soundOffSprite);
}

void SettingScreen::UpdateVocalButtonText() {
    const SoundManager* sound = Sound();
    const bool on = sound && sound->isVocalEnabled();
    if (platform::Label* label = vocalText.get()) label->setText(SwitchText("ReadToMe_Text", on));
    SetIcon(readToMeButton, on ? vocalOnSprite : vocalOffSprite);
}

void SettingScreen::UpdateLanguageButtonText() {
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    std::string code = service ? service->IdentifierCode() : std::string();
    // The empty test guards code[0] when there is no service. The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF. For example, "fr" becomes
    // "Fr".
    if (!code.empty()) code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    platform::Button* button = languageButton.get();
    if (!button) return;
    // child(0) is asked for only when a child exists; a button without a labelled first child
    // still gets its icon below.
    if (button->gameObject().childCount() > 0)
        if (platform::Label* label = button->gameObject().child(0).getComponent<platform::Label>())
            label->setText(Lookup("Language_Text") + ": " + code);
    // The comparison uses the capitalised code made above, so it must stay "Fr" and not "fr". Any
    // other code, including the empty one, picks the English picture.
    SetIcon(languageButton, code == "Fr" ? frenchSprite : englishSprite);
}

void SettingScreen::OnSoundButton() {
    SoundManager* sound = Sound();
    if (!sound) return;
    // One overloaded name both reads and writes: the inner call reads the setting, the outer one
    // stores its opposite.
    sound->isSoundEnabled(!sound->isSoundEnabled());
    UpdateMusicButtonText();
    // The setting is read again after the write, so playback follows what the manager now reports.
    if (sound->isSoundEnabled()) {
        sound->PlayBGSound(SoundType::BG);
    } else {
        sound->StopBgSounds();
    }
}

void SettingScreen::OnVocalButton() {
    SoundManager* sound = Sound();
    if (!sound) return;
    sound->isVocalEnabled(!sound->isVocalEnabled());
    UpdateVocalButtonText();
}

void SettingScreen::OnLanguageButton() {
    Localization::LocalizationService* service = Localization::LocalizationService::Get();
    if (!service) {
        platform::Log::Warning("SettingScreen: there is no localization service to change the language");
        return;
    }
    // CurrentLanguage throws for a locale that is neither English nor French, so these two cases
    // cover each value it can return. A further language would need a case here and a branch
    // there.
    switch (service->CurrentLanguage()) {
        case Localization::Language::English:
            service->ChangeLanguage("fr");
            break;
        case Localization::Language::French:
            service->ChangeLanguage("en");
            break;
    }
    // All the texts are rebuilt, not just the language label, because the captions and the On and
    // Off words depend on the language too.
    UpdateSettingsText();
}

void SettingScreen::OnCreditsButton() { PanelManager::ShowPanel<Credits::CreditsScreen>(true); }

void SettingScreen::OnHomeButton() { PanelManager::PrevPanel(false, false); }

void SettingScreen::OnParentsPageButton() {
    // Held by handle: a screen destroyed meanwhile is simply not called.
    AgeGate::AgeGateScreen::onVerifiedAgeGate = [self = platform::Ref<SettingScreen>(this)] {
        if (SettingScreen* screen = self.get()) {
            screen->OnVerifiedAgeParentsPage();
        } else {
            AgeGate::AgeGateScreen::onVerifiedAgeGate = nullptr;
            // With this screen gone there is nowhere to lead on to, so the gate is closed and the
            // parents' page is not opened.
            PanelManager::PrevPanel(false, false);
        }
    };
    // Shown only after the callback is in place, so the gate has something to call as soon as a
    // year is entered.
    PanelManager::ShowPanel<AgeGate::AgeGateScreen>(true);
}

void SettingScreen::OnVerifiedAgeParentsPage() {
    AgeGate::AgeGateScreen::onVerifiedAgeGate = nullptr;
    // The gate is left before the page is shown, so the page's back button leads to this screen
    // and not to the gate.
    PanelManager::PrevPanel(false, false);
    PanelManager::ShowPanel<ParentsPage::ParentsPageScreen>(true);
}

}  // namespace Nomvale::UI::Settings
