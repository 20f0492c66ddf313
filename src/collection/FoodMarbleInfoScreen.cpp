/*
 * Fills a growing pool of cards from the catalogue, a checklist or a game page, then scrolls past
 * the rows of collected cards. Show, ShowCheckList and CheckAllMarble all obtain their cards from
 * Card, switch off the ones left over and start ScrollTheMarblees. The chosen group and the gobble
 * flag are static, so they have to be set before Show runs. The back button and the back key both
 * end in Back, which uses backing_ to keep a nested OnBack from running it twice.
 */
#include "collection/FoodMarbleInfoScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "audio/SoundManager.h"
#include "audio/SpokenLanguage.h"
#include "collection/FoodMarbleTableScreen.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/Scrollbar.h"
#include "settings/localization/LocalizationService.h"
#include "shell/DeviceBackManager.h"
#include "shell/ManagerFactory.h"
#include "shell/PanelManager.h"
#include "story/content/LoadedContent.h"

namespace Nomvale::UI::FoodMarbleInfo {

// These two must change together: the listing filters by mType, while the title, badge, voice-over
// and next button go by categary.
MarbleCategory FoodMarbleInfoScreen::categary = MarbleCategory::Grain;
MarbleType FoodMarbleInfoScreen::mType = MarbleType::Yellow;
bool FoodMarbleInfoScreen::isGobbleSession = false;
std::function<void()> FoodMarbleInfoScreen::loadCollcetedMarbles;
std::function<const SaveSystem::CollectedMarbleList*()> FoodMarbleInfoScreen::collectedMarbles;

namespace {

const SaveSystem::CollectedMarbleList* Collected() {
    // The hook is tested first because calling an empty std::function throws.
    return FoodMarbleInfoScreen::collectedMarbles ? FoodMarbleInfoScreen::collectedMarbles() : nullptr;
}

// A number as the log shows it: shortest form, no trailing zeros ("3", "0.25").
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool IsCollected(const std::string& name) {
    const SaveSystem::CollectedMarbleList* list = Collected();
    return list && !list->empty() && list->Contains(name);
}

}  // namespace

bool FoodMarbleInfoScreen::SpeaksEnglish() {
    try {
        return LanguageCanBeVoiced();
    } catch (const std::invalid_argument& e) {
        platform::Log::Warning(e.what());
        return false;
    }
}

void FoodMarbleInfoScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("BackButton", BackButton);
    v("cardTemplate", cardTemplate);
    v("parentCard", parentCard);
    v("titleTxt", titleTxt);
    v("titleTxt1", titleTxt1);
    v("scrollRect", scrollRect);
    v("sIndex", sIndex);
    v("pIndex", pIndex);
    v("scrollTime", scrollTime);
    v("nextButton", nextButton);
    v("gobbleSpriteMask", gobbleSpriteMask);
    v("audioClip", audioClip);
    v("titleSymbol", titleSymbol);
    v("groupSymbols", groupSymbols);
}

void FoodMarbleInfoScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = BackButton.get()) b->onClick().Add(this, &FoodMarbleInfoScreen::OnBackButton);
    // A list that is already filled is kept; the content's catalogue is copied only into an empty
    // one.
    if (marbleAsset.empty())
        if (const ContentSet* content = LoadedContent::Of(engine()))
            marbleAsset = content->marbleCatalogue.marbleAssets;
    SortCatalogue();
    if (platform::Button* b = nextButton.get()) b->onClick().Add(this, &FoodMarbleInfoScreen::onNextButton);
    if (DeviceBackManager* back = Utils::ManagerFactory::Get<DeviceBackManager>()) {
        try {
            back->RegisterHandler(*this, kBackKeyPriority);
            // Set only after RegisterHandler returns, so it stays false when that call throws.
            backKeyRegistered_ = true;
        } catch (const std::runtime_error&) {
            // Logged by the dispatcher; the panel manager's back step still closes the screen.
        }
    }
}

void FoodMarbleInfoScreen::OnDestroyed() {
    // UnregisterHandler is given just a priority, not this screen, so the flag keeps a screen
    // whose registration failed from asking to remove a handler it never installed.
    if (backKeyRegistered_)
        if (DeviceBackManager* back = Utils::ManagerFactory::Get<DeviceBackManager>())
            back->UnregisterHandler(kBackKeyPriority);
    backKeyRegistered_ = false;
    Panel::OnDestroyed();
}

void FoodMarbleInfoScreen::SortCatalogue() {
    // Stable, so marbles with equal names keep their order and sorting again on each Show does not
    // swap their cards.
    std::stable_sort(marbleAsset.begin(), marbleAsset.end(),
                     [](const MarbleAsset& a, const MarbleAsset& b) { return a.marbleInfo.name > b.marbleInfo.name; });
}

void FoodMarbleInfoScreen::Show() {
    // Ends the scroll and voice-over left from an earlier listing, which would otherwise go on
    // acting on the new one. It has to come before playsClips is started below.
    StopAllRoutines();
    SoundManager* sound = SoundManager::inst.get();
    if (sound)
        if (platform::AudioSource* music = sound->bgSource.get()) music->setVolume(kMusicVolume);
    if (sound && sound->isVocalEnabled() && !isGobbleSession) {
        if (platform::AudioSource* source = audioClip.get()) source->Stop();
        if (SpeaksEnglish()) StartRoutine(playsClips());
    }
    SortCatalogue();
    if (platform::Button* b = nextButton.get())
        b->gameObject().setActive(categary != MarbleCategory::Dessert && !isGobbleSession);
    if (isGobbleSession)
        if (platform::SpriteMask* mask = gobbleSpriteMask.get()) mask->setEnabled(false);
    // Must run before SetMarlbleName, which looks up every listed marble in the collection this
    // call refreshes.
    if (loadCollcetedMarbles) loadCollcetedMarbles();
    Panel::Show();
    SetTitle(GetTitle());
    SetTitleSymbol(categary);
    SetMarlbleName();
}

void FoodMarbleInfoScreen::SetTitle(const std::string& title) {
    if (platform::Label* label = titleTxt.get()) label->setText(title);
    if (platform::Label* label = titleTxt1.get()) label->setText(title);
}

void FoodMarbleInfoScreen::SetTitleSymbol(std::optional<MarbleCategory> category) {
    platform::Image* symbol = titleSymbol.get();
    if (!symbol) return;
    // No category is turned into an index one past the end, so it takes the same path as a group
    // without a badge: the sprite is null and the symbol is hidden.
    const auto group = category ? static_cast<std::size_t>(*category) : groupSymbols.size();
    const platform::Sprite* sprite = group < groupSymbols.size() ? groupSymbols[group] : nullptr;
    if (sprite) symbol->setSprite(sprite);
    symbol->gameObject().setActive(sprite != nullptr);
}

std::string_view FoodMarbleInfoScreen::TitleKey(MarbleCategory category) {
    switch (category) {
        case MarbleCategory::Vegetable:
            return "Vegetables";
        case MarbleCategory::Fruit:
            return "Fruits";
        case MarbleCategory::Grain:
            return "Grains";
        case MarbleCategory::Dessert:
            return "Desserts";
        default:
            return ToString(category);
    }
}

std::string FoodMarbleInfoScreen::GetTitle() const {
    const std::string_view key = TitleKey(categary);
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    // Without a localization service the key itself, such as "Fruits", becomes the title.
    return service ? service->GetLocalizedStringByKey(key) : std::string(key);
}

platform::Routine FoodMarbleInfoScreen::playsClips() {
    co_await platform::WaitForSeconds(1);
    // Looked up after the wait, not before it, because these objects and categary can change
    // during that second.
    SoundManager* sound = SoundManager::inst.get();
    const auto group = static_cast<std::size_t>(categary);
    if (!sound || !sound->foodInfoData || group >= sound->foodInfoData->foodGroupData.size()) co_return;
    const FoodGroupWiseSoundData& clips = sound->foodInfoData->foodGroupData[group];
    platform::AudioSource* source = audioClip.get();
    if (!source) co_return;
    source->setClip(clips.intro);
    source->Play();
    // The wait is the intro's length plus a second: a 4 s intro puts the extra clip 5 s after the
    // intro's start. A missing intro counts as 0 s. The source is fetched again afterwards because
    // it may be gone by then.
    co_await platform::WaitForSeconds((clips.intro ? clips.intro->lengthSeconds : 0) + 1);
    if (platform::AudioSource* still = audioClip.get()) {
        still->setClip(clips.extra);
        still->Play();
    }
}

// Returns card i, first cloning the template until the pool reaches that index; later listings
// reuse the same cards. The result is null when the template or parent is missing, or when the
// pooled card is no longer there, so callers check it before use.
MarbleInfoCard* FoodMarbleInfoScreen::Card(std::size_t i) {
    while (marbleInfoCards.size() <= i) {
        const platform::GameObject* original = cardTemplate.get();
        platform::GameObject* parent = parentCard.get();
        if (!original || !parent) {
            platform::Log::Error("FoodMarbleInfoScreen: no card template or card parent");
            return nullptr;
        }
        platform::GameObject& copy = engine().scene().instantiate(*original, parent);
        copy.setName("card" + std::to_string(marbleInfoCards.size()));
        copy.setActive(true);
        marbleInfoCards.emplace_back(copy.getComponent<MarbleInfoCard>());
    }
    return marbleInfoCards[i].get();
}

// Builds the listing for mType. Cards are taken from the pool in catalogue order, and the
// collected ones are then moved to the front of the display order, so a card's pool index and its
// sibling index can differ.
void FoodMarbleInfoScreen::SetMarlbleName() {
    std::size_t card = 0;
    int collected = 0;
    for (const MarbleAsset& ma : marbleAsset) {
        if (ma.marbleInfo.type != mType) continue;
        MarbleInfoCard* c = Card(card);
        if (!c) return;
        const bool isChecked = IsCollected(ma.marbleInfo.name);
        // The running count is the target position. With A, B, C listed and A and C collected, A
        // goes to 0 and C to 1, which leaves B last.
        if (isChecked) c->gameObject().setSiblingIndex(collected++);
        // A reused card may still be active from the previous listing; switching it off and on
        // makes it go through activation again before it gets its data.
        c->gameObject().setActive(false);
        c->gameObject().setActive(true);
        // The count already includes this card if it is collected, so the first collected card
        // gets 0.5 s and the second 1 s. An uncollected card gets the delay of the last collected
        // one before it, or 0.
        c->SetData(ma, isChecked, static_cast<float>(collected) * kRevealStep);
        ++card;
    }
    // Hides cards that a longer earlier listing used: after 18 cards, a listing of 12 switches off
    // indices 12 to 17.
    for (std::size_t i = card; i < marbleInfoCards.size(); ++i)
        if (MarbleInfoCard* c = marbleInfoCards[i].get()) c->gameObject().setActive(false);
    StartRoutine(ScrollTheMarblees(collected, static_cast<int>(card)));
}

// "sweet-potato_01" is cut to "sweet-potato", becomes "Sweet-potato" and ends as "Sweetpotato". A
// name without "_" is kept whole, and an empty one stays empty.
std::string FoodMarbleInfoScreen::DisplayName(std::string_view pictureName) {
    std::string name(pictureName.substr(0, pictureName.find('_')));
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    std::erase(name, '-');
    return name;
}

void FoodMarbleInfoScreen::ShowCheckList(const marbleCheckListData& checkListData) {
    // Calls the base version on purpose: this class's own Show would rebuild the listing from
    // mType and reset the title and badge.
    Panel::Show();
    // No group to walk from a checklist.
    if (platform::Button* b = nextButton.get()) b->gameObject().setActive(false);
    SetTitle(std::string(kCheckListTitle));
    SetTitleSymbol(std::nullopt);
    SetMarlbleNames(checkListData.sprites, checkListData.isChecked, checkListData.clips);
    // From here on OnDeviceBack claims the back key, and Back hides the panel directly instead of
    // stepping back through the panel manager.
    isGameOn = true;
    platform::Log::Info("FoodMarbleInfoScreen: check list of " + std::to_string(checkListData.sprites.size()) +
                        " marble(s)");
}

void FoodMarbleInfoScreen::SetMarlbleNames(std::span<const platform::Sprite* const> marbleSprites,
                                           const std::vector<bool>& checks,
                                           std::span<const platform::AudioClip* const> clips) {
    // The plate game passes lists of one length; a shorter one is read as unchecked / silent.
    for (std::size_t i = 0; i < marbleSprites.size(); ++i) {
        const platform::Sprite* picture = marbleSprites[i];
        MarbleInfoCard* c = Card(i);
        if (!c) return;
        // In list order: a collection listing may have moved cards to the front.
        c->gameObject().setSiblingIndex(static_cast<int>(i));
        c->gameObject().setActive(true);
        // An entry without a picture still takes a card, with an empty name, so the positions stay
        // aligned with checks and clips. Every card gets the same delay here, so the checks are
        // not staggered.
        c->SetData(DisplayName(picture ? std::string_view(picture->name) : std::string_view{}), picture,
                   i < clips.size() ? clips[i] : nullptr, i < checks.size() && checks[i], kCheckListReveal);
    }
    // A count of 0 collected cards makes the routine return the view to the top and take no steps
    // down.
    StartRoutine(ScrollTheMarblees(0, static_cast<int>(marbleSprites.size())));
    for (std::size_t i = marbleSprites.size(); i < marbleInfoCards.size(); ++i)
        if (MarbleInfoCard* c = marbleInfoCards[i].get()) c->gameObject().setActive(false);
}

// Lists the marbles of the game page chosen by sIndex and pIndex, whatever their colour. Unlike
// Show, it neither shows the panel nor re-reads the collection, so it works with the list
// currently held.
void FoodMarbleInfoScreen::CheckAllMarble() {
    const SoundManager* sound = SoundManager::inst.get();
    const StorySoundObject* stories = sound ? sound->soundObject : nullptr;
    // The order of the tests matters: sIndex must be proven in range before it is used to reach
    // GameSounds, and negative values are rejected before the casts would turn them into huge
    // indices.
    if (!stories || sIndex < 0 || static_cast<std::size_t>(sIndex) >= stories->storyWiseData.size() || pIndex < 0 ||
        static_cast<std::size_t>(pIndex) >=
            stories->storyWiseData[static_cast<std::size_t>(sIndex)].GameSounds.size()) {
        platform::Log::Warning("FoodMarbleInfoScreen: no game page " + std::to_string(sIndex) + "/" +
                               std::to_string(pIndex) + " to list");
        return;
    }
    const GameSoundData& page =
        stories->storyWiseData[static_cast<std::size_t>(sIndex)].GameSounds[static_cast<std::size_t>(pIndex)];
    std::size_t card = 0;
    int collected = 0;
    for (const MarbleAsset& ma : page.marbleAssets) {
        MarbleInfoCard* c = Card(card);
        if (!c) return;
        const bool isChecked = IsCollected(ma.marbleInfo.name);
        if (isChecked) c->gameObject().setSiblingIndex(collected++);
        c->gameObject().setActive(true);
        c->SetData(ma, isChecked, static_cast<float>(collected) * kRevealStep);
        ++card;
    }
    for (std::size_t i = card; i < marbleInfoCards.size(); ++i)
        if (MarbleInfoCard* c = marbleInfoCards[i].get()) c->gameObject().setActive(false);
    StartRoutine(ScrollTheMarblees(collected, static_cast<int>(card)));
    platform::Log::Info("CheckAllMarble Done");
}

float FoodMarbleInfoScreen::ScrollValue() const {
    const platform::ScrollRect* scroll = scrollRect.get();
    if (!scroll) return 1;
    // The scrollbar takes precedence over the scroll rect's own position. SetScrollValue makes the
    // same choice, so a value read here and written back there refers to the same control.
    if (const platform::Scrollbar* bar = scroll->verticalScrollbar()) return bar->value();
    return scroll->verticalNormalizedPosition();
}

void FoodMarbleInfoScreen::SetScrollValue(float value) {
    platform::ScrollRect* scroll = scrollRect.get();
    if (!scroll) return;
    if (platform::Scrollbar* bar = scroll->verticalScrollbar())
        bar->setValue(value);
    else
        scroll->setVerticalNormalizedPosition(value);
}

// Starts at the top and moves down one row per scrollTime until the last row holding a collected
// card has been reached.
platform::Routine FoodMarbleInfoScreen::ScrollTheMarblees(int cntCheck, int totalCount) {
    // The factor 0.25 is one over kCardsPerRow, so the two must change together. 18 cards give
    // 4.5, rounded up to 5 rows.
    const float totalRow = std::ceil(static_cast<float>(totalCount) * 0.25f);
    SetScrollValue(1);
    platform::Log::Info("Total Cnt : " + Number(totalRow) + " checked : " + std::to_string(cntCheck));
    // Steps once for each row of collected cards after the first: 4 collected cards give no step,
    // 5 give one and 9 give two.
    for (int i = kCardsPerRow; i < cntCheck; i += kCardsPerRow) {
        co_await platform::WaitForSeconds(scrollTime);
        // More collected cards than a row means at least two rows: totalRow - 1 > 0.
        SetScrollValue(ScrollValue() - 1 / (totalRow - 1));
        const int row = i / kCardsPerRow;
        platform::Log::Info("Total Cnt 22 : " + Number((1 / totalRow) * static_cast<float>(row)));
    }
}

std::optional<MarbleCategory> FoodMarbleInfoScreen::NextCategory(MarbleCategory category) {
    switch (category) {
        case MarbleCategory::Grain:
            return MarbleCategory::Fruit;
        case MarbleCategory::Fruit:
            return MarbleCategory::Vegetable;
        case MarbleCategory::Vegetable:
            return MarbleCategory::Protein;
        case MarbleCategory::Protein:
            return MarbleCategory::Dairy;
        case MarbleCategory::Dairy:
            return MarbleCategory::Dessert;
        default:
            return std::nullopt;
    }
}

void FoodMarbleInfoScreen::onNextButton() {
    const std::optional<MarbleCategory> next = NextCategory(categary);
    if (!next) return;
    if (SpeaksEnglish())
        if (SoundManager* sound = SoundManager::inst.get()) sound->PlayClip(FoodMarbleTableScreen::NameClip(*next), 0);
    // Both statics are set before the panel is hidden and shown again, because Show reads them to
    // build the new listing.
    categary = *next;
    mType = MarbleTypeOf(*next);
    PanelManager::HidePanel<FoodMarbleInfoScreen>(false);
    PanelManager::ShowPanel<FoodMarbleInfoScreen>(true);
}

void FoodMarbleInfoScreen::OnBackButton() { Back(false); }

void FoodMarbleInfoScreen::OnBack() {
    // The panel manager's step back (the back key, or PrevPanel from the back button).
    if (!backing_) Back(true);
}

// Returning false leaves the key unclaimed. That is the case in collection mode, where the step
// back arrives through OnBack instead.
bool FoodMarbleInfoScreen::OnDeviceBack() {
    if (!IsShown() || !(isGobbleSession || isGameOn)) return false;
    OnBackButton();
    return true;
}

void FoodMarbleInfoScreen::Back(bool fromBackKey) {
    // Held for the whole body because the panel manager calls below can lead to OnBack, which
    // would otherwise start a second Back inside this one.
    backing_ = true;
    if (SoundManager* sound = SoundManager::inst.get())
        if (platform::AudioSource* music = sound->bgSource.get()) music->setVolume(kBackMusicVolume);
    if (isGobbleSession) {
        if (platform::SpriteMask* mask = gobbleSpriteMask.get()) mask->setEnabled(true);
        // Popped as well: over the gobble session nothing below it is to be shown again (a
        // panel manager step back pops it itself).
        if (!fromBackKey) PanelManager::HidePanel<FoodMarbleInfoScreen>(true);
        engine().time().setTimeScale(1);
        // The flag is static and outlives this visit; left set, it would make the next collection
        // listing open in gobble mode, without voice-over or next button.
        isGobbleSession = false;
    } else {
        // A checklist is hidden directly. Otherwise the back button asks the panel manager to step
        // back, while for the back key that step is already under way and must not be repeated.
        if (isGameOn) {
            isGameOn = false;
            Panel::Hide();
        } else if (!fromBackKey) {
            PanelManager::PrevPanel(false, false);
        }
        if (platform::AudioSource* source = audioClip.get()) source->Stop();
        // Stopping the source alone is not enough: a waiting playsClips would still start the
        // extra clip after the screen has closed.
        StopAllRoutines();
    }
    backing_ = false;
}

}  // namespace Nomvale::UI::FoodMarbleInfo
