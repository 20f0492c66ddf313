/*
 * Runs a panel with a talking hippo on which the player picks a marble category. Show lowers the
 * music, then either starts the introduction, with HippoSpeaking timing the animation to the clip,
 * or freezes the hippo. The oneShot flag links the calls: Show sets it when the introduction
 * starts, OnBack and HomoButton clear it. A choice passes from SelectCategary, which parses text,
 * to SelectCategory, which leaves the category in static fields of FoodMarbleInfoScreen and opens
 * that screen.
 */
#include "collection/FoodMarbleTableScreen.h"

#include <string>

#include "audio/SoundManager.h"
#include "collection/FoodMarbleInfoScreen.h"
#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"

namespace Nomvale::UI::FoodMarbleInfo {

// Non-owning, class-wide pointers that stay null until Start copies the instance's clips into
// them; NameClip returns null until then.
const platform::AudioClip* FoodMarbleTableScreen::grain = nullptr;
const platform::AudioClip* FoodMarbleTableScreen::fruit = nullptr;
const platform::AudioClip* FoodMarbleTableScreen::veg = nullptr;
const platform::AudioClip* FoodMarbleTableScreen::protien = nullptr;
const platform::AudioClip* FoodMarbleTableScreen::dairy = nullptr;
const platform::AudioClip* FoodMarbleTableScreen::dessert = nullptr;

namespace {

// An enum class variable can hold a number outside its enumerators, so the public entry points
// test the range before using the value.
bool IsCategory(MarbleCategory category) {
    const auto i = static_cast<int>(category);
    return i >= 0 && i < kMarbleCategoryCount;
}

}  // namespace

void FoodMarbleTableScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("homeButton", homeButton);
    v("content", content);
    v("grain1", grain1);
    v("fruit1", fruit1);
    v("veg1", veg1);
    v("protien1", protien1);
    v("dairy1", dairy1);
    v("dessert1", dessert1);
    v("speakingHippo", speakingHippo);
    v("audioClip", audioClip);
    v("oneShot", oneShot);
}

// The clips are copied once, so a later change to grain1 and its siblings does not reach NameClip.
void FoodMarbleTableScreen::Start() {
    if (platform::Button* b = homeButton.get()) b->onClick().Add(this, &FoodMarbleTableScreen::HomoButton);
    grain = grain1;
    fruit = fruit1;
    veg = veg1;
    protien = protien1;
    dairy = dairy1;
    dessert = dessert1;
}

const platform::AudioClip* FoodMarbleTableScreen::NameClip(MarbleCategory category) {
    // Without a default label a compiler can warn when an enumerator has no case; the return below
    // the switch catches values outside the enumeration.
    switch (category) {
        case MarbleCategory::Protein:
            return protien;
        case MarbleCategory::Vegetable:
            return veg;
        case MarbleCategory::Fruit:
            return fruit;
        case MarbleCategory::Grain:
            return grain;
        case MarbleCategory::Dessert:
            return dessert;
        case MarbleCategory::Dairy:
            return dairy;
    }
    return nullptr;
}

void FoodMarbleTableScreen::Show() {
    SoundManager* sound = SoundManager::inst.get();
    platform::AudioSource* music = sound ? sound->bgSource.get() : nullptr;
    // Logged before the next line changes it, so this is the volume in force before the panel
    // opened, or 0 without a music source.
    platform::Log::Info(std::to_string(music ? music->volume() : 0.0f) + "1234");
    if (music) music->setVolume(kMusicVolume);
    Panel::Show();
    if (platform::GameObject* table = content.get()) table->setActive(true);
    const platform::AudioClip* intro = sound && sound->foodInfoData ? sound->foodInfoData->oneshot : nullptr;
    // The missing-sound test comes first because the next one dereferences the pointer. This path
    // leaves oneShot as it was, so if vocals are off now, a later Show with them on can still play
    // the introduction.
    if (!sound || !sound->isVocalEnabled() || oneShot || !FoodMarbleInfoScreen::SpeaksEnglish()) {
        // A HippoSpeaking left over from an earlier showing would otherwise go on swapping the
        // animation of the frozen hippo.
        StopAllRoutines();
        if (platform::SkeletonGraphic* hippo = speakingHippo.get()) hippo->setTimeScale(0);
        return;
    }
    if (platform::AudioSource* source = audioClip.get()) {
        source->setClip(intro);
        source->Play();
    }
    StartRoutine(HippoSpeaking(intro ? intro->lengthSeconds : 0));
    oneShot = true;
}

platform::Routine FoodMarbleTableScreen::HippoSpeaking(float t) {
    if (platform::SkeletonGraphic* hippo = speakingHippo.get()) hippo->setTimeScale(kHippoTalkingSpeed);
    co_await platform::WaitForSeconds(t - 0.4f);
    if (platform::SkeletonGraphic* hippo = speakingHippo.get()) hippo->SetEmptyAnimation(0, 0.05f);
    co_await platform::WaitForSeconds(0.2f);
    if (platform::SkeletonGraphic* hippo = speakingHippo.get()) hippo->SetAnimation(0, "Talking", true);
    co_await platform::WaitForSeconds(0.5f);
    if (platform::SkeletonGraphic* hippo = speakingHippo.get()) hippo->setTimeScale(0);
}

// oneShot is deliberately not touched here: Hide also runs when another panel takes over, and
// clearing it would replay the introduction on return.
void FoodMarbleTableScreen::Hide() {
    if (SoundManager* sound = SoundManager::inst.get())
        if (platform::AudioSource* music = sound->bgSource.get()) music->setVolume(kHiddenMusicVolume);
    if (platform::AudioSource* source = audioClip.get()) source->Stop();
    if (platform::GameObject* table = content.get()) table->setActive(false);
    Panel::Hide();
}

void FoodMarbleTableScreen::OnBack() { oneShot = false; }

void FoodMarbleTableScreen::HomoButton() {
    oneShot = false;
    PanelManager::PrevPanel(false, false);
}

// Text that names no category is logged and changes nothing: no sound, no new selection, no panel.
void FoodMarbleTableScreen::SelectCategary(std::string_view Category) {
    const std::optional<MarbleCategory> category = ParseMarbleCategory(Category);
    if (!category) {
        platform::Log::Warning("FoodMarbleTableScreen: no food group \"" + std::string(Category) + "\"");
        return;
    }
    SelectCategory(*category);
}

void FoodMarbleTableScreen::SelectCategory(MarbleCategory Category) {
    if (!IsCategory(Category)) return;
    const MarbleType colour = MarbleTypeOf(Category);
    // The language test sits here and not in PlayCategoryName, so a direct caller of that method
    // has to make its own.
    if (FoodMarbleInfoScreen::SpeaksEnglish()) PlayCategoryName(Category);
    // Both fields are stored before ShowPanel so that the info screen opens with the new selection
    // already in place.
    FoodMarbleInfoScreen::categary = Category;
    FoodMarbleInfoScreen::mType = colour;
    PanelManager::ShowPanel<FoodMarbleInfoScreen>(true);
}

void FoodMarbleTableScreen::PlayCategoryName(MarbleCategory category) {
    if (!IsCategory(category)) return;
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlayClip(NameClip(category), 0);
}

}  // namespace Nomvale::UI::FoodMarbleInfo
