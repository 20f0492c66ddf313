// A panel as a scene file declares it: its editor fields, and the click sound its listed
// buttons play.

#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "shell/ShellFixture.h"

namespace nvtest {
namespace {

using Nomvale::SoundManager;
using Nomvale::UI::PanelManager;

// The panel comes from a scene document rather than AddPanel, so its fields pass through the
// loader. The presses then go from the unlisted button to the listed one, and last to the listed
// one with sound off.
TEST_F(ShellTest, ListedButtonsPlayTheClickSoundOnEveryPress) {
    // ShellTest installs only input, so audio has to be added here before the source, the manager
    // and the clip lookup use it.
    platform::installAudio(*engine, platform::PlatformConfig{});
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<platform::Canvas>();
    registry.add<PanelA>();

    platform::GameObject& sound = scene().createObject("Sound");
    auto& effects = sound.addComponent<platform::AudioSource>();
    auto& manager = sound.addComponent<SoundManager>();
    manager.sfxSource = &effects;
    Nomvale::StorySoundData clips;
    clips.buttonClick = engine->assets().clip("audio/sfx/click.ogg");
    ASSERT_NE(clips.buttonClick, nullptr);
    manager.UseContent(clips, nullptr, nullptr);

    const nlohmann::json document = {
        {"objects",
         {{{"name", "Screen"},
           {"rect", true},
           {"components",
            {{{"type", "Canvas"}}, {{"type", "PanelA"}, {"uiButtons", {"Screen/Play"}}, {"isBackAllowed", false}}}},
           {"children",
            {{{"name", "Play"}, {"rect", true}, {"components", {{{"type", "Button"}}}}},
             {{"name", "Other"}, {"rect", true}, {"components", {{{"type", "Button"}}}}}}}}}}};
    platform::SceneLoader loader(scene(), engine->assets(), registry);
    ASSERT_TRUE(loader.loadDocument(document, "panel-test")) << loader.errors().front();
    // Registration waits 0.1 s after creation; seven frames of 1/60 s make about 0.117 s, so
    // GetPanel can find the panel only from here on.
    Register();

    auto* panel = PanelManager::GetPanel<PanelA>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isBackAllowed);
    auto* play = scene().find("Screen/Play")->getComponent<platform::Button>();
    auto* other = scene().find("Screen/Other")->getComponent<platform::Button>();

    // Other goes first, while nothing has played yet, so silence here can only mean that this
    // press made no sound.
    other->click();
    EXPECT_FALSE(effects.isPlaying()) << "only listed buttons click";
    play->click();
    play->click();
    // Two entries of the same clip: the second press adds a sound and neither cuts off nor
    // replaces the first.
    EXPECT_EQ(effects.playingClips(), (std::vector<const platform::AudioClip*>{clips.buttonClick, clips.buttonClick}));

    // Empties the source of the two earlier clicks; otherwise they would still count as playing in
    // the last check.
    effects.Stop();
    manager.isSoundEnabled(false);
    play->click();
    EXPECT_FALSE(effects.isPlaying()) << "the click sound follows the Sound setting";
}

}  // namespace
}  // namespace nvtest
