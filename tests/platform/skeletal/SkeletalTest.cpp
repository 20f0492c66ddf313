/*
 * Checks skeletal animation at two levels: the data and track logic stepped by hand, then whole
 * characters inside a running engine. JSON text is parsed into shared skeleton data, from which a
 * skeleton holding the pose and an animation state holding the tracks are built. Time reaches the
 * tracks through update, and the skeleton shows the result only after apply, so a test has to do
 * both before it reads a value. The engine tests leave those steps to the frame loop and also fail
 * if anything above Info level was logged. Expected angles are the setup angle plus the keyed
 * value, so most checks start from 5 degrees.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/EngineFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/SkeletalSystem.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"

namespace {
using namespace platform;

// An arm on a root; its angle, height and scale are animated.
constexpr const char* kArm = R"({
  "name": "arm",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "position": [10, 0], "angle": 5}],
  "slots": [{"name": "arm", "bone": "arm", "image": "arm.png", "size": [20, 10]}],
  "animations": [
    {"name": "wave", "duration": 1, "timelines": [{"bone": "arm", "property": "angle", "keys": [[0, 0], [1, 90]]}]},
    {"name": "lift", "duration": 1, "timelines": [
      {"bone": "arm", "property": "y", "keys": [[0, 0, "step"], [0.5, 10], [1, 20]]}]},
    {"name": "grow", "duration": 2, "timelines": [
      {"bone": "arm", "property": "scaleX", "curve": "InQuad", "keys": [[0, 1], [2, 3]]}]}
  ]
})";

// Without an errors list, each parse error becomes a test failure, which suits data that must be
// good. Tests that expect a refusal pass their own list, so the messages come back to them and the
// test does not fail here.
std::shared_ptr<const SkeletonData> parse(const std::string& json, std::vector<std::string>* errors = nullptr) {
    std::vector<std::string> local;
    auto data = SkeletonData::parse(json, "test.skeleton.json", nullptr, errors ? *errors : local);
    if (!errors) {
        for (const auto& e : local) ADD_FAILURE() << e;
    }
    return data;
}

// A skeleton and its animation state, stepped by hand.
struct Rig {
    // Declared first because the three members below are initialised from it, and members are
    // initialised in declaration order. Skeleton and state share this one object, so a bone index
    // found in it fits both.
    std::shared_ptr<const SkeletonData> data = parse(kArm);
    Skeleton skeleton{data};
    AnimationState state{data};
    int arm = data->findBone("arm");

    // Adds to the time already played, so two calls of 0.5 end at 1 s. The length is covered in
    // whole steps: 0.75 takes 15 steps of 0.05, and a length that is no multiple of the step runs
    // slightly over.
    void run(float seconds, float step = 0.05f) {
        // The small margin absorbs rounding in the summed time. Without it, a sum just short of
        // the target would add one more step, which moves the wave by 4.5 degrees.
        for (float t = 0; t < seconds - 1e-4f; t += step) state.update(step);
        // Applied once after the last step, so the skeleton gets the final pose and none of those
        // in between.
        state.apply(skeleton);
    }
    float angle() const { return skeleton.value(arm, BoneProperty::Angle); }
    float y() const { return skeleton.value(arm, BoneProperty::Y); }
    float scaleX() const { return skeleton.value(arm, BoneProperty::ScaleX); }
};

TEST(SkeletonData, BrokenFilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The reasons are fragments of the message rather than its full text, so wording around them
    // may change, but the field paths and quoted names in them must stay.
    const Case cases[] = {
        {R"({"bones": [)", "not valid JSON"},
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent \"b\" is not a bone listed before it"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "a second bone of that name"},
        {R"({"bones": [{"name": "a", "angel": 3}]})", "bones[0].angel: unknown field"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b", "image": "x.png"}]})",
         "slots[0].bone: must name one of the bones"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "duration": 1,
            "timelines": [{"bone": "a", "property": "spin", "keys": [[0, 0]]}]}]})",
         "timelines[0].property: expected one of x, y"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "duration": 1,
            "timelines": [{"bone": "a", "property": "x", "keys": [[0.5, 0], [0.2, 1]]}]}]})",
         "increasing time order"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "duration": 1,
            "timelines": [{"bone": "a", "property": "x", "keys": [[0, 0], [2, 1]]}]}]})",
         "outside the animation"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "duration": 1,
            "timelines": [{"bone": "a", "property": "x", "keys": [[0, 0, "wobbly"], [1, 1]]}]}]})",
         "linear, step or an easing name"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "eye", "bone": "a", "image": "e.png", "size": [2, 2]}],
            "animations": [{"name": "n", "duration": 1,
            "timelines": [{"slot": "eye", "property": "attachment", "keys": [[0, "shut"]]}]}]})",
         "slot \"eye\" has no picture \"shut\""},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "duration": 1,
            "timelines": [{"slot": "eye", "property": "attachment", "keys": [[0, ""]]}]}]})",
         "timelines[0].slot: must name one of the slots"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "eye", "bone": "a", "image": "e.png", "size": [2, 2],
            "attachments": [{"name": "shut", "image": "s.png", "size": [2, 2]}, {"name": "shut", "image": "t.png"}]}]})",
         "a second picture of that name in the slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        EXPECT_EQ(parse(c.json, &errors), nullptr);
        // Stops the test here when there is no message, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.reason), std::string::npos) << errors.front();
        // rfind with position 0 can match only at the very start, so this demands that the message
        // begins with the file name given to the parser.
        EXPECT_EQ(errors.front().rfind("test.skeleton.json: ", 0), 0u) << errors.front();
    }
}

TEST(SkeletonData, KeysInterpolateLinearlySteppedOrEased) {
    struct Case {
        const char* animation;
        float time;
        float expected;
        // A pointer to one of Rig's getters, so a single table can check angle, height and scale.
        float (Rig::*read)() const;
    };
    // Worked values: lift at 0.75 s is midway between 10 at 0.5 s and 20 at 1 s, so 15. Grow at 1
    // s is half of its 2 s, and 0.5 squared is 0.25 of the way from 1 to 3, so 1.5.
    const Case cases[] = {
        {"wave", 0.5f, 5 + 45, &Rig::angle},  // offset from the setup angle of 5
        {"wave", 1.0f, 5 + 90, &Rig::angle},
        {"lift", 0.45f, 0, &Rig::y},                  // stepped: holds until the next key
        {"lift", 0.75f, 15, &Rig::y},                 // then linear again
        {"grow", 1.0f, 1 + 2 * 0.25f, &Rig::scaleX},  // InQuad at half time: a quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        Rig rig;
        // The last argument is the mix time. With 0 the animation has full weight from its first
        // frame, so the values read are its own and not a blend with the setup pose.
        ASSERT_TRUE(rig.state.setAnimation(0, c.animation, false, 0));
        rig.run(c.time);
        EXPECT_NEAR((rig.*c.read)(), c.expected, 1e-3f);
    }
}

TEST(AnimationState, SlotPicturesSwitchAtTheirKeysAndReturnToTheSetupPoseWhenTheTrackClears) {
    // An eye that blinks shut and a paw that is hidden until an animation shows it.
    const auto data = parse(R"({
      "bones": [{"name": "root"}],
      "slots": [
        {"name": "eye", "bone": "root", "image": "eye.png", "size": [20, 10],
         "attachments": [{"name": "shut", "image": "eye_shut.png", "size": [30, 4], "pivot": [15, 2]}]},
        {"name": "paw", "bone": "root", "image": "paw.png", "size": [8, 8], "hidden": true}],
      "animations": [
        {"name": "nap", "duration": 2, "timelines": [
          {"slot": "eye", "property": "attachment", "keys": [[0, "shut"], [1.5, ""]]},
          {"slot": "paw", "property": "attachment", "keys": [[0, ""], [1, null]]}]},
        {"name": "still", "duration": 1, "timelines": [{"bone": "root", "property": "x", "keys": [[0, 3]]}]}]
    })");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    const int eye = data->findSlot("eye"), paw = data->findSlot("paw");
    EXPECT_EQ(skeleton.slotPicture(eye), SlotData::kOwnPicture);
    EXPECT_EQ(skeleton.shownPicture(paw), nullptr);
    // A hidden slot has no picture to take a size from, so its rectangle is empty although its own
    // picture is 8 by 8.
    EXPECT_EQ(skeleton.slotRect(paw).width, 0);

    state.setAnimation(0, "nap", false, 0);
    // The argument is the time to add, taken in one update, not a position in the animation: 0.5,
    // 0.6 and 0.5 reach 0.5, 1.1 and 1.6 s.
    const auto at = [&](float seconds) {
        state.update(seconds);
        state.apply(skeleton);
    };
    at(0.5f);
    ASSERT_NE(skeleton.shownPicture(eye), nullptr);
    EXPECT_EQ(skeleton.shownPicture(eye)->name, "shut");
    EXPECT_FLOAT_EQ(skeleton.slotRect(eye).width, 30);  // the shut eye's own size and pivot
    // The left edge is minus the pivot's x, because the pivot of 15 sits on the slot's origin.
    EXPECT_FLOAT_EQ(skeleton.slotRect(eye).x, -15);
    // An empty key name selects the slot's own picture, so it shows the paw despite its hidden
    // setup. A null key, as at 1 s, hides the slot.
    EXPECT_EQ(skeleton.slotPicture(paw), SlotData::kOwnPicture);
    at(0.6f);  // 1.1 s: the paw is gone again, the eye still shut
    EXPECT_EQ(skeleton.shownPicture(paw), nullptr);
    EXPECT_EQ(skeleton.shownPicture(eye)->name, "shut");
    at(0.5f);  // 1.6 s: open
    EXPECT_EQ(skeleton.slotPicture(eye), SlotData::kOwnPicture);

    // Another animation that does not switch pictures leaves the setup ones, at once even with a mix.
    state.setAnimation(0, "nap", false, 0);
    at(0.1f);
    // After 0.1 s the mix is only a fifth done, yet the pictures must already be the setup ones: a
    // picture has no in-between to blend through, unlike an angle.
    state.setAnimation(0, "still", true, 0.5f);
    at(0.1f);
    EXPECT_EQ(skeleton.slotPicture(eye), SlotData::kOwnPicture);
    EXPECT_EQ(skeleton.shownPicture(paw), nullptr);
}

TEST(AnimationState, TracksReportTheirAnimationAndEmptyOnesEaseBackToTheSetupPose) {
    Rig rig;
    EXPECT_EQ(rig.state.animationName(0), "");
    ASSERT_TRUE(rig.state.setAnimation(0, "wave", true, 0));
    EXPECT_EQ(rig.state.animationName(0), "wave");
    rig.run(0.5f);
    EXPECT_NEAR(rig.angle(), 50, 1e-3f);

    rig.state.setEmptyAnimation(0, 0.2f);
    // The name goes empty as soon as the track is cleared, while the pose is still easing back.
    EXPECT_EQ(rig.state.animationName(0), "");
    rig.run(0.1f);
    // The ease starts from the pose last shown: (50 + 5) / 2 = 27.5. Had wave kept playing during
    // the mix, it would stand at 59 by now and halfway would be 32, outside the tolerance.
    EXPECT_NEAR(rig.angle(), 27.5f, 0.1f);  // halfway from the pose shown to the setup angle
    // Brings the ease to 0.25 s, past its 0.2 s, so the setup angle must be reached exactly.
    rig.run(0.15f);
    EXPECT_FLOAT_EQ(rig.angle(), 5);

    EXPECT_FALSE(rig.state.setAnimation(0, "none", true, 0));  // unknown: the track stays empty
    EXPECT_EQ(rig.state.animationName(0), "");
    // Track numbers run from 0 to kMaxTracks - 1, so this is the first one refused, even with a
    // known animation.
    EXPECT_FALSE(rig.state.setAnimation(AnimationState::kMaxTracks, "wave", true, 0));
}

TEST(AnimationState, HigherTracksOverrideWhatTheyKeyAndClearingOneBlendsBackToTheLower) {
    Rig rig;
    rig.state.setAnimation(0, "wave", true, 0);
    rig.state.setAnimation(2, "lift", false, 0);
    rig.run(0.75f);
    EXPECT_NEAR(rig.y(), 15, 1e-3f);         // from track 2
    EXPECT_NEAR(rig.angle(), 72.5f, 1e-3f);  // track 0 still moves what track 2 leaves alone

    rig.state.setAnimation(2, "wave", false, 0);  // now both key the angle: track 2 wins
    rig.run(0.25f);
    // Track 2 is 0.25 s into its own wave, 5 + 22.5, while track 0 has reached 1 s. Tracks keep
    // separate clocks, so the same animation can give each a different angle.
    EXPECT_NEAR(rig.angle(), 27.5f, 1e-3f);
    // Replacing lift left no track keying the height, so it falls back to the setup value instead
    // of staying at 15.
    EXPECT_NEAR(rig.y(), 0, 1e-3f);

    rig.state.setEmptyAnimation(2, 0.5f);
    // 0.6 s outlasts the 0.5 s mix, so nothing of track 2 remains. Track 0 has played 0.75 + 0.25
    // + 0.6 s without a break.
    rig.run(0.6f);  // track 0 is at 1.6 s of its loop: 0.6 of the way
    EXPECT_NEAR(rig.angle(), 5 + 54, 0.5f);
}

TEST(AnimationState, AnAdditiveTrackAddsItsOffsetsAndFactorsToThePoseBelow) {
    Rig rig;
    rig.state.setAnimation(0, "wave", false, 0);
    rig.state.setAnimation(1, "grow", false, 0);
    // Additive belongs to the track, not to the animation on it: it is set before any animation is
    // there and still holds after the change to grow below.
    rig.state.setAdditive(2, true);
    rig.state.setAnimation(2, "wave", false, 0);
    rig.run(0.5f);
    // Only the keyed offset is added. Adding track 2's full angle of 50 would count the setup
    // angle twice and give 100.
    EXPECT_NEAR(rig.angle(), 5 + 45 + 45, 1e-3f);  // the setup angle, track 0's offset, then track 2's on top
    rig.state.setAnimation(2, "grow", false, 0);
    // Tracks 0 and 1 are now at 1.5 s and the newly set track 2 at 1 s. Wave does not loop on
    // track 0, so it holds its end value of 90.
    rig.run(1.0f);
    EXPECT_NEAR(rig.angle(), 5 + 90, 1e-3f);  // track 2 no longer keys the angle
    // Track 1 at 1.5 s of its InQuad growth (1 + 2 × 0.75²) times track 2 at 1 s (1 + 2 × 0.5²).
    EXPECT_NEAR(rig.scaleX(), (1 + 2 * 0.5625f) * 1.5f, 1e-3f);
    EXPECT_TRUE(rig.state.additive(2));
    EXPECT_FALSE(rig.state.additive(1));
}

TEST(AnimationState, LoopFlagDecidesBetweenWrappingAndHoldingAndWhenItCompletes) {
    Rig rig;
    rig.state.setAnimation(0, "wave", true, 0);
    EXPECT_TRUE(rig.state.loop(0));
    rig.run(1.25f);
    EXPECT_NEAR(rig.angle(), 5 + 22.5f, 1e-3f);  // wrapped into the second cycle
    rig.run(1.0f);
    // Taking the list also empties it. The count of 1 further down relies on that, as these two
    // completions would otherwise be in it again.
    auto done = rig.state.takeCompleted();
    ASSERT_EQ(done.size(), 2u);  // once per cycle
    EXPECT_EQ(done[0].animation, "wave");

    rig.state.setLoop(0, false);  // finishes the cycle in progress, then holds
    EXPECT_FALSE(rig.state.loop(0));
    // The loop stood at 2.25 s, a quarter into its third cycle. Turning looping off keeps that
    // position, so half a second more gives 0.75 of the wave, 67.5 degrees.
    rig.run(0.5f);
    EXPECT_NEAR(rig.angle(), 5 + 67.5f, 1e-3f);
    rig.run(2.0f);
    EXPECT_FLOAT_EQ(rig.angle(), 5 + 90);
    // The third cycle ended once. The time spent holding the last pose afterwards adds no further
    // completions.
    EXPECT_EQ(rig.state.takeCompleted().size(), 1u);
    EXPECT_EQ(rig.state.animationName(0), "wave");  // a held animation is still the track's
}

TEST(AnimationState, QueuedAnimationFollowsWhenTheCurrentOneCompletes) {
    Rig rig;
    rig.state.setAnimation(0, "lift", false, 0);
    // The queued animation waits for lift to end, so the track still reports lift at 0.9 s.
    ASSERT_TRUE(rig.state.addAnimation(0, "wave", true, 0));
    rig.run(0.9f);
    EXPECT_EQ(rig.state.animationName(0), "lift");
    rig.run(0.35f);
    EXPECT_EQ(rig.state.animationName(0), "wave");
    // 1.25 s in total, less the 1 s of lift, leaves wave at 0.25 s: 5 + 22.5. The time past the
    // end of lift goes to the next animation instead of being lost.
    EXPECT_NEAR(rig.angle(), 5 + 90 * 0.25f, 0.5f);  // started at 1 s, carrying the overshoot
    EXPECT_NEAR(rig.y(), 0, 1e-3f);
    EXPECT_FALSE(rig.state.addAnimation(0, "nope", true, 0));
}

// Characters in a running engine, advanced by the skeletal system.
class SkeletalTest : public nvtest::EngineTest {
protected:
    // The base class goes first here and last in TearDown, so the skeletal parts are installed on
    // an engine already set up, and the log is checked before the base class cleans up.
    void SetUp() override {
        EngineTest::SetUp();
        installSkeletal(*engine, PlatformConfig{});
    }
    void TearDown() override {
        // Applies to every test of this fixture: a warning or error in the captured log fails the
        // test even when its own checks pass.
        for (const LogLine& line : Log::Captured())
            EXPECT_EQ(line.level, LogLevel::Info) << line.text;  // nothing went wrong on the way
        EngineTest::TearDown();
    }
    // The object stays inactive until the data is set, so the component never becomes active
    // without a skeleton. The returned reference belongs to the scene object and is valid only
    // while that object lives.
    SkeletonAnimation& character(std::shared_ptr<const SkeletonData> data) {
        GameObject& o = scene().createObject("hippo");
        o.setActive(false);
        auto& s = o.addComponent<SkeletonAnimation>();
        s.setSkeletonData(std::move(data));
        o.setActive(true);
        return s;
    }
    // The index from findBone goes straight into value(), so the name must be a bone of this
    // skeleton.
    static float angleOf(const SkeletonAnimation& s, std::string_view bone) {
        return s.skeleton()->value(s.skeletonData()->findBone(bone), BoneProperty::Angle);
    }
};

TEST_F(SkeletalTest, TimeScaleZeroFreezesAndTheCompleteEventFires) {
    SkeletonAnimation& arm = character(parse(kArm));
    std::vector<std::string> completed;
    arm.AnimationComplete.Add(this, [&](int track, std::string_view name) {
        completed.push_back(std::to_string(track) + ":" + std::string(name));
    });
    // Track 1 rather than 0, so that the "1:wave" expected at the end shows the event carries the
    // real track number.
    arm.SetAnimation(1, "wave", false);
    engine->runFor(0.5);
    const float halfway = angleOf(arm, "arm");
    // Wave turns 90 degrees a second, 1.5 per frame at 60 frames a second, so a tolerance of 2
    // allows for being one frame off.
    EXPECT_NEAR(halfway, 50, 2);

    arm.setTimeScale(0);
    engine->runFor(1.0);
    EXPECT_FLOAT_EQ(angleOf(arm, "arm"), halfway);
    arm.setTimeScale(1);
    engine->time().setTimeScale(0);  // the game's time scale freezes characters as well
    engine->runFor(1.0);
    EXPECT_FLOAT_EQ(angleOf(arm, "arm"), halfway);
    // Two seconds have passed with one of the two scales at zero. Had either been ignored, wave
    // would have completed by now.
    EXPECT_TRUE(completed.empty());

    engine->time().setTimeScale(1);
    // 0.5 s played before the freeze plus 0.6 s now passes the 1 s end, so the arm holds at 5 + 90
    // and the event has fired exactly once.
    engine->runFor(0.6);
    EXPECT_FLOAT_EQ(angleOf(arm, "arm"), 95);
    EXPECT_EQ(completed, (std::vector<std::string>{"1:wave"}));
}

TEST_F(SkeletalTest, ClearingAndRestoringATrackFreezesOnTheFirstPose) {
    // How a character stops talking: remember, clear, wait, set it back, freeze.
    SkeletonAnimation& arm = character(parse(kArm));
    arm.SetAnimation(0, "wave", true);
    engine->runFor(0.7);
    // Copied before the track is cleared, because a cleared track reports an empty name.
    const std::string remembered(arm.animationName(0));
    arm.SetEmptyAnimation(0, 0.05f);
    engine->runFor(0.1);
    EXPECT_FLOAT_EQ(angleOf(arm, "arm"), 5);  // eased back to the setup pose
    arm.SetAnimation(0, remembered, true);
    // Set before the next frame runs, so the restored animation stays at time 0, where wave's key
    // is 0 and the angle equals the setup angle.
    arm.setTimeScale(0);
    engine->runFor(0.5);
    EXPECT_EQ(arm.animationName(0), "wave");
    EXPECT_TRUE(arm.loop(0));
    EXPECT_FLOAT_EQ(angleOf(arm, "arm"), 5);  // the animation's first pose, held

    // Setting the name it already plays changes nothing; another one starts from its beginning.
    arm.setTimeScale(1);
    engine->runFor(0.5);
    const float before = angleOf(arm, "arm");
    arm.setAnimationName("wave");
    engine->step();
    // A restart would drop the arm from about 50 to about 6.5 degrees, so a larger angle shows
    // that wave simply went on.
    EXPECT_GT(angleOf(arm, "arm"), before);
    // Passing through lift makes wave a different name again, so it restarts. No frame runs in
    // between, and the single step afterwards gives one sixtieth of 90 degrees, 1.5.
    arm.setAnimationName("lift");
    arm.setAnimationName("wave");
    engine->step();
    EXPECT_NEAR(angleOf(arm, "arm"), 5 + 90.0f / 60, 0.1f);
}

TEST_F(SkeletalTest, ShippedHipposLoadWithEveryPictureAndTheirAnimations) {
    for (const char* colour : {"pink", "blue", "green", "purple"}) {
        SCOPED_TRACE(colour);
        const std::string path = std::string("characters/hippo_") + colour + ".skeleton.json";
        const TextAsset* file = engine->assets().text(path);
        ASSERT_NE(file, nullptr) << engine->assets().lastError();
        // Leaves only messages from loading this colour, so the first captured line printed on
        // failure belongs to this file.
        Log::ClearCaptured();
        auto data = engine->system<SkeletalSystem>()->skeleton(*engine, *file);
        ASSERT_NE(data, nullptr) << (Log::Captured().empty() ? "" : Log::Captured().front().text);
        for (const SlotData& slot : data->slots()) {
            EXPECT_NE(slot.picture.sprite, nullptr) << slot.name;
            for (const SlotPicture& other : slot.attachments) EXPECT_NE(other.sprite, nullptr) << other.image;
        }
        // The names the game and the page files ask for.
        for (const char* name :
             {"idle", "Talking", "Eat", "Laugh", "Jump", "Wave", "LieBack", "Sleep", "Cheer", "Wiggle"})
            EXPECT_NE(data->findAnimation(name), nullptr) << name;

        SkeletonAnimation& hippo = character(data);
        // Read before any animation is set, so it is the resting jaw angle that the two checks
        // below compare with.
        const float closed = angleOf(hippo, "jaw");
        hippo.SetAnimation(0, "Eat", false);
        engine->runFor(0.3);
        EXPECT_LT(angleOf(hippo, "jaw"), closed - 20);  // wide open
        engine->runFor(1.0);
        EXPECT_FLOAT_EQ(angleOf(hippo, "jaw"), closed);  // shut again
        EXPECT_GT(hippo.worldBounds().width, 5.0f);      // about 9 world units wide
        // Removes this colour's character before the next one is made. The hippo reference must
        // not be used after this.
        scene().destroy(hippo.gameObject());
    }
}

TEST_F(SkeletalTest, ScenesMakeCharactersFromTheirFieldsAndCopiesShareTheSkeleton) {
    SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
    // The character is given as a template and the object list is empty, so the ones tested are
    // the copies made by instantiate below.
    ASSERT_TRUE(loader.loadDocument(nlohmann::json::parse(R"({"objects": [], "templates": [
        {"name": "hippo", "components": [{"type": "SkeletonAnimation",
          "skeletonData": "characters/hippo_pink.skeleton.json", "animationName": "Talking",
          "loop": false, "timeScale": 0.5, "sortingOrder": 3}]}]})"),
                                    "scenes/test.json"))
        << (loader.errors().empty() ? "" : loader.errors().front());
    GameObject* original = scene().findTemplate("hippo");
    ASSERT_NE(original, nullptr);
    auto& a = *scene().instantiate(*original, nullptr).getComponent<SkeletonAnimation>();
    auto& b = *scene().instantiate(*original, nullptr).getComponent<SkeletonAnimation>();
    // The fields are checked after a frame has run, so this covers what the component does with
    // them once active, not just what was loaded.
    frames(1);
    for (SkeletonAnimation* s : {&a, &b}) {
        EXPECT_EQ(s->animationName(0), "Talking");
        EXPECT_FALSE(s->loop(0));
        EXPECT_FLOAT_EQ(s->timeScale(), 0.5f);
        EXPECT_EQ(s->sortingOrder(), 3);
    }
    // Equal pointers mean both copies use one skeleton object, so the copies do not each hold
    // their own data.
    EXPECT_EQ(a.skeletonData(), b.skeletonData());

    // A character not shown yet can be told what to play.
    GameObject& hidden = scene().createObject("hidden");
    hidden.setActive(false);
    auto& c = *scene().instantiate(*original, &hidden).getComponent<SkeletonAnimation>();
    // The copy sits under an inactive parent, so this call comes before it has ever been active.
    // Becoming active must then keep Eat and not start the template's Talking over it.
    EXPECT_TRUE(c.SetAnimation(0, "Eat", false));
    hidden.setActive(true);
    frames(1);
    EXPECT_EQ(c.animationName(0), "Eat");
    EXPECT_EQ(c.skeletonData(), a.skeletonData());
}

}  // namespace
