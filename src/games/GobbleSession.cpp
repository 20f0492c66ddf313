/*
 * Runs one game from reset to stars with routines and tweens that work on shared fields. OnEnabled
 * picks the page's data and clears the counters; SetGameStart starts Start1, which fills the pool
 * that GenerateMarbles drains through GetRandomSprite. A tap moves a mouth collider through
 * EatFood, while OnEatMarble takes a hippo's tag, books the marble and checks for the end. The
 * enabled state of nextIcon doubles as the game-over flag that IsOver, StateName and the
 * gobbleSessionEnded hook read. OnDisabled stops the routines and empties the pond.
 */
#include "games/GobbleSession.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "games/Marble.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Label.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "settings/localization/LocalizationService.h"
#include "story/StoryManager.h"
#include "story/content/ContentConventions.h"
#include "story/content/SoundType.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::Games {

platform::Ref<GobbleSession> GobbleSession::inst;
int GobbleSession::eatenCnt = 0;
// Counted together with eatenCnt to find the end of the game. This file resets and reads it but
// does not raise it.
int GobbleSession::destroyCnt = 0;
std::function<void(MarbleType, MarbleCategory)> GobbleSession::showFoodMarbleInfo;
std::function<const platform::AudioClip*(MarbleCategory)> GobbleSession::foodGroupNameClip;

namespace {

using UI::Story::StoryEffectsContext;

constexpr float kSpawnRange = 1;
constexpr float kSpawnPopSeconds = 0.4f;
constexpr float kRippleSeconds = 2;
constexpr float kStarDelay = 1;
constexpr float kStarInterval = 0.5f;
constexpr int kTwoStarsFrom = 6;  // eaten marbles for a second star
// Exclusive, unlike kTwoStarsFrom: 5 eaten marbles give one star, 6 to 10 give two, and 11 or more
// give three.
constexpr int kThreeStarsAbove = 10;
constexpr float kStarTilt = 20;  // degrees
// Indexed by the order of appearance: the middle star, then the lower left one, then the lower
// right one.
constexpr platform::Vec3 kStarPositions[] = {{0, 0.9f, 0}, {-1.5f, 0.25f, 0}, {1.5f, 0.25f, 0}};
// Identity of the click-sound handler the session adds to its buttons.
constexpr char kClickSound = 0;

void PlaySfx(SoundType type) {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(type);
}

std::string Tally(int count) { return "x " + std::to_string(count); }

void SetShown(const platform::Ref<platform::Button>& button, bool shown) {
    if (platform::Button* b = button.get()) b->gameObject().setActive(shown);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->setActive(active);
}

// The game page entry of the current position: page p - 1, and for page 0 the last one.
const GameSoundData* PageData(int storyNO, int pageNO) {
    const StoryWiseSoundData* story = StoryEffectsContext::storySounds(storyNO);
    if (!story) return nullptr;
    // Page 1 maps to entry 0 and page 2 to entry 1. A page or story without an entry gives
    // nullptr, which the session treats as a game without marbles.
    const int entry = pageNO == 0 ? kGamePageCount - 1 : pageNO - 1;
    if (entry < 0 || static_cast<std::size_t>(entry) >= story->GameSounds.size()) return nullptr;
    return &story->GameSounds[static_cast<std::size_t>(entry)];
}

// Tells whether voice clips may be played in the current language. Without a localization service
// only English counts as voiced.
bool LanguageCanBeVoiced() {
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    return service ? service->LanguageCanBeVoiced()
                   : StoryEffectsContext::language() == Localization::Language::English;
}

struct TallyGroup {
    MarbleType mType;
    MarbleCategory categary;
};
// Tally button index (the MarbleType value) → the info screen's food group.
constexpr TallyGroup kTallyGroups[GobbleSession::kTallyCount] = {
    {MarbleType::Green, MarbleCategory::Vegetable}, {MarbleType::Yellow, MarbleCategory::Grain},
    {MarbleType::Red, MarbleCategory::Fruit},       {MarbleType::Blue, MarbleCategory::Protein},
    {MarbleType::Purple, MarbleCategory::Dairy},    {MarbleType::Silver, MarbleCategory::Dessert}};

}  // namespace

// Lists the fields that are read or written by name. Values made during play, such as data,
// canEat, tallyCount, scales and the two marble lists, are left out because the session fills them
// itself.
void GobbleSession::visitFields(platform::FieldVisitor& v) {
    v("ripples", ripples);
    v("Marble", Marble);
    v("spines", spines);
    v("buttons", buttons);
    v("colliders", colliders);
    v("StartButton", StartButton);
    v("parentMarble", parentMarble);
    v("nextButton", nextButton);
    v("homeButton", homeButton);
    v("animTime", animTime);
    v("animSpeed", animSpeed);
    v("tags", tags);
    v("countDown", countDown);
    v("tallyCountText", tallyCountText);
    v("tallyCountIcon", tallyCountIcon);
    v("tallyCountButtons", tallyCountButtons);
    v("finalTime", finalTime);
    v("initialScale", initialScale);
    v("finalScale", finalScale);
    v("totalTally", totalTally);
    v("storyDecor", storyDecor);
    v("spawnTimer", spawnTimer);
    v("nextIcon", nextIcon);
    v("burstGrafics", burstGrafics);
    v("star", star);
}

void GobbleSession::OnCreated() {
    Behaviour::OnCreated();
    // Each button gets two handlers under different identities, the session and kClickSound, so
    // one can be removed without the other. A button that is not set is skipped.
    auto wire = [this](const platform::Ref<platform::Button>& button, void (GobbleSession::*step)()) {
        platform::Button* b = button.get();
        if (!b) return;
        b->onClick().Add(this, step);
        b->onClick().Add(&kClickSound, [] { PlaySfx(SoundType::ButtonClick); });
    };
    wire(StartButton, &GobbleSession::SetGameStart);
    wire(nextButton, &GobbleSession::OnNextButton);
    wire(homeButton, &GobbleSession::OnHomeButton);
    for (int j = 0; j < kTallyCount; ++j)
        if (platform::Button* b = tallyCountButtons[static_cast<std::size_t>(j)].get())
            b->onClick().Add(this, [this, j] { onTallyCountButton(j); });
}

// Puts the session back to Waiting. The arrow has to be disabled here because IsOver reads it;
// left enabled, a new game would count as over before it began.
void GobbleSession::OnEnabled() {
    SetActive(burstGrafics, false);
    if (UI::Story::PulsingEffect* arrow = nextIcon.get()) arrow->setEnabled(false);

    const int storyNO = StoryEffectsContext::storyNO();
    // Points into the story's sound data and is not a copy. It may be nullptr; Start1 then leaves
    // the pool empty and no marble drops.
    data = PageData(storyNO, StoryEffectsContext::pageNO());
    if (!data) platform::Log::Warning("GobbleSession: no marbles for story " + std::to_string(storyNO));

    SetActive(countDown, false);
    SetShown(StartButton, true);
    SetShown(nextButton, false);

    gobbledMarbles = GobbleGameData{};
    eatenCnt = 0;
    destroyCnt = 0;
    started_ = false;

    // Hippos cannot be tapped until Start1 makes their buttons interactable again.
    for (const auto& button : buttons)
        if (platform::Button* b = button.get()) b->setInteractable(false);
    for (int i = 0; i < kTallyCount; ++i) {
        tallyCount[static_cast<std::size_t>(i)] = 0;
        SetTalleyCountText(i);
    }
    if (platform::Label* total = totalTally.get()) total->setText(Tally(0));

    // All decorations are hidden first, so the one of the previous story does not stay. A story
    // number outside the list shows none.
    for (const auto& decor : storyDecor) SetActive(decor, false);
    if (storyNO >= 0 && static_cast<std::size_t>(storyNO) < storyDecor.size())
        SetActive(storyDecor[static_cast<std::size_t>(storyNO)], true);
}

void GobbleSession::Start() {
    inst = this;
    // Done once per object, not per game, since a repeated division would shorten the bite each
    // time. An animTime of 0.6 with an animSpeed of 2 gives 0.3 s; a speed of 0 leaves the time as
    // it is.
    if (animSpeed != 0) animTime /= animSpeed;
    // The hook looks the session up through inst on each call and captures nothing, so it answers
    // false once inst is empty.
    StoryEffectsContext::gobbleSessionEnded = [] {
        const GobbleSession* session = inst.get();
        return session && session->IsOver();
    };
}

void GobbleSession::OnDisabled() {
    // Marbles and stars share this parent, so clearing its children removes both.
    if (platform::Transform* parent = parentMarble.get())
        for (const auto& child : parent->gameObject().children()) child->scene().destroy(*child);
    if (UI::Story::PulsingEffect* arrow = nextIcon.get()) arrow->setEnabled(false);
    SetActive(burstGrafics, false);
    // Ends the endless WaterAnimation loop, and also any marble drops, stars or delayed voice-over
    // still waiting.
    StopAllRoutines();
    // The pond's splashes and crunches end with it (a button's click is played after).
    if (SoundManager* sound = SoundManager::inst.get())
        if (platform::AudioSource* sfx = sound->sfxSource.get()) sfx->Stop();
}

void GobbleSession::OnDestroyed() {
    // Only the published session withdraws itself. If another one has taken over inst, its
    // reference and hook stay untouched.
    if (inst.get() == this) {
        inst = nullptr;
        StoryEffectsContext::gobbleSessionEnded = [] { return false; };
    }
    Behaviour::OnDestroyed();
}

// Swaps the start button for the next button, so the child can move on at any time during play,
// then starts the game and connects the hippos.
void GobbleSession::SetGameStart() {
    SetShown(StartButton, false);
    SetShown(nextButton, true);
    SetActive(countDown, true);
    started_ = true;
    StartRoutine(Start1());
    // One tap handler per hippo button, however many games were started.
    for (int j = 0; j < kHippoCount && static_cast<std::size_t>(j) < buttons.size(); ++j)
        if (platform::Button* b = buttons[static_cast<std::size_t>(j)].get()) {
            // The address of the hippo's canEat entry serves as a key that is unique per hippo and
            // stays the same for the session's life. Removing it before adding keeps a second game
            // from making one tap bite twice.
            const void* identity = &canEat[static_cast<std::size_t>(j)];
            b->onClick().Remove(identity);
            b->onClick().Add(identity, [this, j] { OnHippoTap(j); });
        }
}

// Opens play: water, tappable hippos, then the pool. The pool is filled before GenerateMarbles is
// started, as that routine ends as soon as it finds the pool empty.
platform::Routine GobbleSession::Start1() {
    StartRoutine(WaterAnimation());
    for (const auto& button : buttons)
        if (platform::Button* b = button.get()) b->setInteractable(true);
    gobbleGameData = GobbleGameData{};
    // Copies the chosen assets, so that drawing marbles from the pool leaves the page's own list
    // unchanged.
    if (data)
        for (const int x : data->GiveRandomIndexes())
            gobbleGameData.marbleAssets.push_back(data->marbleAssets[static_cast<std::size_t>(x)]);
    StartRoutine(GenerateMarbles());
    co_await platform::NextFrame();
}

// canEat turns false when the hippo catches a marble and true again when its mouth is back at
// rest, so taps in between do nothing.
void GobbleSession::OnHippoTap(int j) {
    if (!canEat[static_cast<std::size_t>(j)]) return;
    if (static_cast<std::size_t>(j) < spines.size())
        if (platform::SkeletonAnimation* spine = spines[static_cast<std::size_t>(j)].get()) {
            // From the start of "Eat" (the empty animation first), then back to idling.
            spine->SetEmptyAnimation(0, 0);
            spine->SetAnimation(0, "Eat", false);
            spine->AddAnimation(0, "idle", true);
        }
    EatFood(j);
}

// Moves the mouth collider to its parent's origin and back to kMouthRest, each way taking half of
// animTime: 0.3 s and 0.3 s for 0.6 s. The return starts from the first tween's completion, and
// its own completion makes the hippo ready to eat again.
void GobbleSession::EatFood(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= colliders.size()) return;
    platform::CircleCollider2D* mouth = colliders[static_cast<std::size_t>(i)].get();
    if (!mouth) return;
    // The tweens can finish after the session is gone, so the callbacks hold a Ref and check it
    // before touching any member.
    const platform::Ref<GobbleSession> self(this);
    const float half = animTime * 0.5f;
    platform::Transform& t = mouth->transform();
    engine().tweens().LocalMove(t, {0, 0, 0}, half).OnComplete([self, &t, half, i] {
        if (!self) return;
        self->engine().tweens().LocalMove(t, kMouthRest, half).OnComplete([self, i] {
            if (GobbleSession* s = self.get()) s->canEat[static_cast<std::size_t>(i)] = true;
        });
    });
}

// Books a marble touched by the hippo with this tag. An unknown tag, or a hippo that has already
// caught one in this bite, leaves the marble in the pond and the counts unchanged.
void GobbleSession::OnEatMarble(const std::string& tag, platform::GameObject& go, const MarbleAsset& marble) {
    int a = -1;
    for (std::size_t i = 0; i < tags.size() && i < canEat.size(); ++i)
        if (tags[i] == tag) a = static_cast<int>(i);
    if (a >= 0 && canEat[static_cast<std::size_t>(a)]) {
        canEat[static_cast<std::size_t>(a)] = false;
        gobbledMarbles.marbleAssets.push_back(marble);
        ++eatenCnt;
        if (platform::Label* total = totalTally.get()) total->setText(Tally(eatenCnt));
        // A type outside the six tallies still counts towards the total and the stars, but has no
        // tally of its own to raise.
        const int t = static_cast<int>(marble.marbleInfo.type);
        if (t >= 0 && t < kTallyCount) {
            ++tallyCount[static_cast<std::size_t>(t)];
            SetTalleyCountText(t);
            StartRoutine(AnimateTallyCountIcon(t));
        }
        PlaySfx(SoundType::Eating);
        // Comes last, after the asset has been copied to the eaten list and its type has been
        // read.
        go.scene().destroy(go);
    }
    // Eaten and expired marbles count alike: with 16 marbles kLastMarble is 15, so 9 eaten and 7
    // expired make 16 and end the game.
    if (eatenCnt + destroyCnt > kLastMarble) {
        StartRoutine(Nextbutton());
        StartRoutine(GenerateStars());
    }
}

void GobbleSession::SetTalleyCountText(int index) {
    if (index < 0 || index >= kTallyCount) return;
    if (platform::Label* label = tallyCountText[static_cast<std::size_t>(index)].get())
        label->setText(Tally(tallyCount[static_cast<std::size_t>(index)]));
}

// Enlarges the icon at once, holds it for finalTime and sets it back, without a tween. The icon is
// looked up again after the wait because it may have been destroyed meanwhile.
platform::Routine GobbleSession::AnimateTallyCountIcon(int index) {
    platform::Transform* icon = tallyCountIcon[static_cast<std::size_t>(index)].get();
    if (!icon) co_return;
    icon->setLocalScale({finalScale, finalScale, finalScale});
    co_await platform::WaitForSeconds(finalTime);
    if (platform::Transform* still = tallyCountIcon[static_cast<std::size_t>(index)].get())
        still->setLocalScale({initialScale, initialScale, initialScale});
}

void GobbleSession::onTallyCountButton(int catagoryIndex) {
    if (catagoryIndex < 0 || catagoryIndex >= kTallyCount) {
        platform::Log::Warning("GobbleSession: no food group for tally " + std::to_string(catagoryIndex));
        return;
    }
    // The index is the tally's position, so 2 gives Red and Fruit.
    const TallyGroup group = kTallyGroups[catagoryIndex];
    foodTitleClip = foodGroupNameClip ? foodGroupNameClip(group.categary) : nullptr;
    if (!showFoodMarbleInfo) {
        // Without the info screen nothing would restore the time scale: the game goes on.
        platform::Log::Info("GobbleSession: no food marble info screen to show " +
                            std::string(ToString(group.categary)));
        return;
    }
    if (LanguageCanBeVoiced()) PlayVoice(foodTitleClip);
    // Freezes scaled game time, so drops, bites and waits pause while the info screen is open.
    // This code does not set the scale back.
    engine().time().setTimeScale(0);
    showFoodMarbleInfo(group.mType, group.categary);
}

void GobbleSession::OnNextButton() {
    if (StoryManager::StoryManager* manager = StoryManager::StoryManager::instance.get())
        manager->OpenMyPlateLearning();
}

void GobbleSession::OnHomeButton() {
    // The story manager's one way out: stops the narration, back to the story selection,
    // and closes this session (as the back key does).
    if (StoryManager::StoryManager* manager = StoryManager::StoryManager::instance.get())
        manager->LeaveStory();
    else
        gameObject().setActive(false);
}

// Draws one asset at random without putting it back, so each pool entry is dropped once. The erase
// is also what lets the loop in GenerateMarbles come to an end.
void GobbleSession::GetRandomSprite(Games::Marble& marble) {
    std::vector<MarbleAsset>& pool = gobbleGameData.marbleAssets;
    if (pool.empty()) return;
    const int index = engine().random().range(0, static_cast<int>(pool.size()));
    marble.SetData(pool[static_cast<std::size_t>(index)]);
    pool.erase(pool.begin() + index);
}

// Sets the image to the start of a fade and returns the colour of its end. For a = 0 the image
// becomes opaque and the result is clear; for any other a the image becomes clear and the result
// has alpha a.
platform::Color GobbleSession::GetColorAlpha(platform::SpriteRenderer& img, float a) {
    platform::Color c = img.color();
    c.a = a == 0 ? 1.0f : 0.0f;
    img.setColor(c);
    c.a = a;
    return c;
}

platform::Routine GobbleSession::WaterAnimation() {
    // Each game appends to scales, but animate reads only the first entries, one per ripple. The
    // sizes recorded in the first game therefore stay in use, even if a later game begins with
    // ripples stopped half grown.
    for (const auto& ripple : ripples)
        if (platform::Transform* t = ripple.get()) scales.push_back(t->localScale().x);
    if (ripples.empty()) co_return;
    // Each ripple fades from opaque to clear and grows from 0 to its scale, linearly over
    // 2 s, then hides; they start one after another, 1 s apart. Driven here frame by frame
    // (as linear tweens would be) so the endless water makes no new tween every second.
    const platform::Time& time = engine().time();
    // Start time of each ripple in game time; -1 marks one that is not running.
    std::vector<double> startedAt(ripples.size(), -1);
    auto animate = [&] {
        for (std::size_t a = 0; a < ripples.size(); ++a) {
            platform::Transform* t = ripples[a].get();
            if (!t || startedAt[a] < 0) continue;
            // Progress from 0 to 1: 0.5 s after the start p is 0.25, so the ripple has a quarter
            // of its size and an alpha of 0.75.
            const float p = std::min(1.0f, static_cast<float>((time.time() - startedAt[a]) / kRippleSeconds));
            const float s = (a < scales.size() ? scales[a] : 1.0f) * p;
            t->setLocalScale({s, s, s});
            if (platform::SpriteRenderer* img = t->gameObject().getComponent<platform::SpriteRenderer>()) {
                platform::Color c = img->color();
                c.a = 1 - p;
                img->setColor(c);
            }
            if (p >= 1) {
                t->gameObject().setActive(false);
                startedAt[a] = -1;
            }
        }
    };
    for (;;) {
        for (std::size_t a = 0; a < ripples.size(); ++a) {
            if (platform::Transform* t = ripples[a].get()) {
                t->gameObject().setActive(true);
                t->setLocalScale({0, 0, 0});
                if (platform::SpriteRenderer* img = t->gameObject().getComponent<platform::SpriteRenderer>())
                    GetColorAlpha(*img, 0);
                startedAt[a] = time.time();
            }
            // The next ripple starts 1 s later, when this one is half done. With four ripples each
            // restarts after about 4 s, long after its own 2 s are over.
            const double until = time.time() + kRippleSeconds / 2;
            // Waits at least one frame per ripple, so this endless loop hands control back even
            // when the time is already up.
            do {
                co_await platform::NextFrame();
                animate();
            } while (time.time() < until);
        }
    }
}

// Drops a marble every spawnTimer seconds until the pool is empty. With 16 marbles and 1.5 s, the
// last one falls about 22.5 s after the first.
platform::Routine GobbleSession::GenerateMarbles() {
    platform::Log::Info("Start");
    co_await platform::NextFrame();
    platform::GameObject* original = Marble.get();
    platform::Transform* parent = parentMarble.get();
    if (!original || !parent) {
        platform::Log::Error("GobbleSession: no marble template or marble parent");
        co_return;
    }
    platform::Random& random = engine().random();
    while (!gobbleGameData.marbleAssets.empty()) {
        const float x = random.range(-kSpawnRange, kSpawnRange);
        const float y = random.range(-kSpawnRange, kSpawnRange);
        platform::GameObject& marble = gameObject().scene().instantiate(*original, &parent->gameObject(), {x, y, 0}, 0);
        // Moves the group that holds the ripples to the new marble's coordinates, so the rings
        // spread from where it drops.
        if (!ripples.empty())
            if (platform::Transform* ripple = ripples.front().get())
                if (platform::Transform* group = ripple->parent()) group->setPosition({x, y, 0});
        // The asset is assigned before setActive below, so the marble has its data by the time it
        // is switched on.
        if (Games::Marble* behaviour = marble.getComponent<Games::Marble>()) GetRandomSprite(*behaviour);
        engine().tweens().Scale(marble.transform(), Games::Marble::kRestingScale, kSpawnPopSeconds);
        PlaySfx(SoundType::Water);
        marble.setActive(true);
        co_await platform::WaitForSeconds(spawnTimer);
    }
}

// Shows the stars at about 1, 1.5 and 2 s after the end, as far as eatenCnt allows. The first star
// does not depend on the count, so a game with nothing eaten still gets one.
platform::Routine GobbleSession::GenerateStars() {
    platform::Log::Info("generating stars");
    co_await platform::WaitForSeconds(kStarDelay);
    auto place = [this](int which, float tilt) {
        platform::GameObject* original = star.get();
        platform::Transform* parent = parentMarble.get();
        if (!original || !parent) return;
        // Stars become children of parentMarble, so OnDisabled clears them along with the marbles.
        gameObject().scene().instantiate(*original, &parent->gameObject(), kStarPositions[which], tilt).setActive(true);
    };
    place(0, 0);
    co_await platform::WaitForSeconds(kStarInterval);
    if (eatenCnt < kTwoStarsFrom) co_return;
    place(1, kStarTilt);
    co_await platform::WaitForSeconds(kStarInterval);
    if (eatenCnt > kThreeStarsAbove) place(2, -kStarTilt);
}

// Ends the game on the path where the last marble was eaten. Enabling the arrow makes IsOver true
// right away; only the voice-over waits.
platform::Routine GobbleSession::Nextbutton() {
    if (UI::Story::PulsingEffect* arrow = nextIcon.get()) arrow->setEnabled(true);
    SetActive(burstGrafics, true);
    const StoryWiseSoundData* story = StoryEffectsContext::storySounds(StoryEffectsContext::storyNO());
    // Chosen before the wait, so the clip belongs to the story that was just played. The language
    // is checked afterwards, when the clip is due.
    const platform::AudioClip* clip = story ? story->gobbleCommonSoundData.nextArrowClip : nullptr;
    co_await platform::WaitForSeconds(kNextArrowVoiceDelay);
    if (LanguageCanBeVoiced()) PlayVoice(clip);
}

// Does the same as Nextbutton and the stars together, but starts no voice-over.
void GobbleSession::EndByExpiry() {
    if (UI::Story::PulsingEffect* arrow = nextIcon.get()) arrow->setEnabled(true);
    SetActive(burstGrafics, true);
    StartRoutine(GenerateStars());
}

// Accepts nullptr and stays silent, so callers can pass a clip that was not found.
void GobbleSession::PlayVoice(const platform::AudioClip* clip) {
    if (clip) StoryEffectsContext::playVoice(clip);
}

// There is no separate flag: the enabled arrow is the state. Without a nextIcon the answer stays
// false.
bool GobbleSession::IsOver() const {
    const UI::Story::PulsingEffect* arrow = nextIcon.get();
    return arrow && arrow->enabled();
}

std::string_view GobbleSession::StateName() const {
    // Tested first because started_ stays true after the end, until the next activation.
    if (IsOver()) return "Over";
    return started_ ? "Playing" : "Waiting";
}

// Destroyed children can still be in the parent's list for a while, so those being destroyed are
// not counted.
int GobbleSession::StarsShown() const {
    const platform::Transform* parent = parentMarble.get();
    if (!parent) return 0;
    int stars = 0;
    for (const auto& child : parent->gameObject().children())
        if (const Games::Marble* m = child->getComponent<Games::Marble>(); m && m->isStar && !child->isDestroying())
            ++stars;
    return stars;
}

}  // namespace Nomvale::Games
