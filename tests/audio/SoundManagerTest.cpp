// The sound manager on the null audio device: settings and first run, music, effects,
// story narration and mini-game voice-overs by story and page, the plate game's delayed
// second clip, and the ducking of the narration under marble voice-overs.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "platform/EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"

namespace {

using Nomvale::GameSounds;
using Nomvale::SoundManager;
using Nomvale::SoundType;
using platform::AudioClip;
using platform::AudioSource;

namespace fs = std::filesystem;

// A silent 16-bit mono WAV of `seconds` at 8000 Hz (lengths are exact).
void WriteWav(const fs::path& file, double seconds) {
    // Rounding rather than truncating keeps a product that lands just under a whole number from
    // losing a sample. 0.5 s gives 4000 samples, hence 8000 data bytes.
    const auto samples = static_cast<std::uint32_t>(std::lround(seconds * 8000));
    const std::uint32_t bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the value's bytes as they lie in memory, so the fields come out in the
    // little-endian order that WAV expects when the host is little-endian.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 36 header bytes plus the data, so 8036
    // for a clip of 0.5 s.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format fields have to agree with the arithmetic above: 8000 samples a second at 2 bytes
    // each make the 16000 bytes a second, and one channel makes a frame of 2 bytes.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Clip names and lengths in seconds. Story s, game page g: "s<s>p<g>..."; page 0 of every
// story opens its plate game with two clips, the other pages with one.
std::vector<std::pair<std::string, double>> ClipList() {
    // The tests count frames against these lengths, so changing one means revisiting the waits
    // that depend on it. The music test, for instance, splits the 3 s of musicBg into 2 s and 1 s.
    std::vector<std::pair<std::string, double>> list = {
        {"water", 0.5},   {"click", 0.5},   {"eating", 0.5}, {"beep", 0.5},
        {"storyBg", 3.0}, {"musicBg", 3.0}, {"marble", 0.5}, {"line", 0.5},
    };
    // Four stories with 2 clips of their own and 4 x 4 page clips add 72 files to the 8 above. A
    // plate2 file is written for every page, although Build attaches it to page 0 only.
    for (int s = 0; s < 4; ++s) {
        const std::string story = "s" + std::to_string(s);
        list.push_back({story + "thanks", 2.0});
        list.push_back({story + "intro", 1.5});
        for (int g = 0; g < 4; ++g) {
            const std::string page = story + "p" + std::to_string(g);
            list.push_back({page + "vocal", 2.0});
            list.push_back({page + "gobble", 1.0});
            list.push_back({page + "plate1", 1.0});
            list.push_back({page + "plate2", 0.5});
        }
    }
    return list;
}

// The clips are written once for the suite, while each test gets its own engine from SetUp. A test
// then calls Build to load the manager and its content, and steps the engine to let time pass. The
// source accessors rely on the scene objects that Build loads.
class SoundManagerTest : public nvtest::EngineTest {
protected:
    // The process id keeps test processes that run side by side out of each other's folder. Within
    // one process every call gives the same path, so setup, tests and teardown agree on it.
    static fs::path ContentDir() {
        return fs::temp_directory_path() / ("nomvale-sound-test-" + std::to_string(::getpid()));
    }

    // Creating the nested folder also creates its parent, and the files must exist before a test
    // asks the asset store for a clip.
    static void SetUpTestSuite() {
        fs::create_directories(ContentDir() / "audio");
        for (const auto& [name, seconds] : ClipList()) WriteWav(ContentDir() / "audio" / (name + ".wav"), seconds);
    }
    static void TearDownTestSuite() { fs::remove_all(ContentDir()); }

    // The order matters: the audio system is installed into an engine that already exists, and the
    // component types are registered before Build loads a scene that refers to them by name.
    void SetUp() override {
        platform::EngineOptions o = testOptions();
        o.dataDir = ContentDir() / "data";
        o.contentDir = ContentDir();
        createEngine(o);
        platform::installAudio(*engine, platform::PlatformConfig{.headless = true});
        Nomvale::RegisterAudioComponents();
        awaken();
    }

    // The manager with its three sources, as the game scene holds it; `settings` are
    // stored before it is created.
    SoundManager& Build(const std::vector<std::pair<std::string, float>>& settings = {{"Sound", 1}, {"Vocal", 1}}) {
        // An empty list stores nothing, which is how the first-run test gets an engine whose keys
        // are missing.
        for (const auto& [key, value] : settings) engine->settings().SetFloat(key, value);
        // The three source paths must match the names of the child objects below, and Source()
        // looks up the same paths. The lowerVolume of 0.2 is the value the ducking test expects.
        const nlohmann::json scene = {{"objects",
                                       {{{"name", "Sound"},
                                         {"components",
                                          {{{"type", "SoundManager"},
                                            {"vocalSource", "Sound/Voice"},
                                            {"bgSource", "Sound/Music"},
                                            {"sfxSource", "Sound/Effects"},
                                            {"lowerVolume", 0.2}}}},
                                         {"children",
                                          {{{"name", "Voice"}, {"components", {{{"type", "AudioSource"}}}}},
                                           {{"name", "Music"}, {"components", {{{"type", "AudioSource"}}}}},
                                           {{"name", "Effects"}, {"components", {{{"type", "AudioSource"}}}}}}}}}}};
        platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
        EXPECT_TRUE(loader.loadDocument(scene, "sound-test")) << (loader.errors().empty() ? "" : loader.errors()[0]);
        // The manager is reached through its static instance, so the scene has to be loaded first.
        // The check reports a null pointer but does not end the test.
        SoundManager* m = SoundManager::inst.get();
        EXPECT_NE(m, nullptr);

        soundData.water = Clip("water");
        soundData.buttonClick = Clip("click");
        soundData.hippoEatingSound = Clip("eating");
        soundData.BeepStorySelection = Clip("beep");
        soundData.storyBg = Clip("storyBg");
        soundData.musicBg = Clip("musicBg");
        stories.storyWiseData.resize(4);
        // Every story and page gets clips named after its own indices, so a wrong lookup shows up
        // as a wrong name: story 2, page 1 holds s2p1vocal.
        for (int s = 0; s < 4; ++s) {
            Nomvale::StoryWiseSoundData& story = stories.storyWiseData[static_cast<std::size_t>(s)];
            const std::string id = "s" + std::to_string(s);
            story.thankYouPage = Clip(id + "thanks");
            story.balancedMealSoundData.introVo = {Clip(id + "intro")};
            story.GameSounds.resize(4);
            for (int g = 0; g < 4; ++g) {
                Nomvale::GameSoundData& page = story.GameSounds[static_cast<std::size_t>(g)];
                const std::string pid = id + "p" + std::to_string(g);
                page.storyVocal = Clip(pid + "vocal");
                page.gobbleSessionClip = Clip(pid + "gobble");
                page.marbleSessionClip = {Clip(pid + "plate1")};
                // Only page 0 has a second plate clip, which gives the plate test both a page with
                // a follow-up and pages without one.
                if (g == 0) page.marbleSessionClip.push_back(Clip(pid + "plate2"));
            }
        }
        // The records are members of the fixture rather than locals, so the addresses passed here
        // stay valid after Build returns.
        m->UseContent(soundData, &stories, &foodInfo);
        return *m;
    }

    // A clip that fails to load is reported with the store's own error, and the null pointer is
    // still returned to the caller.
    const AudioClip* Clip(const std::string& name) {
        const AudioClip* c = engine->assets().clip("audio/" + name + ".wav");
        EXPECT_NE(c, nullptr) << engine->assets().lastError();
        return c;
    }
    // Neither the object nor its component is checked for null, so this may be called only after
    // Build has loaded the scene.
    AudioSource& Source(const char* name) {
        return *engine->scene().find(std::string("Sound/") + name)->getComponent<AudioSource>();
    }
    AudioSource& Voice() { return Source("Voice"); }
    AudioSource& Music() { return Source("Music"); }
    AudioSource& Effects() { return Source("Effects"); }
    // Comparing the whole list checks two things at once: the expected clip is playing, and no
    // other clip sounds with it on that source. An empty list means silence.
    static std::vector<std::string> Playing(const AudioSource& source) {
        std::vector<std::string> names;
        for (const AudioClip* c : source.playingClips()) names.push_back(c->name);
        return names;
    }
    // Time passes by stepping the engine instead of sleeping, so the waits are counted in frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    // Frames of 1/60 s that `seconds` take, rounded up.
    static int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)); }

    void SelectLanguage(const char* code) {
        auto* localization = engine->system<platform::Localization>();
        // The system is added on the first call only; later calls reuse it. A test that never
        // calls this helper runs without a localization system added here.
        if (!localization)
            localization =
                &engine->addSystem(std::make_unique<platform::Localization>(*engine, platform::LocalizationOptions{}));
        ASSERT_TRUE(localization->setSelectedLocale(*localization->findLocale(platform::LocaleIdentifier(code))));
    }

    // These records must outlive the manager's use of them, so they belong to the fixture and
    // Build fills them anew for each test.
    Nomvale::StorySoundData soundData;
    Nomvale::StorySoundObject stories;
    Nomvale::FoodInfoSoundData foodInfo;
};

TEST_F(SoundManagerTest, FirstRunSwitchesBothSettingsOnJustBeforeTheFirstFrame) {
    SoundManager& m = Build({});
    EXPECT_FALSE(m.isSoundEnabled()) << "a missing key reads off";
    EXPECT_FALSE(m.isVocalEnabled());
    // The defaults appear with the first step and not while the scene loads, which is why both
    // settings still read off above.
    Frames(1);
    EXPECT_TRUE(m.isSoundEnabled());
    EXPECT_TRUE(m.isVocalEnabled());
    // The fallback of -1 tells a missing key from a stored 0, so these lines prove that the values
    // were written.
    EXPECT_EQ(engine->settings().GetFloat("Sound", -1), 1.0f);
    EXPECT_EQ(engine->settings().GetFloat("Vocal", -1), 1.0f);

    // The call with an argument stores the setting at once; no frame is stepped before it is read
    // back.
    m.isVocalEnabled(false);
    EXPECT_EQ(engine->settings().GetFloat("Vocal", -1), 0.0f);
    EXPECT_FALSE(m.isVocalEnabled());
}

TEST_F(SoundManagerTest, OnlyAMissingSoundKeyCountsAsFirstRun) {
    // Sound is present with the value 0, so it is the existence of the key that counts, not its
    // value. Vocal stays absent and therefore reads off.
    SoundManager& m = Build({{"Sound", 0}});
    Frames(1);
    EXPECT_FALSE(m.isSoundEnabled());
    EXPECT_FALSE(m.isVocalEnabled());
    EXPECT_FALSE(engine->settings().HasKey("Vocal")) << "Vocal is not defaulted when Sound exists";
}

TEST_F(SoundManagerTest, EffectsByTypeNeedTheSoundSetting) {
    SoundManager& m = Build();
    // The four types with an empty list, the background music types among them, must leave the
    // effects source silent.
    const std::vector<std::pair<SoundType, std::vector<std::string>>> cases = {
        {SoundType::Water, {"water"}},   {SoundType::ButtonClick, {"click"}},
        {SoundType::Eating, {"eating"}}, {SoundType::BeepStorySelection, {"beep"}},
        {SoundType::none, {}},           {SoundType::BG, {}},
        {SoundType::StoryBg, {}},        {SoundType::StoryBG, {}},
    };
    for (const auto& [type, expected] : cases) {
        // Stopping first clears the previous case's clip, so the list compared below can hold only
        // what this call started.
        Effects().Stop();
        m.PlaySfx(type);
        EXPECT_EQ(Playing(Effects()), expected) << "SoundType " << static_cast<int>(type);
    }
    Effects().Stop();
    m.isSoundEnabled(false);
    m.PlaySfx(SoundType::ButtonClick);
    EXPECT_FALSE(Effects().isPlaying());
}

TEST_F(SoundManagerTest, MusicLoopsAndIsNotRestartedForTheSameType) {
    SoundManager& m = Build();
    m.PlayBGSound(SoundType::BG);
    EXPECT_EQ(m.currentBgSound, SoundType::BG);
    EXPECT_EQ(Playing(Music()), std::vector<std::string>{"musicBg"});
    EXPECT_TRUE(Music().loop());

    // Let the 3 s clip run out unless something restarts it.
    Music().setLoop(false);
    // The second request comes 2 s into the 3 s clip. After 61 more frames an untouched clip is
    // over, while a restarted one would still have about 2 s to go.
    Frames(FramesFor(2.0));
    m.PlayBGSound(SoundType::BG);
    Frames(FramesFor(1.0) + 1);
    EXPECT_FALSE(Music().isPlaying()) << "the same music type must not restart the music";

    m.PlayBGSound(SoundType::BG);  // not playing any more: starts again, looping
    EXPECT_EQ(Playing(Music()), std::vector<std::string>{"musicBg"});
    m.PlayBGSound(SoundType::StoryBg);
    EXPECT_EQ(m.currentBgSound, SoundType::StoryBg);
    EXPECT_EQ(Playing(Music()), std::vector<std::string>{"storyBg"});

    // StoryBG (5) selects no clip: it is recorded but the music goes on.
    m.PlayBGSound(SoundType::StoryBG);
    EXPECT_EQ(m.currentBgSound, SoundType::StoryBG);
    EXPECT_EQ(Playing(Music()), std::vector<std::string>{"storyBg"});
    // storyBg already playing is not restarted either.
    Music().setLoop(false);
    Frames(FramesFor(2.0));
    // The recorded type is StoryBG here, so comparing types alone would restart the clip. That it
    // still runs out shows that the clip already playing counts too, and that the call does not
    // switch looping back on.
    m.PlayBGSound(SoundType::StoryBg);
    EXPECT_EQ(m.currentBgSound, SoundType::StoryBg);
    Frames(FramesFor(1.0) + 1);
    EXPECT_FALSE(Music().isPlaying());

    // Music is started again so that StopBgSounds has something to stop; the type then returns to
    // none along with the silence.
    m.PlayBGSound(SoundType::BG);
    m.StopBgSounds();
    EXPECT_EQ(m.currentBgSound, SoundType::none);
    EXPECT_FALSE(Music().isPlaying());

    m.isSoundEnabled(false);
    m.PlayBGSound(SoundType::BG);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(m.currentBgSound, SoundType::none) << "with Sound off the type is not recorded";
}

TEST_F(SoundManagerTest, NarrationOfEachPageAndTheClosingPage) {
    SoundManager& m = Build();
    // Pages 0 to 3 have narration of their own. Page 4 lies one past the last game page and
    // selects the story's thank-you clip.
    const std::vector<std::pair<std::pair<int, int>, std::string>> cases = {
        {{0, 0}, "s0p0vocal"},
        {{2, 1}, "s2p1vocal"},
        {{3, 3}, "s3p3vocal"},
        {{1, 4}, "s1thanks"},
    };
    // Nothing is stopped between the cases, so a list of exactly one name also shows that each
    // call replaces the narration before it.
    for (const auto& [at, expected] : cases) {
        m.PlayStorySound(at.first, at.second);
        EXPECT_EQ(Playing(Voice()), std::vector<std::string>{expected})
            << "story " << at.first << " page " << at.second;
        EXPECT_TRUE(platform::Log::Contains("Story sound : " + std::to_string(at.first) +
                                            " Page : " + std::to_string(at.second)));
    }
    // A story without a record stops the narration and plays nothing.
    m.PlayStorySound(7, 0);
    EXPECT_FALSE(Voice().isPlaying());
    EXPECT_TRUE(platform::Log::Contains("no sound content for story 7", platform::LogLevel::Warning));

    // With "Vocal" off nothing plays and the narration already playing goes on.
    m.PlayStorySound(0, 1);
    m.isVocalEnabled(false);
    m.PlayStorySound(0, 2);
    EXPECT_EQ(Playing(Voice()), std::vector<std::string>{"s0p1vocal"});
}

TEST_F(SoundManagerTest, MiniGameVoiceOversFollowTheStoryManagersPosition) {
    SoundManager& m = Build();
    // Position page p > 0 is game page p - 1 of that story; position page 0 is the last game
    // page of the story before, and before story 0 comes story 3.
    const std::vector<std::pair<std::pair<int, int>, std::string>> cases = {
        {{0, 1}, "s0p0gobble"}, {{2, 3}, "s2p2gobble"}, {{1, 4}, "s1p3gobble"},
        {{2, 0}, "s1p3gobble"}, {{0, 0}, "s3p3gobble"},
    };
    // The wrap traced: position story 2, page 0 gives s1p3gobble, and story 0, page 0 steps back
    // past the first story to s3p3gobble.
    for (const auto& [at, expected] : cases) {
        m.PlayStorySound(GameSounds::GobbleSession, at.first, at.second);
        EXPECT_EQ(Playing(Voice()), std::vector<std::string>{expected})
            << "story " << at.first << " page " << at.second;
    }
    // The balanced-meal opening follows the same position rule, so story 3, page 0 plays the
    // introduction of story 2.
    m.PlayStorySound(GameSounds::BalancedMeal, 3, 0);
    EXPECT_EQ(Playing(Voice()), std::vector<std::string>{"s2intro"});
    EXPECT_TRUE(m.mpl);
}

TEST_F(SoundManagerTest, PlateGameInstructionTellsTheHippoAndPlaysTheSecondClipLater) {
    SoundManager& m = Build();
    std::vector<std::pair<bool, float>> told;
    // The address of the local vector serves as the listener's key. The lambda refers to that
    // vector, so the listener has to be removed before the test returns.
    SoundManager::onHippospeking.Add(&told, [&told](bool speaking, float seconds) {
        told.push_back({speaking, seconds});
    });

    m.PlayStorySound(GameSounds::MyPlateLearning, 1, 1);  // game page 0: two clips, 1 s and 0.5 s
    // The hippo is told the length of both clips together, 1 s + 0.5 s, in one call made before
    // any frame is stepped.
    EXPECT_EQ(told, (std::vector<std::pair<bool, float>>{{true, 1.5f}}));
    EXPECT_TRUE(platform::Log::Contains("length: 1.5"));
    EXPECT_TRUE(platform::Log::Contains("calling action"));
    EXPECT_TRUE(m.mpl);
    // 30 frames in, the first clip is halfway. The 31 that follow pass its end at frame 60, and
    // the second clip has then just begun.
    Frames(FramesFor(0.5));
    EXPECT_EQ(Playing(Voice()), std::vector<std::string>{"s1p0plate1"});
    Frames(FramesFor(0.5) + 1);
    EXPECT_EQ(Playing(Voice()), std::vector<std::string>{"s1p0plate2"}) << "the second clip follows the first";

    // A page with one clip: speaking time is that clip's length, no second clip.
    told.clear();
    m.PlayStorySound(GameSounds::MyPlateLearning, 1, 2);
    EXPECT_EQ(told, (std::vector<std::pair<bool, float>>{{true, 1.0f}}));
    // 62 frames go just past the 1 s clip. A stray second clip of 0.5 s would still be heard at
    // this point.
    Frames(FramesFor(1.0) + 2);
    EXPECT_FALSE(Voice().isPlaying());

    // Stopping the narration before the second clip is due silences it.
    m.PlayStorySound(GameSounds::MyPlateLearning, 1, 1);
    // The stop comes at frame 10, well before the second clip is due at 1 s. Frame 72 is then 1.2
    // s in, where a clip that was not cancelled would still be playing.
    Frames(10);
    m.StopStorySound();
    Frames(FramesFor(1.0) + 2);
    EXPECT_FALSE(Voice().isPlaying());

    // The gobble voice-over tells nobody and cancels a pending second clip.
    told.clear();
    m.PlayStorySound(GameSounds::MyPlateLearning, 1, 1);
    // Position page 3 selects s1p2gobble, which lasts 1 s. The list keeps only the entry from the
    // plate call before it.
    m.PlayStorySound(GameSounds::GobbleSession, 1, 3);
    EXPECT_EQ(told, (std::vector<std::pair<bool, float>>{{true, 1.5f}}));
    EXPECT_FALSE(m.mpl);
    // Opening the gate by hand separates the two protections: with it closed, silence would not
    // show whether the pending clip had been cancelled.
    m.mpl = true;  // even with the gate open, no second clip is pending any more
    Frames(FramesFor(1.0) + 2);
    EXPECT_FALSE(Voice().isPlaying()) << "the gobble clip has ended and no second clip followed";

    // The balanced-meal opening tells the hippo how long its introduction lasts.
    told.clear();
    // Page 1 is game page 0 of story 0, whose introduction is a single clip of 1.5 s.
    m.PlayStorySound(GameSounds::BalancedMeal, 0, 1);
    EXPECT_EQ(told, (std::vector<std::pair<bool, float>>{{true, 1.5f}}));
    SoundManager::onHippospeking.Remove(&told);
}

TEST_F(SoundManagerTest, FrenchSilencesVoiceOversWithoutStoppingTheNarration) {
    SoundManager& m = Build();
    // The narration starts before the language changes, so there is something for the refused
    // voice-over to leave alone.
    m.PlayStorySound(2, 1);
    SelectLanguage("fr");
    bool told = false;
    SoundManager::onHippospeking.Add(&told, [&told](bool, float) { told = true; });
    m.PlayStorySound(GameSounds::MyPlateLearning, 2, 1);
    // Removed before the checks, because the lambda refers to a local variable and the listener
    // list is static.
    SoundManager::onHippospeking.Remove(&told);
    EXPECT_FALSE(told);
    EXPECT_EQ(Playing(Voice()), std::vector<std::string>{"s2p1vocal"}) << "French does not even stop the narration";

    m.PlayMarbleVO(Clip("marble"), 0);
    EXPECT_FALSE(Effects().isPlaying());
    m.PlayStorySound(2, 2);  // page narration does not look at the language
    EXPECT_EQ(Playing(Voice()), std::vector<std::string>{"s2p2vocal"});
}

TEST_F(SoundManagerTest, MarbleVoiceOverDucksTheNarrationThenRampsItBack) {
    SoundManager& m = Build();
    const float lower = 0.2f;
    // With these numbers the ramp ends at 0.2 + 0.8 x 0.984 = 0.9872.
    const float rampEnd = lower + (1 - lower) / 250.0f * 246.0f;  // lower + (1 - lower) * 0.984
    m.PlayStorySound(0, 0);                                       // 2 s of narration
    m.PlayMarbleVO(Clip("marble"), 100);
    EXPECT_TRUE(platform::Log::Contains("Playing marble vo : marble, Len : 0.5"));
    EXPECT_FALSE(Effects().isPlaying()) << "waits its delay";
    // 100 ms is 6 frames, and the extra one gives the delayed start room to happen. The narration
    // drops at the start of the clip, not at the call.
    Frames(FramesFor(0.1) + 1);
    EXPECT_EQ(Playing(Effects()), std::vector<std::string>{"marble"});
    EXPECT_FLOAT_EQ(Voice().volume(), lower);
    // The clip lasts 30 frames, so 31 more lead just past its end. The volume has left 0.2 but
    // must still be below 0.5, which rules out a jump straight back.
    Frames(FramesFor(0.5) + 1);
    EXPECT_GT(Voice().volume(), lower) << "the ramp has begun after the clip";
    EXPECT_LT(Voice().volume(), 0.5f);
    // 98 frames have passed by the end of this wait, so the 120-frame narration is still playing
    // while the ramp finishes.
    Frames(60);
    EXPECT_FLOAT_EQ(Voice().volume(), rampEnd) << "the ramp stops short of 1";

    // Without narration the volume is not lowered, but the ramp still runs.
    m.StopStorySound();
    // The first ramp left the volume at 0.9872; it is set back to 1 so that lowering, or its
    // absence, can be seen.
    Voice().setVolume(1);
    m.PlayMarbleVO(Clip("marble"), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Voice().volume(), 1.0f);
    // The volume was 1 and still ends at 0.9872, so the ramp sets its own values and does not stop
    // at a volume that is already higher.
    Frames(FramesFor(0.5) + 60);
    EXPECT_FLOAT_EQ(Voice().volume(), rampEnd);

    // "Vocal" switched off during the delay: nothing plays.
    m.PlayMarbleVO(Clip("marble"), 200);
    // The setting is on when the call is made and off when the 200 ms are over, so it has to be
    // read again after the delay.
    m.isVocalEnabled(false);
    Frames(FramesFor(0.2) + 2);
    EXPECT_FALSE(Effects().isPlaying());
}

TEST_F(SoundManagerTest, ShortClipsNeedTheVocalSettingEvenWhenTheyAreNotSpeech) {
    SoundManager& m = Build();
    m.PlayClip(Clip("line"), 0);
    EXPECT_EQ(Playing(Effects()), std::vector<std::string>{"line"}) << "delay 0 plays before the call returns";
    Effects().Stop();

    m.PlayClip(Clip("beep"), 250);
    // 250 ms is 15 frames: silent after 14, playing after 16. The frame in between is left open on
    // purpose, as the exact start is not part of the check.
    Frames(FramesFor(0.25) - 1);
    EXPECT_FALSE(Effects().isPlaying());
    Frames(2);
    EXPECT_EQ(Playing(Effects()), std::vector<std::string>{"beep"});
    Effects().Stop();

    // Sound is still on from Build, so the silence below can come only from the Vocal setting.
    m.isVocalEnabled(false);
    m.PlayClip(Clip("beep"), 0);
    EXPECT_FALSE(Effects().isPlaying());
}

}  // namespace
