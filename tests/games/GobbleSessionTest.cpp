// The gobble session driven headless with real physics: a pond of four mouths, the marble
// and star templates, and a page record of 18 marbles (six colours, three each).

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/GamesComponents.h"
#include "games/GobbleSession.h"
#include "games/Marble.h"
#include "platform/PlatformConfig.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/Label.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "story/StoryFixture.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace nvtest {
namespace {

using Nomvale::GameSoundData;
using Nomvale::MarbleAsset;
using Nomvale::MarbleCategory;
using Nomvale::MarbleType;
using Nomvale::StoryWiseSoundData;
using Nomvale::Games::GobbleSession;
using Nomvale::Games::Marble;
using Nomvale::UI::Story::StoryEffectsContext;

// Builds a gobble session by hand in a test scene and plays it by clicking buttons and stepping
// frames, 60 to a second. SetUp hooks the story lookups to the fixture's own data, then builds the
// templates, the session that points at them, and the manager. A test opens or plays a game, lets
// marbles spawn, expire or be eaten, and reads the counters and lists of the session. Some of
// these counters and hooks are static and outlive a test, so activation has to reset the former
// and TearDown clears the latter.
class GobbleTest : public StoryTest {
protected:
    void SetUp() override {
        // The base fixture comes first because the engine used below is its work. The component
        // types are registered before objects are built from them.
        StoryTest::SetUp();
        platform::registerGraphicsComponents();
        Nomvale::RegisterGamesComponents();
        platform::installPhysics(*engine, platform::PlatformConfig{});
        // Without gravity, a marble moves only by the forces put on it and by contacts.
        engine->system<platform::Physics2D>()->setGravity({0, 0});
        // Names tell page and position apart, and the type is the position divided by three: on
        // page 2 the marble with i = 7 is "p2m7" with type 2, and i = 17 gives the last type, 5.
        for (int page = 0; page < 4; ++page) {
            GameSoundData& data = story.GameSounds.emplace_back();
            for (int i = 0; i < 18; ++i) {
                MarbleAsset& m = data.marbleAssets.emplace_back();
                m.marbleInfo.name = "p" + std::to_string(page) + "m" + std::to_string(i);
                m.marbleInfo.type = static_cast<MarbleType>(i / 3);
            }
        }
        story.gobbleCommonSoundData.nextArrowClip = &nextArrowClip;
        // Stories 0 and 1 share the same data and any other number gives null. The hook holds a
        // pointer to this fixture, so it must not outlive the test.
        StoryEffectsContext::storySounds = [this](int s) -> const StoryWiseSoundData* {
            return s >= 0 && s < 2 ? &story : nullptr;
        };
        // Clips are recorded and not played, so a test can check which were asked for and in what
        // order.
        StoryEffectsContext::playVoice = [this](const platform::AudioClip* clip) { voices.push_back(clip); };
        // The session copies the template pointers when it is built, so the templates must exist
        // by then.
        BuildTemplates();
        BuildSession();
        CreateManager();
    }
    void TearDown() override {
        // These hooks are static and may refer to this fixture or to locals of the test body,
        // which are already gone here. Leaving them set would let the next test call into dead
        // objects.
        StoryEffectsContext::Reset();
        GobbleSession::showFoodMarbleInfo = nullptr;
        GobbleSession::foodGroupNameClip = nullptr;
        StoryTest::TearDown();
    }

    void BuildTemplates() {
        platform::GameObject& m = scene().createObject("Marble", &scene().templates());
        m.setTag("Player");
        // The templates are tagged "Player", which is not the tag of a hippo.
        m.transform().setLocalScale({0, 0, 0});
        platform::Rigidbody2D& body = m.addComponent<platform::Rigidbody2D>();
        // The template has its body switched off and a scale of zero, so a fresh copy starts out
        // invisible and outside the simulation.
        body.setSimulated(false);
        body.setGravityScale(0);
        body.setLinearDrag(1.6f);
        body.setMass(0.5f);
        body.setFreezeRotation(true);
        m.addComponent<platform::CircleCollider2D>().setRadius(10);
        Marble& behaviour = m.addComponent<Marble>();
        behaviour.initialScale = 0.066f;
        behaviour.animTimer = 0.6f;
        behaviour.finalScale = 0;
        scene().createObject("picture", &m).addComponent<platform::SpriteRenderer>();
        marbleTemplate = &m;

        platform::GameObject& s = scene().createObject("Star", &scene().templates());
        // The star has neither body nor collider. The isStar flag is what Children uses to tell
        // stars from food marbles under the same parent.
        s.addComponent<Marble>().isStar = true;
        scene().createObject("picture", &s).addComponent<platform::SpriteRenderer>();
        starTemplate = &s;
    }

    // Mouths at rest 2.5 units behind their bite points, 1 unit from the centre.
    void BuildSession() {
        platform::GameObject& root = *gobble;
        session = &root.addComponent<GobbleSession>();
        session->Marble = marbleTemplate;
        session->star = starTemplate;
        session->parentMarble = &scene().createObject("Marbles", &root).transform();
        session->spawnTimer = 0.5f;
        const platform::Vec2 directions[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        // Buttons, colliders, tags and canEat are parallel: index j means the same hippo in each
        // of them, so they must be filled in the same order.
        for (int j = 0; j < 4; ++j) {
            platform::GameObject& hippo = scene().createObject("hippo" + std::to_string(j), &root);
            platform::Button& button = hippo.addComponent<platform::Button>();
            session->buttons.push_back(&button);
            platform::GameObject& pivot = scene().createObject("pivot", &root);
            pivot.transform().setLocalPosition({directions[j].x, directions[j].y, 0});
            // Turns the pivot so that its x axis points at the centre, with 57.29578 converting
            // radians to degrees. For direction (0, -1) the angle is atan2(1, 0), 90 degrees, so
            // the lower hippo faces up. One rest position in pivot axes then suits all four
            // mouths.
            pivot.transform().setLocalRotation(std::atan2(-directions[j].y, -directions[j].x) * 57.29578f);
            platform::GameObject& mouth = scene().createObject("mouth", &pivot);
            // The tag is how OnEatMarble finds the hippo that a mouth belongs to.
            mouth.setTag(session->tags[static_cast<std::size_t>(j)]);
            mouth.transform().setLocalPosition(GobbleSession::kMouthRest);
            platform::CircleCollider2D& collider = mouth.addComponent<platform::CircleCollider2D>();
            // A trigger reports the touch without pushing the marble away.
            collider.setTrigger(true);
            collider.setRadius(0.55f);
            session->colliders.push_back(&collider);
        }
        auto button = [&](const char* name) {
            return &scene().createObject(name, &root).addComponent<platform::Button>();
        };
        session->StartButton = button("start");
        session->nextButton = button("next");
        session->homeButton = button("home");
        session->nextIcon = &session->nextButton->gameObject().addComponent<Nomvale::UI::Story::PulsingEffect>();
        for (int i = 0; i < 6; ++i) {
            // Label, icon and button of one colour sit on the same object and share its index.
            platform::GameObject& tally = scene().createObject("tally" + std::to_string(i), &root);
            session->tallyCountText[static_cast<std::size_t>(i)] = &tally.addComponent<platform::Label>();
            session->tallyCountIcon[static_cast<std::size_t>(i)] = &tally.transform();
            session->tallyCountButtons[static_cast<std::size_t>(i)] = &tally.addComponent<platform::Button>();
        }
        session->totalTally = &scene().createObject("total", &root).addComponent<platform::Label>();
        session->burstGrafics = &scene().createObject("burst", &root);
        session->countDown = &scene().createObject("countDown", &root);
        for (int s = 0; s < 4; ++s)
            session->storyDecor[static_cast<std::size_t>(s)] =
                &scene().createObject("decor" + std::to_string(s), &root);
    }

    // Opens the session as the story manager does after page 0 of story 1, and starts play.
    void Open(int pageNO = 1) {
        // Story and page are set before the activation, because activation is when the session
        // picks its page entry. The one frame afterwards lets it settle.
        StoryManager()->storyNO = 1;
        StoryManager()->pageNO = pageNO;
        gobble->setActive(true);
        frames(1);
    }
    void Play() {
        Open();
        session->StartButton->click();
    }
    Manager* StoryManager() { return Manager::instance.get(); }
    // Rounds to the nearest frame, so a product that lands just below a whole number does not lose
    // one: 2.2 seconds are 132 frames.
    void RunSeconds(float seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

    std::vector<Marble*> Children(bool stars) const {
        std::vector<Marble*> out;
        // An eaten marble can still be listed under the parent while it is being destroyed, so
        // such objects are left out.
        for (const auto& child : session->parentMarble->gameObject().children())
            if (Marble* m = child->getComponent<Marble>(); m && m->isStar == stars && !child->isDestroying())
                out.push_back(m);
        return out;
    }
    // Runs frames and remembers every food marble that was in the pond.
    void Watch(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            frames(1);
            // Collecting after each frame also catches marbles that are gone again before the run
            // ends.
            for (Marble* m : Children(false)) seen.insert(m);
        }
    }
    // A marble in the pond eaten by hippo `a` as a contact would.
    void Eat(int a) {
        std::vector<Marble*> pond = Children(false);
        ASSERT_FALSE(pond.empty());
        // Eating clears this flag and a returning bite sets it again. Since no bite is played
        // here, it is set by hand so that the same hippo can eat repeatedly.
        session->canEat[static_cast<std::size_t>(a)] = true;
        // The name is noted before the call, because the call marks the marble for destruction.
        eaten.push_back(pond.front()->marbleAsset.marbleInfo.name);
        session->OnEatMarble(session->tags[static_cast<std::size_t>(a)], pond.front()->gameObject(),
                             pond.front()->marbleAsset);
        frames(1);
    }

    // The sound hook and the session point into this record, so tests can compare addresses as
    // well as values.
    StoryWiseSoundData story;
    platform::AudioClip nextArrowClip;
    std::vector<const platform::AudioClip*> voices;
    platform::GameObject* marbleTemplate = nullptr;
    platform::GameObject* starTemplate = nullptr;
    GobbleSession* session = nullptr;
    // Filled by Watch with the marbles seen, while `eaten` is filled by Eat with names in the
    // order of eating.
    std::set<Marble*> seen;
    std::vector<std::string> eaten;
};

TEST_F(GobbleTest, ActivationResetsAndPicksThePageEntry) {
    // pageNO 0 is the story's last game page; pages 1..4 are entries 0..3.
    const std::pair<int, int> pages[] = {{0, 3}, {1, 0}, {2, 1}, {4, 3}};
    for (const auto& [pageNO, entry] : pages) {
        Open(pageNO);
        // Compares addresses: the session refers to the story's own entry.
        EXPECT_EQ(session->data, &story.GameSounds[static_cast<std::size_t>(entry)]) << "pageNO " << pageNO;
        EXPECT_EQ(session->StateName(), "Waiting");
        EXPECT_TRUE(session->StartButton->gameObject().activeSelf());
        EXPECT_FALSE(session->nextButton->gameObject().activeSelf());
        EXPECT_FALSE(session->buttons[0]->interactable());
        EXPECT_EQ(session->totalTally->text(), "x 0");
        EXPECT_TRUE(session->storyDecor[1]->activeSelf());
        EXPECT_FALSE(session->storyDecor[0]->activeSelf());
        // Switching off between rounds makes the next Open a real activation, which is what does
        // the reset.
        gobble->setActive(false);
        frames(1);
    }
}

TEST_F(GobbleTest, SixteenMarblesExpireAndTheGameEndsWithOneStarAndNoVoice) {
    Play();
    EXPECT_TRUE(session->nextButton->gameObject().activeSelf());
    EXPECT_TRUE(session->buttons[2]->interactable());
    // Sixteen spawns at 0.5 seconds take 8 seconds; the further 10 and 3 leave time for the last
    // marble to expire and for the star to appear, 21 seconds in all.
    Watch(16 * session->spawnTimer + 10 + 3);
    // The page entry holds 18 marbles, but a game releases 16 of them.
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(GobbleSession::destroyCnt, 16);
    EXPECT_EQ(GobbleSession::eatenCnt, 0);
    EXPECT_TRUE(session->IsOver());
    EXPECT_TRUE(session->burstGrafics->activeSelf());
    EXPECT_EQ(session->StarsShown(), 1);
    // Longer than the five seconds after which the voice would start in a game that ends by
    // eating, so silence here means that it was not scheduled.
    RunSeconds(6);
    EXPECT_TRUE(voices.empty());  // no next-arrow voice-over when the last marble expired
    EXPECT_TRUE(session->gobbledMarbles.marbleAssets.empty());
}

TEST_F(GobbleTest, EatingTheLastMarbleStartsTheVoiceFiveSecondsLater) {
    Play();
    for (int n = 0; n < 16; ++n) {
        // One spawn interval before each bite puts a marble in the pond, and n % 4 sends the
        // hippos round in turn, four marbles each.
        RunSeconds(session->spawnTimer);
        Eat(n % 4);
    }
    EXPECT_EQ(GobbleSession::eatenCnt, 16);
    EXPECT_EQ(GobbleSession::destroyCnt, 0);
    int tallies = 0;
    // The sum is checked apart from the single groups, so a marble counted twice or not at all
    // shows up even if the group sizes change.
    for (int count : session->tallyCount) tallies += count;
    EXPECT_EQ(tallies, 16);
    EXPECT_EQ(session->gobbledMarbles.marbleAssets.size(), 16u);
    // The page's group sizes: 4, 3, 2, 4, 2, 1 marbles of the six colours.
    EXPECT_EQ(session->tallyCount, (std::vector<int>{4, 3, 2, 4, 2, 1}));
    EXPECT_EQ(session->tallyCountText[0]->text(), "x 4");
    EXPECT_EQ(session->totalTally->text(), "x 16");
    EXPECT_TRUE(session->IsOver());
    // Eat has already run one frame, so this stops at about 4.92 seconds after the last marble and
    // the next step passes the five-second mark.
    RunSeconds(4.9f);
    EXPECT_TRUE(voices.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(voices, std::vector<const platform::AudioClip*>{&nextArrowClip});
    EXPECT_EQ(session->StarsShown(), 3);
}

TEST_F(GobbleTest, StarsFollowTheMarblesEaten) {
    // The pairs sit on both sides of each step: up to 5 eaten gives one star, 6 to 10 two, and
    // from 11 on three.
    const std::pair<int, int> cases[] = {{0, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {16, 3}};
    for (const auto& [eaten, stars] : cases) {
        Play();
        // The counters are set after Play, since opening a game resets them. Together they make
        // 16, the number of marbles in a whole game.
        GobbleSession::eatenCnt = eaten;
        GobbleSession::destroyCnt = 16 - eaten;
        session->EndByExpiry();
        RunSeconds(2.5f);
        EXPECT_EQ(session->StarsShown(), stars) << eaten << " eaten";
        gobble->setActive(false);
        frames(1);
        EXPECT_EQ(session->StarsShown(), 0);  // deactivation clears the pond
    }
}

TEST_F(GobbleTest, OneMarblePerBiteAndOnlyForHippoTags) {
    Play();
    RunSeconds(3 * session->spawnTimer);
    ASSERT_GE(Children(false).size(), 3u);
    // The list is taken once and stays usable after the first marble is eaten, because no frame
    // runs before the end and the object is only marked as being destroyed.
    std::vector<Marble*> pond = Children(false);
    // Tags that match no hippo eat nothing; the hippo found is the last one with the tag.
    session->OnEatMarble("", pond[0]->gameObject(), pond[0]->marbleAsset);
    session->OnEatMarble("Player", pond[0]->gameObject(), pond[0]->marbleAsset);
    EXPECT_EQ(GobbleSession::eatenCnt, 0);
    // The tag "two" belongs to hippo 1. The first call clears its canEat, so the second finds the
    // hippo closed and leaves pond[1] alone.
    session->OnEatMarble("two", pond[0]->gameObject(), pond[0]->marbleAsset);
    session->OnEatMarble("two", pond[1]->gameObject(), pond[1]->marbleAsset);
    EXPECT_EQ(GobbleSession::eatenCnt, 1);
    EXPECT_FALSE(session->canEat[1]);
    EXPECT_TRUE(pond[0]->gameObject().isDestroying());
    EXPECT_FALSE(pond[1]->gameObject().isDestroying());
    // A tap on a hippo that has eaten does nothing until its bite returns.
    session->buttons[1]->click();
    // Kill returns how many tweens it stopped on the mouth, so 0 means that the click started no
    // bite.
    EXPECT_EQ(engine->tweens().Kill(session->colliders[1]->transform()), 0);
}

TEST_F(GobbleTest, ABiteEatsWhatTheMouthTouchesAndReturns) {
    Play();
    RunSeconds(4);  // marbles have gathered at the centre
    ASSERT_FALSE(Children(false).empty());
    session->buttons[0]->click();
    EXPECT_TRUE(session->canEat[0]);  // a bite does not clear it; eating does
    // animTime covers the way out and back. Half of it brings the mouth to the bite point, and the
    // extra 0.1 second lets the contact be handled.
    RunSeconds(session->animTime * 0.5f + 0.1f);
    EXPECT_EQ(GobbleSession::eatenCnt, 1);
    EXPECT_FALSE(session->canEat[0]);
    RunSeconds(session->animTime * 0.5f + 0.1f);
    // The hippo may eat again once the mouth is back, so the flag and the rest position are
    // checked together.
    EXPECT_TRUE(session->canEat[0]);
    const platform::Vec3 rest = session->colliders[0]->transform().localPosition();
    EXPECT_NEAR(rest.x, GobbleSession::kMouthRest.x, 1e-4);
}

TEST_F(GobbleTest, HippoButtonsHaveOneBiteHandlerHoweverManyGames) {
    // Three full rounds come first, so a handler added on every opening or start would have piled
    // up by now.
    for (int game = 0; game < 3; ++game) {
        Play();
        gobble->setActive(false);
        frames(1);
    }
    Play();
    session->buttons[3]->click();
    // The mouth has exactly one running tween after one click; a second handler would show up as a
    // second bite on the same transform.
    EXPECT_EQ(engine->tweens().Kill(session->colliders[3]->transform()), 1);
}

TEST_F(GobbleTest, TimeScaleZeroFreezesSpawningPhysicsExpiryAndTweens) {
    Play();
    RunSeconds(2.2f);
    // Marbles still waiting to be released; the number falls as they spawn, so an unchanged size
    // means that spawning stood still.
    const std::size_t toCome = session->gobbleGameData.marbleAssets.size();
    std::vector<platform::Vec3> before;
    for (Marble* m : Children(false)) before.push_back(m->transform().position());
    const float scale = Children(false).back()->transform().localScale().x;
    engine->time().setTimeScale(0);
    // Frames go on running and only scaled time stops. Twenty seconds exceed the time in which a
    // marble expires, so a timer that ignores the scale would be noticed.
    RunSeconds(20);
    EXPECT_EQ(session->gobbleGameData.marbleAssets.size(), toCome);
    EXPECT_EQ(GobbleSession::destroyCnt, 0);
    std::vector<platform::Vec3> after;
    for (Marble* m : Children(false)) after.push_back(m->transform().position());
    // Must hold before the loop below, which reads both lists by the same index.
    ASSERT_EQ(after.size(), before.size());
    // Compared exactly, without tolerance, because a stopped simulation must not move a marble at
    // all.
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].x, before[i].x);
    EXPECT_EQ(Children(false).back()->transform().localScale().x, scale);
    engine->time().setTimeScale(1);
    Watch(16 * session->spawnTimer + 10 + 3);
    // The full 16 expire after time resumes, so the pause neither lost a marble nor counted one
    // twice.
    EXPECT_EQ(GobbleSession::destroyCnt, 16);
}

TEST_F(GobbleTest, TallyButtonsFreezeTheGameOnlyWhenTheInfoScreenCanShow) {
    Play();
    session->tallyCountButtons[3]->click();
    EXPECT_EQ(engine->time().timeScale(), 1);  // no info screen: the game goes on

    std::vector<std::pair<MarbleType, MarbleCategory>> shown;
    platform::AudioClip protein;
    // These hooks capture locals by reference and may be called only while this test runs;
    // TearDown clears them.
    GobbleSession::showFoodMarbleInfo = [&](MarbleType t, MarbleCategory c) { shown.emplace_back(t, c); };
    GobbleSession::foodGroupNameClip = [&](MarbleCategory c) {
        return c == MarbleCategory::Protein ? &protein : nullptr;
    };
    session->tallyCountButtons[3]->click();
    EXPECT_EQ(engine->time().timeScale(), 0);
    ASSERT_EQ(shown.size(), 1u);
    // Button 3 stands for the blue marbles, which the session reports as protein, and the same
    // category picks the clip that is played.
    EXPECT_EQ(shown[0], std::make_pair(MarbleType::Blue, MarbleCategory::Protein));
    EXPECT_EQ(session->foodTitleClip, &protein);
    EXPECT_EQ(voices, std::vector<const platform::AudioClip*>{&protein});
    engine->time().setTimeScale(1);
}

TEST_F(GobbleTest, NextLeadsToThePlateGameWithTheMarblesEatenSoFar) {
    Play();
    for (int n = 0; n < 3; ++n) {
        RunSeconds(session->spawnTimer);
        Eat(n);
    }
    // Something must be left in the pond, or the check at the end that it was cleared would prove
    // nothing.
    ASSERT_FALSE(Children(false).empty());
    session->nextButton->click();
    EXPECT_FALSE(gobble->activeSelf());
    EXPECT_TRUE(plate->activeSelf());
    // The plate game reads the session's eaten marbles, which outlive its deactivation.
    ASSERT_EQ(GobbleSession::inst.get(), session);
    std::vector<std::string> names;
    for (const MarbleAsset& m : session->gobbledMarbles.marbleAssets) names.push_back(m.marbleInfo.name);
    // Compares order as well as content: the plate game gets the marbles in the order they were
    // eaten.
    EXPECT_EQ(names, eaten);
    frames(1);
    EXPECT_TRUE(Children(false).empty());
}

TEST_F(GobbleTest, HomeLeavesTheStory) {
    // Reaches the game through the manager and not through Open, so that leaving it has a real
    // story to leave.
    StoryManager()->OpenStory(1);
    StoryManager()->NextStory();
    frames(1);
    EXPECT_EQ(Screen(), "gobble");
    session->StartButton->click();
    RunSeconds(2);
    session->homeButton->click();
    EXPECT_EQ(Screen(), "selection");
    frames(1);
    EXPECT_TRUE(Children(false).empty());
}

TEST_F(GobbleTest, ThePullPointsAtTheCentreAndVanishesThere) {
    platform::GameObject& o = scene().createObject("probe");
    platform::Rigidbody2D& body = o.addComponent<platform::Rigidbody2D>();
    Marble& marble = o.addComponent<Marble>();
    // Set by hand, because this probe is not spawned by a session.
    marble.rigidbody1 = &body;
    // The pull has length 2 at any distance: from (3, -4), 5 units out, the direction is (-0.6,
    // 0.8) and the force (-1.2, 1.6). At the centre there is no direction, so the force must be
    // zero and not the result of dividing by zero.
    const std::pair<platform::Vec3, platform::Vec2> cases[] = {
        {{3, -4, 0}, {-1.2f, 1.6f}}, {{0, 0, 0}, {0, 0}}, {{0, 0.5f, 0}, {0, -2}}};
    for (const auto& [at, force] : cases) {
        o.transform().setPosition(at);
        // Forces add up until a physics step uses them, and no step runs here, so the previous
        // case is cleared first.
        body.pending() = {};
        marble.FixedUpdate();
        EXPECT_NEAR(body.pending().relativeForce.x, force.x, 1e-5);
        EXPECT_NEAR(body.pending().relativeForce.y, force.y, 1e-5);
    }
}

}  // namespace
}  // namespace nvtest
