// The settings screen from its scene file: its labels in both languages, the music and
// read-to-me switches (stored, and still so at the next launch), and the way to the
// parents' page behind the age gate.

#include <string>
#include <vector>

#include "settings/AgeGateScreen.h"
#include "settings/SettingScreen.h"
#include "settings/SettingsFixture.h"

namespace {

using Nomvale::SoundType;
using Nomvale::UI::PanelManager;
using Nomvale::UI::AgeGate::AgeGateScreen;
using Nomvale::UI::Settings::SettingScreen;

// Every test presses real buttons by their scene paths and then reads back the labels, the panel
// stack and the sound manager, so the wiring in the scene file is exercised along with the code.
// The fixture launches the engine on an emptied data folder and puts settings on the stack, which
// is why the switches start as On. The helpers look their objects up by path at each call and keep
// nothing, so they stay valid after a relaunch has replaced the engine.
class SettingScreenTest : public nvtest::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        OpenSettings();
    }
    // Also called after Relaunch(), where the exact stack shows that no panel of the previous run
    // is left on it.
    void OpenSettings() {
        PanelManager::ShowPanel<SettingScreen>(true);
        ASSERT_EQ(Stack(), "SettingScreen");
    }
    std::string Music() { return Text("Canvas/SettingScreen/frame/panel/soundText"); }
    std::string Voice() { return Text("Canvas/SettingScreen/frame/panel/vocalText"); }
    std::string Language() { return Text("Canvas/SettingScreen/frame/panel/languageButton/languageText"); }
};

TEST_F(SettingScreenTest, TheLanguageButtonRelabelsEverySwitchInTheOtherLanguage) {
    std::vector<std::string> announced;
    // The handler writes to a local vector and is registered under this test's address, so it has
    // to be removed before the test body ends.
    Localization::LocalizationService::LanguageChanged.Add(this,
                                                           [&](const std::string& code) { announced.push_back(code); });
    EXPECT_EQ(Music(), "Music: On");
    EXPECT_EQ(Voice(), "Read to me: On");
    EXPECT_EQ(Language(), "Language: En");

    Click("Canvas/SettingScreen/frame/panel/languageButton");
    EXPECT_EQ(announced, std::vector<std::string>{"fr"});
    EXPECT_EQ(Music(), "Musique: Oui");
    EXPECT_EQ(Voice(), "Raconte-moi: Oui");
    EXPECT_EQ(Language(), "Langue: Fr");
    frames(1);
    EXPECT_EQ(Text("Canvas/SettingScreen/frame/panel/title/text"), "Réglages");  // the fixed captions follow

    Click("Canvas/SettingScreen/frame/panel/languageButton");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(announced, (std::vector<std::string>{"fr", "en"}));
    EXPECT_EQ(Language(), "Language: En");
    EXPECT_EQ(Text("Canvas/SettingScreen/frame/panel/title/text"), "Settings");
    Localization::LocalizationService::LanguageChanged.Remove(this);
}

TEST_F(SettingScreenTest, MusicSwitchesOffAndOnAndStaysSoAtTheNextLaunch) {
    ASSERT_TRUE(Sound().isSoundEnabled());
    Click("Canvas/SettingScreen/frame/panel/soundButton");
    EXPECT_EQ(Music(), "Music: Off");
    EXPECT_FALSE(Sound().bgSource->isPlaying());
    // Switching off both stops the source and resets the remembered track to none.
    EXPECT_EQ(Sound().currentBgSound, SoundType::none);

    // The new run reads the same data folder, so Off can only come from what the click stored.
    Relaunch();
    OpenSettings();
    EXPECT_EQ(Music(), "Music: Off");
    EXPECT_EQ(Voice(), "Read to me: On");
    Click("Canvas/SettingScreen/frame/panel/soundButton");
    EXPECT_EQ(Music(), "Music: On");
    // Searching backwards from position 0 is a starts-with test: the description must begin with
    // the menu clip.
    EXPECT_EQ(Sound().bgSource->describe().rfind("menu", 0), 0u) << Sound().bgSource->describe();

    Relaunch();
    OpenSettings();
    EXPECT_EQ(Music(), "Music: On");
}

TEST_F(SettingScreenTest, TheReadToMeSwitchOnlyChangesTheStoredSettingAndItsLabel) {
    Click("Canvas/SettingScreen/frame/panel/readToMeButton");
    EXPECT_FALSE(Sound().isVocalEnabled());
    // The -1 is neither 0 (off) nor 1 (on), so it can't pass for a stored switch.
    EXPECT_EQ(engine->settings().GetFloat("Vocal", -1), 0.0f);
    EXPECT_EQ(Voice(), "Read to me: Off");
    EXPECT_EQ(Music(), "Music: On");
    EXPECT_TRUE(Sound().isSoundEnabled());
    Click("Canvas/SettingScreen/frame/panel/readToMeButton");
    EXPECT_EQ(Voice(), "Read to me: On");
    EXPECT_EQ(engine->settings().GetFloat("Vocal", -1), 1.0f);
}

TEST_F(SettingScreenTest, TheParentsPageLiesBehindTheAgeGate) {
    // A fixed clock keeps the outcome the same in any year: 1980 gives 2025 - 1980 = 45, well past
    // the adult age.
    Screen<AgeGateScreen>().localNow = [] { return platform::LocalDateTime{2025, 6, 1, 12, 0, 0}; };
    Click("Canvas/SettingScreen/frame/panel/parentsPageButton");
    EXPECT_EQ(Stack(), "SettingScreen AgeGateScreen");
    EXPECT_TRUE(Screen<AgeGateScreen>().IsShown());
    // Settings stay on the stack beneath the gate but are hidden; being stacked and being shown
    // are separate states.
    EXPECT_FALSE(Screen<SettingScreen>().IsShown());
    // There is no confirm key: the fourth digit triggers the check. The odd spelling in the path
    // has to match the object's name in the scene.
    for (const char* key : {"1", "9", "8", "0"}) Click(std::string(kGate) + "/frame/panel/keyBoardButttons" + key);
    EXPECT_EQ(Stack(), "SettingScreen ParentsPageScreen");
    EXPECT_FALSE(AgeGateScreen::onVerifiedAgeGate);
    EXPECT_FALSE(Screen<AgeGateScreen>().IsShown());

    // The parents' page opens the maker's pages in the browser and comes back to settings.
    Click("Canvas/ParentsPageScreen/frame/panel/privacyButton");
    Click("Canvas/ParentsPageScreen/frame/panel/keepInTouchButton");
    const auto opened = platform::UrlOpener::of(*engine).requests();
    // Fatal on purpose, since the next lines index both requests.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://privacy.nomvale.invalid/");
    EXPECT_EQ(opened[1], "https://www.nomvale.invalid/#contact");
    Service().ChangeLanguage("fr");
    Click("Canvas/ParentsPageScreen/backButton");
    EXPECT_EQ(Stack(), "SettingScreen");
    EXPECT_TRUE(Screen<SettingScreen>().IsShown());
    EXPECT_EQ(Language(), "Langue: Fr");  // rebuilt when shown again

    // Leaving the gate with its back button goes back to settings, nothing else.
    Click("Canvas/SettingScreen/frame/panel/parentsPageButton");
    Click(std::string(kGate) + "/backButton");
    EXPECT_EQ(Stack(), "SettingScreen");
    // Leaving without an answer must also disarm the gate, or the old callback would still be set
    // at the next showing.
    EXPECT_FALSE(AgeGateScreen::onVerifiedAgeGate);
}

}  // namespace
