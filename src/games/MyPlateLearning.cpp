/*
 * Deals food marbles into a tray, checks each drop against the plate sections and leads on to the
 * next page or the balanced meal. OnEnabled picks the story's data and starts SetPoses, which
 * fills the tray from CurrentPool and opens it for dragging once the slots are known. Marbles then
 * report presses and drops here, and an emptied tray starts the closing effects. Marble objects
 * are reused: marbles holds those in the tray, marblesMoved those to bring back at the next deal,
 * marblesAll those placed. Work that waits compares generation_ or is cancelled in OnDisabled.
 */
#include "games/MyPlateLearning.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "collection/FoodMarbleInfoScreen.h"
#include "collection/marbleCheckListData.h"
#include "games/GobbleSession.h"
#include "games/MarbleMovement.h"
#include "games/PlateHolder.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "settings/localization/LocalizationService.h"
#include "story/StoryManager.h"
#include "story/content/ContentConventions.h"
#include "story/content/SoundType.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::Games {

platform::Ref<MyPlateLearning> MyPlateLearning::inst;

namespace {

using UI::Story::StoryEffectsContext;

constexpr char kIntroCall[] = "PlayHintInfoDelayed";
constexpr char kHintCall[] = "ShowHint";
// Identity of the click-sound handler added to the buttons.
constexpr char kClickSound = 0;
constexpr float kEyeSettleRate = 10;  // per second
constexpr float kEyeRestAngle = 270;  // degrees: an eye at rest looks down

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->setActive(active);
}

void SetArrow(const platform::Ref<UI::Story::PulsingEffect>& arrow, bool on) {
    if (UI::Story::PulsingEffect* a = arrow.get()) a->setEnabled(on);
}

SoundManager* Sound() { return SoundManager::inst.get(); }

// The delay is in milliseconds, as the constants passed in show. A missing clip or sound manager
// means silence.
void PlayMarbleVO(const platform::AudioClip* clip, int delay) {
    if (clip)
        if (SoundManager* sound = Sound()) sound->PlayMarbleVO(clip, delay);
}

bool VocalEnabled() {
    const SoundManager* sound = Sound();
    return sound ? sound->isVocalEnabled() : StoryEffectsContext::vocalEnabled();
}

bool LanguageCanBeVoiced() {
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    return service ? service->LanguageCanBeVoiced()
                   : StoryEffectsContext::language() == Localization::Language::English;
}

// An angle in (-180, 180].
float Wrapped(float degrees) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so a single correction
    // is enough: 270 becomes -90, -180 becomes 180 and 540 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace

void MyPlateLearning::visitFields(platform::FieldVisitor& v) {
    v("Plates", Plates);
    v("PlateTypes", PlateTypes);
    v("nextButton", nextButton);
    v("homeButton", homeButton);
    v("infoButton", infoButton);
    v("foodMarbleInfoScreen", foodMarbleInfoScreen);
    v("marbles", marbles);
    v("Drager", Drager);
    v("Masking", Masking);
    v("HintPointer", HintPointer);
    v("hintTime", hintTime);
    v("nextIcon", nextIcon);
    v("particles", particles);
    v("minDis", minDis);
    v("glow", glow);
    v("eyesAll", eyesAll);
    v("eyeBallAll", eyeBallAll);
    v("hippoBodyAll", hippoBodyAll);
    v("hippoSpineAll", hippoSpineAll);
}

void MyPlateLearning::OnCreated() {
    Behaviour::OnCreated();
    inst = this;
    mycanvas = gameObject().getComponentInParent<platform::Canvas>();
    // Each button gets its step first and the click sound second. A button the scene leaves unset
    // is skipped.
    auto wire = [this](const platform::Ref<platform::Button>& button, void (MyPlateLearning::*step)()) {
        platform::Button* b = button.get();
        if (!b) return;
        b->onClick().Add(this, step);
        b->onClick().Add(&kClickSound, [] {
            if (SoundManager* sound = Sound()) sound->PlaySfx(SoundType::ButtonClick);
        });
    };
    wire(nextButton, &MyPlateLearning::OnNextMove);
    wire(homeButton, &MyPlateLearning::OnHomeButton);
    wire(infoButton, &MyPlateLearning::OnMarbleInfoButton);
    // The hook captures nothing and looks up inst when called, so it does nothing once the game is
    // gone. SetPoses reads isBalancedMeal while dealing, so the mode has to be set before the game
    // is enabled to affect which foods are dealt.
    StoryManager::StoryManager::enterBalancedMealMode = [] {
        MyPlateLearning* game = inst.get();
        if (!game) return;
        game->isBalancedMeal = true;
        SetActive(game->glow, true);
    };
}

void MyPlateLearning::Start() { inst = this; }

void MyPlateLearning::OnDestroyed() {
    // Only the instance currently registered clears the shared pointer and hook; if another one
    // has taken over inst, its registration stays.
    if (inst.get() == this) {
        inst = nullptr;
        StoryManager::StoryManager::enterBalancedMealMode = nullptr;
    }
    if (subscribed_) SoundManager::onHippospeking.Remove(this, &MyPlateLearning::OnHippospeking);
    Behaviour::OnDestroyed();
}

void MyPlateLearning::OnEnabled() {
    // A SetPoses still waiting from an earlier opening holds the old number and gives up at its
    // next check, so it cannot touch the new deal.
    ++generation_;
    dealt_ = false;
    Invoke(kIntroCall, kIntroDelay, [this] { PlayHintInfoDelayed(); });
    SetActive(HintPointer, false);
    SetActive(particles, false);
    SetArrow(nextIcon, false);

    const int storyNO = StoryEffectsContext::storyNO();
    const int managerPage = StoryEffectsContext::pageNO();
    // The game uses the page before the manager's current one, wrapping at the start: manager page
    // 3 gives 2, and page 0 gives the last game page.
    pageNO = managerPage == 0 ? kGamePageCount - 1 : managerPage - 1;
    const StoryWiseSoundData* story = StoryEffectsContext::storySounds(storyNO);
    // A missing story or a page beyond its list leaves data null. The code below then adds no
    // foods, and the check list shows only placed marbles.
    data = story && pageNO >= 0 && static_cast<std::size_t>(pageNO) < story->GameSounds.size()
               ? &story->GameSounds[static_cast<std::size_t>(pageNO)]
               : nullptr;
    BalancedMealSoundData = story ? &story->balancedMealSoundData : nullptr;
    if (!data) platform::Log::Warning("MyPlateLearning: no marbles for story " + std::to_string(storyNO));

    gobbleGameData = GobbleGameData{};
    // Filled in either mode, but CurrentPool hands this selection out only for the balanced meal;
    // the ordinary game deals what the hippos ate.
    if (data)
        for (const int x : data->GiveRandomIndexes(engine().random()))
            gobbleGameData.marbleAssets.push_back(data->marbleAssets[static_cast<std::size_t>(x)]);

    SetupHippo();
    marblesEatenCount = 0;
    for (const auto& plate : Plates)
        if (PlateHolder* p = plate.get()) p->ResetImages();
    // Started and not awaited: the deal goes on after this method returns, so dealt_ stays false
    // until its waits are over.
    SetPoses();
}

void MyPlateLearning::OnDisabled() {
    ++generation_;
    if (SoundManager* sound = Sound())
        if (platform::AudioSource* sfx = sound->sfxSource.get()) sfx->Stop();
    // With false this only writes the log line; the hippo is actually frozen by the time scale set
    // below.
    OnHippospeking(false, 0);
    if (subscribed_) {
        SoundManager::onHippospeking.Remove(this, &MyPlateLearning::OnHippospeking);
        subscribed_ = false;
    }
    SetActive(HintPointer, false);
    SetArrow(nextIcon, false);
    SetActive(particles, false);
    // The mode lasts for one opening. It has to be entered again through enterBalancedMealMode for
    // the next balanced meal.
    isBalancedMeal = false;
    SetActive(glow, false);
    if (platform::SkeletonGraphic* h = hippo.get()) h->setTimeScale(0);
    // Ends a ShowParticles still waiting to speak. A waiting SetPoses is stopped by the new
    // generation instead.
    StopAllRoutines();
    // Nothing of this game speaks or shows after it is left.
    CancelInvoke();
}

// Returns the pool itself, not a copy, because dealing uses it up: GetRandomSprite removes entries
// and SetPoses clears the rest. In the ordinary game that empties the session's gobbledMarbles.
// With no session the caller gets an emptied static list, so the reference is valid in that case
// too.
std::vector<MarbleAsset>& MyPlateLearning::CurrentPool() {
    static std::vector<MarbleAsset> none;
    if (isBalancedMeal) return gobbleGameData.marbleAssets;
    if (GobbleSession* session = GobbleSession::inst.get()) return session->gobbledMarbles.marbleAssets;
    none.clear();
    return none;
}

// Draws without putting back: from a pool of three, taking index 1 leaves the other two for the
// next marbles. A food therefore repeats only as often as the pool holds it. An empty pool leaves
// the marble's data unchanged.
void MyPlateLearning::GetRandomSprite(MarbleMovement& marble) {
    std::vector<MarbleAsset>& pool = CurrentPool();
    if (pool.empty()) return;
    const int index = engine().random().range(0, static_cast<int>(pool.size()));
    marble.SetData(pool[static_cast<std::size_t>(index)], isBalancedMeal);
    pool.erase(pool.begin() + index);
}

// Deals in two stages. Before the first wait it gathers the marble objects, sets aside the spare
// ones and gives the others their foods; after it, the slots are final and can be recorded. After
// each wait the object may be gone or reopened, so the code goes through game and no longer
// through this.
platform::Task MyPlateLearning::SetPoses() {
    const platform::Ref<MyPlateLearning> self(this);
    const unsigned generation = generation_;
    marblesAll.clear();
    platform::GameObject* tray = Masking ? &Masking->gameObject() : nullptr;
    // Brings back both the marbles placed last time and the spares set aside by the last deal.
    // Walking from the end keeps the remaining indexes valid while entries are erased.
    for (int i = static_cast<int>(marblesMoved.size()) - 1; i >= 0; --i) {
        const platform::Ref<MarbleMovement> m = marblesMoved[static_cast<std::size_t>(i)];
        if (m) {
            marbles.push_back(m);
            if (tray) m->gameObject().setParent(tray);
        }
        marblesMoved.erase(marblesMoved.begin() + i);
    }
    // Removing empty references here is what allows the loops below to dereference every entry
    // without a check.
    std::erase_if(marbles, [](const platform::Ref<MarbleMovement>& m) { return !m; });
    // Taken once, before dealing, because GetRandomSprite shrinks the pool with every marble.
    const int n = static_cast<int>(CurrentPool().size());
    if (n > static_cast<int>(marbles.size()))
        platform::Log::Warning("MyPlateLearning: " + std::to_string(n) + " marbles to deal, " +
                               std::to_string(marbles.size()) + " marble objects");
    // Keeps one object per food. With 12 objects and 9 foods, i runs through 11, 10 and 9, and
    // those three wait in marblesMoved for the next deal. With fewer objects than foods the loop
    // does not run and every object is dealt.
    for (int i = static_cast<int>(marbles.size()) - 1; i >= n; --i) {
        MarbleMovement& m = *marbles[static_cast<std::size_t>(i)];
        if (Drager) m.gameObject().setParent(&Drager->gameObject());
        m.gameObject().setActive(false);
        marblesMoved.push_back(marbles[static_cast<std::size_t>(i)]);
        marbles.erase(marbles.begin() + i);
    }
    for (int i = 0; i < static_cast<int>(marbles.size()); ++i) {
        MarbleMovement& m = *marbles[static_cast<std::size_t>(i)];
        // (One dragged when the game was left is still on the drag layer.)
        if (tray && m.gameObject().parent() != tray) m.gameObject().setParent(tray);
        m.index = i;
        m.canMove = false;  // until its slot is known
        m.gameObject().setSiblingIndex(i);
        m.gameObject().setActive(true);
        GetRandomSprite(m);
        if (platform::Image* own = m.gameObject().getComponent<platform::Image>()) own->setMaskable(true);
        if (platform::Image* icon = m.foodIcon.get()) icon->setMaskable(true);
    }
    // Foods that found no marble object are dropped here, so they do not turn up in a later deal.
    CurrentPool().clear();
    // The tray lays its marbles out, then holds still: slots do not close up while a
    // marble is dragged away or placed.
    const platform::Ref<platform::LayoutGroup> layout(tray ? tray->getComponent<platform::LayoutGroup>() : nullptr);
    if (platform::LayoutGroup* group = layout.get()) group->setEnabled(true);
    co_await platform::DelayMs(kDealSettleMs);
    MyPlateLearning* game = self.get();
    // Stops if the game was destroyed, closed or opened again during the wait.
    if (!game || game->generation_ != generation) co_return;
    if (platform::LayoutGroup* group = layout.get()) {
        group->rebuild();
        group->setEnabled(false);
    }
    for (const auto& m : game->marbles)
        if (m) {
            // Read only after the rebuild, with the layout group switched off, so this is the
            // final slot that GotoStart returns to. Dragging is allowed from here on, while
            // StateName still reports Dealing until the second wait ends.
            m->StartPos = m->transform().position();
            m->canMove = true;
        }
    co_await platform::DelayMs(kDealSettleMs);
    game = self.get();
    if (!game || game->generation_ != generation) co_return;
    game->dealt_ = true;
    // With nothing dealt there is nothing to explain or hint at: a pending introduction is
    // cancelled and the arrow shows at once. Otherwise the first hint countdown begins.
    if (game->marbles.empty()) {
        game->StopHintInfo();
        SetArrow(game->nextIcon, true);
    } else {
        game->ClickDetected(false);
    }
}

float MyPlateLearning::PlaneDistance(platform::Vec3 a, platform::Vec3 b) const {
    // Canvas points to the main camera's world through the screen.
    const platform::Camera* camera = platform::Camera::main();
    const platform::Canvas* canvas = mycanvas.get();
    // These canvas coordinates are the fallback: without a camera or canvas the distance is
    // measured in canvas units instead of world units. Depth is ignored either way.
    platform::Vec2 pa{a.x, a.y};
    platform::Vec2 pb{b.x, b.y};
    if (camera && canvas) {
        pa = camera->screenToWorld(platform::canvasToScreen(*canvas, pa));
        pb = camera->screenToWorld(platform::canvasToScreen(*canvas, pb));
    }
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

// Settles one drop. The first plate section of the marble's type that lies close enough takes it:
// the object is hidden, returned to its slot and moved to the lists for reuse and the check list.
// If none takes it, the marble flies back. Both outcomes restart the hint countdown.
void MyPlateLearning::OnMarbleDropped(MarbleMovement& marble, MarbleType type) {
    platform::Log::Info("ADF");
    // Read before GotoStart, which would otherwise already have moved a caught marble back to its
    // slot.
    const platform::Vec3 at = marble.transform().position();
    // Plates and PlateTypes are matched by index, so the loop stops at the shorter one. Several
    // sections may share a type; each is tried until one is near enough. A distance of exactly
    // kCatchDistance counts as a miss.
    for (std::size_t i = 0; i < Plates.size() && i < PlateTypes.size(); ++i) {
        if (PlateTypes[i] != type) continue;
        PlateHolder* plate = Plates[i].get();
        if (!plate || PlaneDistance(at, plate->transform().position()) >= kCatchDistance) continue;

        platform::Log::Info("Caught");
        marble.gameObject().setActive(false);
        const platform::Image* icon = marble.foodIcon.get();
        // The plate shows what the child dragged: the food icon in the balanced meal, the marble
        // picture in the ordinary game.
        plate->SetMarbleActive(isBalancedMeal ? (icon ? icon->sprite() : nullptr) : marble.marbleIcon);
        marble.canMove = false;
        marble.GotoStart(true);
        const platform::Ref<MarbleMovement> ref(&marble);
        marblesMoved.push_back(ref);

        if (const platform::AudioClip* clip = marble.marbleAsset.clip) {
            PlayMarbleVO(clip, 0);
            // Praise belongs to the balanced meal only and follows the food's own clip after a
            // delay. It sits inside the clip check, so a food without a clip gets neither. The
            // draw picks between a line chosen by food type and a general one.
            if (isBalancedMeal && BalancedMealSoundData) {
                const int r = engine().random().range(0, 2);
                PlayMarbleVO(r == 1 ? BalancedMealSoundData->GetCorrectVoFoodGroup(type, engine().random())
                                    : BalancedMealSoundData->GetRandomCorrectVO(engine().random()),
                             kPraiseDelayMs);
            }
            if (!IsHippoSpeaking()) HippoSpeaking(clip->lengthSeconds);
        }
        if (StoryManager::StoryManager* manager = StoryManager::StoryManager::instance.get())
            manager->SaveData(marble.marbleAsset.marbleInfo.name);

        // Removed before the test for an empty tray, so placing the last marble is what starts the
        // closing effects.
        std::erase(marbles, ref);
        marblesAll.push_back(ref);
        ++marblesEatenCount;
        if (marbles.empty()) StartRoutine(ShowParticles());
        // Encouragement is matched by position: reaching the count in kEncourageAt[1] plays
        // encourageMyPlate[1]. The count rises by one per placed marble and is reset in OnEnabled,
        // so each threshold is met at most once per opening. A story with fewer lines than
        // thresholds stays silent for the rest.
        if (!isBalancedMeal)
            for (std::size_t k = 0; k < kEncourageAt.size(); ++k)
                if (marblesEatenCount == kEncourageAt[k])
                    if (const StoryWiseSoundData* story =
                            StoryEffectsContext::storySounds(StoryEffectsContext::storyNO()))
                        if (k < story->encourageMyPlate.size())
                            PlayMarbleVO(story->encourageMyPlate[k], kEncourageDelayMs);
        ClickDetected(false);
        return;
    }
    marble.GotoStart(false);
    // The correction is spoken only if the marble was released more than minDis from its slot, so
    // a mere tap or a tiny drag is not treated as a wrong answer.
    if (isBalancedMeal && BalancedMealSoundData && Distance(at, marble.StartPos) > minDis)
        PlayMarbleVO(BalancedMealSoundData->GetRandomIncorrectVO(engine().random()), 0);
    ClickDetected(false);
}

// Any earlier countdown is cancelled first, so at most one hint is pending. A press passes true
// and keeps the hint away during the drag; a drop passes false and starts a full hintTime again,
// unless the tray is empty.
void MyPlateLearning::ClickDetected(bool toHide) {
    CancelInvoke(kHintCall);
    SetActive(HintPointer, false);
    if (!toHide && !marbles.empty()) Invoke(kHintCall, hintTime, [this] { ShowHint(); });
}

void MyPlateLearning::ShowHint() {
    if (marbles.empty()) return;
    SetActive(HintPointer, true);
    platform::Log::Info("Hint Is shown");
}

void MyPlateLearning::PlayHintInfoDelayed() {
    platform::Log::Info("2345 Hint Info played");
    if (SoundManager* sound = Sound())
        sound->PlayStorySound(isBalancedMeal ? GameSounds::BalancedMeal : GameSounds::MyPlateLearning);
}

// Affects an introduction that is still pending; one that has already started is not stopped here.
void MyPlateLearning::StopHintInfo() {
    platform::Log::Info("2345 Hint Info stopped");
    CancelInvoke(kIntroCall);
}

// The arrow and particles appear immediately and only the voice waits. Closing the game during the
// wait ends the routine, so the line is not spoken afterwards.
platform::Routine MyPlateLearning::ShowParticles() {
    SetArrow(nextIcon, true);
    const StoryWiseSoundData* story = StoryEffectsContext::storySounds(StoryEffectsContext::storyNO());
    const platform::AudioClip* clip = story ? story->gobbleCommonSoundData.nextArrowClip : nullptr;
    SetActive(particles, true);
    co_await platform::WaitForSeconds(kClosingVoiceDelay);
    if (clip) {
        HippoSpeaking(clip->lengthSeconds);
        if (SoundManager* sound = Sound()) sound->PlayClip(clip, 0);
    }
}

void MyPlateLearning::OnNextMove() {
    StoryManager::StoryManager* manager = StoryManager::StoryManager::instance.get();
    if (!manager) {
        gameObject().setActive(false);
        return;
    }
    // Before the last page the story simply continues, and it does so after a balanced meal too.
    // Only the ordinary game on the last page leads into the balanced meal. The mode is tested
    // here, before the branch clears it.
    if (manager->pageNO < StoryManager::StoryManager::kLastPage || isBalancedMeal) {
        StopHintInfo();
        isBalancedMeal = false;
        SetActive(glow, false);
        manager->OpenStoryPage();
        manager->SaveMarblesData();
    } else {
        manager->OpenBalancedMealMiniGame();
    }
    gameObject().setActive(false);
}

void MyPlateLearning::OnHomeButton() {
    // The story manager's one way out (as the back key): stops the narration, closes this
    // game, writes the collection and shows the story selection.
    if (StoryManager::StoryManager* manager = StoryManager::StoryManager::instance.get())
        manager->LeaveStory();
    else
        gameObject().setActive(false);
}

// Fills three parallel lists, placed foods first. If a page has 10 different foods and 3 of them
// were placed, the result is 3 checked entries followed by 7 unchecked ones. Foods are compared by
// sprite, so an unplaced food sharing a listed picture is left out. Without page data only the
// placed foods appear.
UI::FoodMarbleInfo::marbleCheckListData MyPlateLearning::CheckList() const {
    UI::FoodMarbleInfo::marbleCheckListData list;
    auto add = [&list](const platform::Sprite* sprite, bool checked, const platform::AudioClip* clip) {
        list.sprites.push_back(sprite);
        list.isChecked.push_back(checked);
        list.clips.push_back(clip);
    };
    // A placed marble's picture is the asset's marble picture (marbleIcon), so a placed food
    // is not listed again below as not collected.
    for (const auto& m : marblesAll)
        if (m) add(m->marbleIcon, true, m->marbleAsset.clip);
    if (data)
        for (const MarbleAsset& asset : data->marbleAssets)
            if (std::find(list.sprites.begin(), list.sprites.end(), asset.sprite) == list.sprites.end())
                add(asset.sprite, false, asset.clip);
    return list;
}

void MyPlateLearning::OnMarbleInfoButton() {
    const UI::FoodMarbleInfo::marbleCheckListData list = CheckList();
    platform::Log::Info("MyPlateLearning: check list of " + std::to_string(list.sprites.size()) + " marble(s)");
    if (UI::FoodMarbleInfo::FoodMarbleInfoScreen* screen = foodMarbleInfoScreen.get())
        screen->ShowCheckList(list);
    else
        platform::Log::Warning("MyPlateLearning: no food marble info screen for the check list");
}

// ---- the hippo ---------------------------------------------------------------------------

void MyPlateLearning::SetupHippo() {
    // A story number outside the range falls back to the first or last hippo, which keeps the
    // array lookups below within bounds.
    const int s = std::clamp(StoryEffectsContext::storyNO(), 0, kStoryCount - 1);
    for (const auto& eye : eyesAll)
        if (platform::Transform* t = eye.get()) t->gameObject().setActive(false);
    for (int k = 0; k < 2; ++k) {
        // Story 2, for example, uses entries 4 and 5. All eyes were switched off just before, so
        // only this pair remains visible.
        const int of = 2 * s + k;  // two eyes a story
        eyeBalls[static_cast<std::size_t>(k)] = eyeBallAll[static_cast<std::size_t>(of)];
        eyes[static_cast<std::size_t>(k)] = eyesAll[static_cast<std::size_t>(of)];
        if (platform::Transform* t = eyes[static_cast<std::size_t>(k)].get()) t->gameObject().setActive(true);
    }
    for (const auto& body : hippoBodyAll) SetActive(body, false);
    hippo = hippoSpineAll[static_cast<std::size_t>(s)];
    SetActive(hippoBodyAll[static_cast<std::size_t>(s)], true);
    if (platform::SkeletonGraphic* h = hippo.get()) h->setTimeScale(0);
    // Guards against a second subscription, which would outlive the single Remove made on closing.
    if (!subscribed_) {
        SoundManager::onHippospeking.Add(this, &MyPlateLearning::OnHippospeking);
        subscribed_ = true;
    }
    platform::Log::Info("Event Sub +=");
}

void MyPlateLearning::OnHippospeking(bool val, float t) {
    platform::Log::Info(std::string("Hippo Speaking + ") + (val ? "True" : "False"));
    if (val) HippoSpeaking(t);
}

// The skeleton's time scale doubles as the speaking flag: 0 is frozen, 1 is talking. Code that
// changes it also changes whether a new speech can start.
bool MyPlateLearning::IsHippoSpeaking() const {
    const platform::SkeletonGraphic* h = hippo.get();
    return h && h->timeScale() >= 1;
}

// Lets the mouth run for about t seconds, then freezes it. A request made while the hippo is
// already speaking is dropped, not queued, as is one made with the voice off or in a language that
// cannot be voiced.
platform::Task MyPlateLearning::HippoSpeaking(float t) {
    // Held separately from the hippo field, so a change of story during the waits does not
    // redirect the remaining steps to another skeleton.
    const platform::Ref<platform::SkeletonGraphic> h = hippo;
    if (!h || IsHippoSpeaking() || !VocalEnabled() || !LanguageCanBeVoiced()) co_return;
    const bool storyZero = StoryEffectsContext::storyNO() == 0;
    // Copied before the track is emptied, because the same animation has to be put back
    // afterwards.
    const std::string animation(h->animationName(0));
    h->setTimeScale(1);
    // The wait is shortened to leave room for the closing steps. For t = 2.5 it lasts 1700 ms;
    // with the 200 and 100 ms below the hippo freezes after 2.0 seconds, or 2.2 in story 0. At 0.8
    // seconds or less a fixed 200 ms applies.
    co_await platform::DelayMs(t > 0.8f ? static_cast<int>(t * 1000 - 800) : 200);
    if (h) h->SetEmptyAnimation(0, 0.05f);
    co_await platform::DelayMs(200);
    // The animation is started again before the freeze, so the hippo rests near its beginning and
    // the next speech only has to raise the time scale.
    if (h && !animation.empty()) h->SetAnimation(0, animation, true);
    co_await platform::DelayMs(100);
    if (storyZero) co_await platform::DelayMs(200);
    if (h) h->setTimeScale(0);
}

void MyPlateLearning::Update() { UpdateEyes(); }

void MyPlateLearning::UpdateEyes() {
    if (platform::Input::pointerHeld()) {
        const platform::Camera* camera = platform::Camera::main();
        // The angle is measured from the first eye and given to both, so they stay parallel.
        const platform::Transform* first = eyes[0].get();
        const platform::Canvas* canvas = mycanvas.get();
        if (!camera || !first || !canvas) return;
        // The eye and the finger in the camera's world.
        const platform::Vec2 finger = camera->screenToWorld(platform::Input::pointerPosition());
        const platform::Vec3 p = first->position();
        const platform::Vec2 eye = camera->screenToWorld(platform::canvasToScreen(*canvas, {p.x, p.y}));
        platform::Vec2 d{finger.x - eye.x, finger.y - eye.y};
        const float length = std::hypot(d.x, d.y);
        d = length > 0.00001f ? platform::Vec2{d.x / length, d.y / length} : platform::Vec2{0, 0};
        // Subtracting the rest angle makes looking down the unturned position. A finger straight
        // below gives -90 - 270 = -360, a full turn; one to the right gives 0 - 270 = -270, the
        // same as 90.
        const float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f - kEyeRestAngle;
        for (const auto& e : eyes)
            if (platform::Transform* t = e.get()) t->setRotation(a);
    } else {
        // Each frame removes a share of the remaining angle. At 60 frames a second k is about
        // 0.17, so 90 degrees becomes 75. The cap stops a frame longer than 0.1 seconds from
        // swinging the eye past rest, and Wrapped makes it take the shorter way round.
        const float k = std::min(1.0f, kEyeSettleRate * engine().time().deltaTime());
        for (const auto& e : eyes)
            if (platform::Transform* t = e.get()) t->setRotation(Wrapped(t->rotation()) * (1 - k));
    }
    // Done after the eyes have turned, so the eyeballs end the frame upright whatever angle the
    // eyes took.
    for (const auto& b : eyeBalls)
        if (platform::Transform* t = b.get()) t->setRotation(0);
}

std::string_view MyPlateLearning::StateName() const {
    if (!gameObject().activeInHierarchy()) return "Closed";
    // Tested before the tray, because an empty tray means Done only once the deal has finished.
    if (!dealt_) return "Dealing";
    return marbles.empty() ? "Done" : "Playing";
}

}  // namespace Nomvale::Games
