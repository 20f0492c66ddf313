// The age gate from its scene file: typing a birth year on the keypad (leading zeros,
// delete), the years it accepts and refuses against the settings, and showing it with
// no verification callback.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "settings/AgeGateScreen.h"
#include "settings/GrownUpSettings.h"
#include "settings/SettingScreen.h"
#include "settings/SettingsFixture.h"

namespace {

using Nomvale::UI::PanelManager;
using Nomvale::UI::AgeGate::AgeGateScreen;
using Nomvale::UI::Settings::SettingScreen;

class AgeGateScreenTest : public nvtest::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        gate = &Screen<AgeGateScreen>();
        gate->localNow = [] { return platform::LocalDateTime{2025, 3, 14, 9, 30, 0}; };
        PanelManager::ShowPanel<SettingScreen>(true);
    }
    void TearDown() override {
        AgeGateScreen::onVerifiedAgeGate = nullptr;
        SettingsTest::TearDown();
    }
    // Arms the gate with a callback that counts its runs and closes the gate as openers do.
    void Open() {
        AgeGateScreen::onVerifiedAgeGate = [this] {
            ++verified;
            AgeGateScreen::onVerifiedAgeGate = nullptr;
            PanelManager::PrevPanel(false, false);
        };
        PanelManager::ShowPanel<AgeGateScreen>(true);
        ASSERT_EQ(Stack(), "SettingScreen AgeGateScreen");
    }
    // Presses the keys of `keys`: digits, and '<' for delete.
    void Type(const std::string& keys) {
        for (const char k : keys)
            Click(std::string(kGate) +
                  (k == '<' ? "/frame/panel/backSpaceButton" : "/frame/panel/keyBoardButttons" + std::string(1, k)));
    }
    std::string Shown() { return Text(std::string(kGate) + "/frame/panel/entry/ageText"); }

    AgeGateScreen* gate = nullptr;
    int verified = 0;
};

TEST_F(AgeGateScreenTest, DigitsAreTypedAndDeletedAndLeadingZerosDoNotCountTowardsTheYear) {
    Open();
    Type("001");
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(gate->AgeInt(), 1);
    Type("<<<<");  // an empty entry stays empty
    EXPECT_EQ(Shown(), "");
    Type("19<");
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(Stack(), "SettingScreen AgeGateScreen");
    EXPECT_TRUE(platform::Log::Contains("Key is Pressed on Keyboard : 9", platform::LogLevel::Info));
    Type("98");
    EXPECT_EQ(verified, 0);  // three digits: waiting
    Type("0");               // 1980
    EXPECT_EQ(verified, 1);
    EXPECT_EQ(Stack(), "SettingScreen");
    EXPECT_TRUE(Screen<SettingScreen>().IsShown());
}

TEST_F(AgeGateScreenTest, AYearIsAcceptedWhenLaterThanTheEarliestAndOlderThanTheAdultAge) {
    struct Case {
        const char* keys;
        bool accepted;
    };
    // In 2025, with the earliest birth year 1900 and the adult age 18.
    const Case cases[] = {{"1980", true},  {"2006", true},  {"1901", true},  {"0002001", true},
                          {"2007", false}, {"2025", false}, {"2030", false}, {"1900", false},
                          {"1899", false}, {"1000", false}, {"9999", false}};
    for (const Case& c : cases) {
        verified = 0;
        Open();
        Type(c.keys);
        EXPECT_EQ(verified, c.accepted ? 1 : 0) << c.keys;
        EXPECT_EQ(gate->IsRefusing(), !c.accepted) << c.keys;
        frames(30);
        EXPECT_EQ(Stack(), "SettingScreen") << c.keys;  // closed either way
        EXPECT_FALSE(AgeGateScreen::onVerifiedAgeGate) << c.keys;
    }

    engine->settings().SetFloat(Nomvale::GrownUpSettings::kEarliestBirthYearKey, 1950);
    engine->settings().SetFloat(Nomvale::GrownUpSettings::kAdultAgeKey, 21);
    for (const Case& c : {Case{"1951", true}, Case{"1950", false}, Case{"2003", true}, Case{"2004", false}}) {
        verified = 0;
        Open();
        Type(c.keys);
        EXPECT_EQ(verified, c.accepted ? 1 : 0) << c.keys << " with 1950 and 21";
        frames(30);
    }
}

TEST_F(AgeGateScreenTest, ARefusedYearClearsTheCallbackSoTheNextAttemptNeedsTheOpenerAgain) {
    Click("Canvas/SettingScreen/frame/panel/parentsPageButton");
    ASSERT_EQ(Stack(), "SettingScreen AgeGateScreen");
    Type("2020");
    EXPECT_FALSE(AgeGateScreen::onVerifiedAgeGate);
    frames(30);
    EXPECT_EQ(Stack(), "SettingScreen");

    // Shown with no callback, the gate closes itself at once and settings come back.
    PanelManager::ShowPanel<AgeGateScreen>(true);
    EXPECT_EQ(Stack(), "SettingScreen");
    EXPECT_FALSE(gate->IsShown());
    EXPECT_TRUE(Screen<SettingScreen>().IsShown());

    // Every opening starts with an empty entry.
    Click("Canvas/SettingScreen/frame/panel/parentsPageButton");
    EXPECT_EQ(Shown(), "");
    Type("1975");
    EXPECT_EQ(Stack(), "SettingScreen ParentsPageScreen");
}

TEST_F(AgeGateScreenTest, AWrongYearShakesTheEntryWithASoundBeforeTheGateCloses) {
    platform::Transform& entry = At(std::string(kGate) + "/frame/panel/entry").transform();
    const platform::Vec3 rest = entry.localPosition();
    platform::Label& digits = *At(std::string(kGate) + "/frame/panel/entry/ageText").getComponent<platform::Label>();
    const platform::Color colour = digits.color();
    Open();
    Sound().sfxSource->Stop();
    Type("2020");
    EXPECT_NE(Sound().sfxSource->describe().find("refuse"), std::string::npos) << Sound().sfxSource->describe();
    EXPECT_NE(digits.color(), colour);
    float reach = 0;
    for (int f = 0; f < 20; ++f) {  // a third of a second: still shaking, keys do nothing
        frames(1);
        reach = std::max(reach, std::abs(entry.localPosition().x - rest.x));
    }
    EXPECT_GT(reach, 5.0f);
    Type("1980");
    EXPECT_EQ(Shown(), "2020");
    EXPECT_EQ(verified, 0);
    EXPECT_EQ(Stack(), "SettingScreen AgeGateScreen");
    frames(10);
    EXPECT_EQ(Stack(), "SettingScreen");
    EXPECT_EQ(entry.localPosition().x, rest.x);
    EXPECT_EQ(digits.color(), colour);

    // The back key during the shake closes the gate once, and leaves the entry at rest.
    Open();
    Type("2020");
    frames(5);
    platform::Input::current()->injectBack();
    frames(40);
    EXPECT_EQ(Stack(), "SettingScreen");
    EXPECT_EQ(entry.localPosition().x, rest.x);
    EXPECT_EQ(digits.color(), colour);
}

TEST_F(AgeGateScreenTest, EveryKeyPlaysTheClickSound) {
    Open();
    Sound().sfxSource->Stop();
    Type("7");
    EXPECT_NE(Sound().sfxSource->describe().find("click"), std::string::npos) << Sound().sfxSource->describe();
    Sound().sfxSource->Stop();
    Type("<");
    EXPECT_NE(Sound().sfxSource->describe().find("click"), std::string::npos) << "delete is a listed button";
}

}  // namespace
