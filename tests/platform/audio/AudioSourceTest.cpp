// AudioSource on the null device: what plays, for how long, how loud, and how the scene's
// lifecycle and scene files reach it.

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"

namespace nvtest {
namespace {

using platform::AudioClip;
using platform::AudioSource;

// Frames of 1/60 s that `seconds` of playback take.
int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0)); }

// A looping clip and a one-shot share one source here. playingClips() lists the assigned clip
// before the one-shot, and describe() joins their names with "+" in that same order.
TEST_F(AudioTest, OneShotPlaysOverTheAssignedClipAndCountsAsPlaying) {
    AudioSource& voice = source();
    const AudioClip& music = clip(kLeftOgg);
    const AudioClip& line = clip(kMonoWav);
    voice.setClip(&music);
    voice.setLoop(true);
    voice.Play();
    voice.PlayOneShot(&line);
    frames(1);
    EXPECT_EQ(voice.playingClips(), (std::vector<const AudioClip*>{&music, &line}));
    EXPECT_EQ(voice.describe(), "tone-left-44100+tone-mono-22050 volume=1");

    // Restarting the assigned clip leaves the one-shot alone; so does assigning another.
    voice.Play();
    EXPECT_EQ(voice.playingClips(), (std::vector<const AudioClip*>{&music, &line}));
    voice.setClip(nullptr);
    EXPECT_EQ(voice.playingClips(), (std::vector<const AudioClip*>{&line}));
    EXPECT_TRUE(voice.isPlaying()) << "a one-shot alone counts as playing";
    // The line lasts 0.5 s, so framesFor gives 30; with one frame more, and the one already run
    // above, its end has surely passed.
    frames(framesFor(line.lengthSeconds) + 1);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.describe(), "none volume=1");
}

TEST_F(AudioTest, PlaybackPositionFollowsTheLatestStartOfAClip) {
    AudioSource& s = source();
    const AudioClip& line = clip(kMonoWav);
    // -1 stands for "this source is not playing that clip". The same answer is expected below for
    // a clip that was not started here and after Stop().
    EXPECT_EQ(s.playbackSeconds(&line), -1);
    s.PlayOneShot(&line);
    frames(6);
    // The null device mixes each frame's real time at the frame's start.
    EXPECT_NEAR(s.playbackSeconds(&line), 6.0 / 60, 1.0 / audio().sampleRate());
    // The first one-shot is not cut off by the second: it is at 9/60 s when the next check runs,
    // while the new one is at 3/60 s. The smaller figure shows which voice was asked.
    s.PlayOneShot(&line);
    frames(3);
    EXPECT_NEAR(s.playbackSeconds(&line), 3.0 / 60, 1.0 / audio().sampleRate()) << "the latest one-shot";
    s.setClip(&line);
    // Both one-shots still sound at this point and will be at 11/60 s and 5/60 s by the next
    // check, so 2/60 s can only come from the voice that Play() starts here.
    s.Play();
    frames(2);
    EXPECT_NEAR(s.playbackSeconds(&line), 2.0 / 60, 1.0 / audio().sampleRate()) << "the assigned clip first";
    EXPECT_EQ(s.playbackSeconds(&clip(kLeftOgg)), -1);
    s.Stop();
    EXPECT_EQ(s.playbackSeconds(&line), -1);
}

TEST_F(AudioTest, StopEndsTheAssignedClipAndEveryOneShot) {
    AudioSource& s = source();
    s.setClip(&clip(kLeftOgg));
    s.setLoop(true);
    s.Play();
    s.PlayOneShot(&clip(kMonoWav));
    s.PlayOneShot(&clip(kMonoWav));
    frames(2);
    // The sounds must be heard before the stop, or the silence checked afterwards would prove
    // nothing.
    ASSERT_GT(peak(), 0.4f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.playingClips().empty());
    frames(1);
    EXPECT_EQ(peak(), 0.0f) << "stopped sounds are not mixed any more";
    // The assigned clip stays assigned and plays again from its start.
    s.Play();
    EXPECT_EQ(s.playingClips(), (std::vector<const AudioClip*>{&clip(kLeftOgg)}));

    // Stopping one clip leaves the others playing.
    s.PlayOneShot(&clip(kMonoWav));
    // Two voices of one clip are started so that the single StopClip below has to end both; the
    // looping assigned clip must remain.
    s.PlayOneShot(&clip(kMonoWav));
    s.StopClip(&clip(kMonoWav));
    EXPECT_EQ(s.playingClips(), (std::vector<const AudioClip*>{&clip(kLeftOgg)}));
    s.PlayOneShot(&clip(kMonoWav));
    // StopClip also reaches the voice of the assigned clip, looping or not, and leaves the
    // one-shot alone.
    s.StopClip(&clip(kLeftOgg));
    EXPECT_EQ(s.playingClips(), (std::vector<const AudioClip*>{&clip(kMonoWav)}));
}

TEST_F(AudioTest, ClipEndsAfterItsLengthOfRealTimeEvenWhenGameTimeIsFrozen) {
    // With a time scale of 0 the game clock stands still, yet the clip must end after the same
    // number of frames, because playback follows real time.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        engine->time().setTimeScale(timeScale);
        AudioSource& s = source();
        const AudioClip& c = clip(kMonoWav);
        s.setClip(&c);
        s.Play();
        // For 0.5 s this runs 29 frames, about 0.483 s, so the clip is just short of its end. The
        // two frames that follow make 31 and carry it past.
        frames(framesFor(c.lengthSeconds) - 1);
        EXPECT_TRUE(s.isPlaying());
        frames(2);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.clip(), &c) << "the clip stays assigned after it ends";
    }
}

TEST_F(AudioTest, LoopingClipPlaysOnUntilLoopingIsSwitchedOff) {
    AudioSource& s = source();
    const AudioClip& c = clip(kMonoWav);
    const int length = framesFor(c.lengthSeconds);
    s.setClip(&c);
    s.setLoop(true);
    s.Play();
    // Three lengths are 90 frames or 1.5 s; without looping the voice would have ended after the
    // first 30.
    frames(3 * length);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(peak(), 0.4f);
    // Switched off while playing: the current pass is the last one.
    s.setLoop(false);
    // Wherever the voice stands in its pass, no more than one clip length is left, so one length
    // and a frame is enough to see it end.
    frames(length + 1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, VolumeScalesWhatIsMixed) {
    struct Case {
        float volume;
        float oneShotScale;
        float expectedVolume;  // as read back (clamped)
        float expectedPeak;    // the fixture's peak is 0.5
    };
    // The expected peak is 0.5 times the clamped volume times the one-shot scale: 0.15 gives
    // 0.075, while 1.7 is held to 1 and gives 0.5, and -1 is held to 0 and gives silence.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.5f, 0.25f}, {0.15f, 1.0f, 0.15f, 0.075f}, {1.0f, 0.5f, 1.0f, 0.25f},
        {0.0f, 1.0f, 0.0f, 0.0f}, {1.7f, 1.0f, 1.0f, 0.5f},  {-1.0f, 1.0f, 0.0f, 0.0f},
    };
    AudioSource& s = source();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << k.volume << " scale " << k.oneShotScale);
        // The one-shot of the case before has played only 2 of its 30 or so frames; left running,
        // it would add to the peak measured next.
        s.Stop();
        s.setVolume(k.volume);
        EXPECT_EQ(s.volume(), k.expectedVolume);
        s.PlayOneShot(&clip(kMonoWav), k.oneShotScale);
        // A 441 Hz tone passes through more than seven cycles in a frame of 1/60 s, so each mixed
        // block contains the crest of the wave.
        frames(2);
        EXPECT_NEAR(peak(), k.expectedPeak, 0.02f);
    }
}

TEST_F(AudioTest, VolumeChangeAppliesToWhatAlreadyPlays) {
    // The sound manager ducks a playing voice and raises it again in small steps.
    for (const bool oneShot : {false, true}) {
        SCOPED_TRACE(oneShot ? "one-shot" : "assigned clip");
        AudioSource& s = source();
        if (oneShot) {
            s.PlayOneShot(&clip(kMonoWav));
        } else {
            s.setClip(&clip(kMonoWav));
            s.Play();
        }
        frames(2);
        EXPECT_NEAR(peak(), 0.5f, 0.02f);
        // Nothing is restarted after this call, so the drop from 0.5 to 0.5 * 0.2 = 0.1 has to
        // reach the voice that is already running.
        s.setVolume(0.2f);
        frames(2);  // the first block ramps, the second is at the new volume
        EXPECT_NEAR(peak(), 0.1f, 0.01f);
        EXPECT_EQ(s.describe(), "tone-mono-22050 volume=0.2");
        // The next round uses a new source on the same mixer, so this voice must be gone or both
        // would count towards the peak.
        s.Stop();
    }
}

TEST_F(AudioTest, DecodedClipsPastTheCacheBudgetAreDroppedButPlayOnToTheirEnd) {
    const AudioClip& first = clip(kMonoWav);
    const AudioClip& second = clip(kLeftOgg);
    // One byte is less than either clip needs, so decoding the second pushes out the first. The
    // newest clip stays although it exceeds the budget by itself, as the byte count below shows.
    audio().setCacheBudgetBytes(1);
    AudioSource& s = source();
    s.PlayOneShot(&first);
    s.PlayOneShot(&second);
    EXPECT_EQ(first.playData, nullptr) << "the least recently used clip leaves the cache";
    EXPECT_NE(second.playData, nullptr);
    EXPECT_EQ(audio().cachedBytes(), audio().decoded(second)->samples.size() * sizeof(std::int16_t));
    // The first clip left the cache before this wait, so its voice has to keep the decoded samples
    // alive on its own for the 29 frames.
    frames(framesFor(first.lengthSeconds) - 1);
    EXPECT_EQ(s.playingClips(), (std::vector<const AudioClip*>{&first, &second}));
    EXPECT_GT(peak(), 0.4f);
    frames(2);
    s.PlayOneShot(&first);  // decoded again
    EXPECT_EQ(s.playingClips(), (std::vector<const AudioClip*>{&first}));
}

TEST_F(AudioTest, DeactivationStopsASourceAndAnInactiveSourcePlaysNothing) {
    AudioSource& s = source("music");
    s.setClip(&clip(kLeftOgg));
    s.setLoop(true);
    s.Play();
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Starting an inactive source is refused with a warning in the log; it neither fails nor makes
    // the source count as playing.
    s.Play();
    s.PlayOneShot(&clip(kMonoWav));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(platform::Log::Contains("inactive or disabled audio source", platform::LogLevel::Warning));
    s.gameObject().setActive(true);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, NothingToPlayIsNotAnError) {
    AudioSource& s = source();
    s.Play();  // no clip assigned
    s.PlayOneShot(nullptr);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.describe(), "none volume=1");
    // Not even a warning is expected, unlike playing on an inactive source, so callers may play
    // without checking for a clip first.
    EXPECT_TRUE(platform::Log::Captured().empty());
}

TEST_F(AudioTest, SceneFileSetsTheFieldsAndPlayOnAwakeStartsTheSource) {
    const auto scene = nlohmann::json::parse(R"({ "objects": [
        { "name": "Sound", "components": [
            { "type": "AudioSource", "clip": "audio/tone-left-44100.ogg", "volume": 0.15, "loop": true,
              "playOnAwake": true } ] } ] })");
    platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
    ASSERT_TRUE(loader.loadDocument(scene, "sound.json")) << testing::PrintToString(loader.errors());
    const auto* s = engine->scene().find("Sound")->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->describe(), "tone-left-44100 volume=0.15");
    // Two seconds are four passes of the half-second clip, so a source still playing afterwards
    // shows that both playOnAwake and loop were taken from the file.
    frames(framesFor(2.0));
    EXPECT_TRUE(s->isPlaying());
    // The fixture's source() is not called in this test, so the one source registered with the
    // audio system must be the one the loader made.
    ASSERT_EQ(audio().sources().size(), 1u);
    EXPECT_EQ(audio().sources()[0], s);
}

}  // namespace
}  // namespace nvtest
