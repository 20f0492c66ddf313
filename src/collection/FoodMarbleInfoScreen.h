#pragma once
// The food marble info screen: a vertical grid of MarbleInfoCards, four to a row, in three
// modes.
//   - Collection (from the food-group table): every marble of the catalogue whose colour is
//     mType, the collected ones first, revealed one after another 0.5 s apart while the
//     view scrolls down a row every scrollTime seconds; the group's voice-overs (intro, then
//     extra) play on the screen's own source; next walks Grain, Fruit, Vegetable, Protein,
//     Dairy, Dessert (hidden on Dessert).
//   - Gobble (isGobbleSession, set by the gobble session's tally buttons with the game time
//     frozen): the same listing with the collected cards checked at once, no voice-over, no
//     next; back restores the game time and clears isGobbleSession.
//   - Checklist (ShowCheckList, from the plate game): the cards of a marbleCheckListData, in its order,
//     under the title "Food Products", no next button; back hides it.
// Beside the title, titleSymbol shows the group's badge (groupSymbols, by MarbleCategory
// value), so the group reads without its colour; a checklist spans groups and hides it.
// Every Show re-reads the collection from the save file (LoadCollcetedMarbles).
//
// The collected list belongs to the story manager, which publishes it through the two
// class-level hooks below (the game's setup installs them); unset, nothing is collected.
// The catalogue (marbleAsset) comes from the content (MarbleCatalogue) when the screen is
// created, sorted by name in descending ordinal order.
//
// Lifecycle: a panel that lives for the whole run; cards are made on demand from
// cardTemplate under parentCard and never destroyed. The back key does what the back
// button does (in gobble and checklist modes ahead of the story manager, kBackKeyPriority).
//
// Editor fields: those of Panel; "BackButton", "cardTemplate", "parentCard", "titleTxt",
// "titleTxt1", "scrollRect", "sIndex", "pIndex", "scrollTime", "nextButton",
// "gobbleSpriteMask", "audioClip", "titleSymbol", "groupSymbols".

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "collection/CollectedMarbleList.h"
#include "collection/MarbleInfoCard.h"
#include "collection/marbleCheckListData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/render/SpriteMask.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "shell/IDeviceBackListener.h"
#include "shell/Panel.h"
#include "story/content/MarbleAsset.h"
#include "story/content/MarbleCategory.h"
#include "story/content/MarbleType.h"

namespace Nomvale::UI::FoodMarbleInfo {

class FoodMarbleInfoScreen : public Panel, public IDeviceBackListener {
public:
    // Asked for the back key before the story manager: over a mini-game (gobble and
    // checklist modes) the key closes this screen instead of leaving the story.
    static constexpr int kBackKeyPriority = -2;
    static constexpr float kMusicVolume = 0.05f;
    static constexpr float kBackMusicVolume = 0.1f;
    static constexpr float kRevealStep = 0.5f;
    static constexpr float kCheckListReveal = 0.5f;
    static constexpr int kCardsPerRow = 4;
    static constexpr std::string_view kCheckListTitle = "Food Products";

    platform::Ref<platform::Button> BackButton;
    platform::Ref<platform::GameObject> cardTemplate;
    platform::Ref<platform::GameObject> parentCard;
    std::vector<platform::Ref<MarbleInfoCard>> marbleInfoCards;
    platform::Ref<platform::Label> titleTxt;
    platform::Ref<platform::Label> titleTxt1;
    std::vector<MarbleAsset> marbleAsset;
    static MarbleCategory categary;
    static MarbleType mType;
    platform::Ref<platform::ScrollRect> scrollRect;
    bool isGameOn = false;
    int sIndex = 0;
    int pIndex = 0;
    float scrollTime = 1;
    platform::Ref<platform::Button> nextButton;
    static bool isGobbleSession;
    platform::Ref<platform::SpriteMask> gobbleSpriteMask;
    platform::Ref<platform::AudioSource> audioClip;
    platform::Ref<platform::Image> titleSymbol;
    std::vector<const platform::Sprite*> groupSymbols;

    // The story manager's collection: re-reads it from the save file; gives the list now
    // held (nullptr while there is none).
    static std::function<void()> loadCollcetedMarbles;
    static std::function<const SaveSystem::CollectedMarbleList*()> collectedMarbles;

    void visitFields(platform::FieldVisitor& v) override;
    void OnCreated() override;
    // Collection and gobble modes, for categary / mType.
    void Show() override;
    using Panel::Show;
    // The back key: as the back button.
    void OnBack() override;
    bool OnDeviceBack() override;
    void OnDestroyed() override;

    void ShowCheckList(const marbleCheckListData& checkListData);
    void SetMarlbleName();
    void SetMarlbleNames(std::span<const platform::Sprite* const> marbleSprites, const std::vector<bool>& checks,
                         std::span<const platform::AudioClip* const> clips);
    void CheckAllMarble();
    platform::Routine ScrollTheMarblees(int cntCheck, int totalCount);
    std::string GetTitle() const;
    platform::Routine playsClips();
    void onNextButton();
    void OnBackButton();

    // The group after `category` in the next button's walk; nothing after Dessert.
    static std::optional<MarbleCategory> NextCategory(MarbleCategory category);
    // The title key of a group: "Vegetables", "Fruits", "Grains", "Desserts", or the
    // member's name.
    static std::string_view TitleKey(MarbleCategory category);
    // A checklist card's name from its picture's name: cut at the first "_", first letter
    // upper case, every "-" removed.
    static std::string DisplayName(std::string_view pictureName);
    // Whether English is selected (the only language with voice clips); false, with a
    // warning, for a locale the game does not support.
    static bool SpeaksEnglish();
    // The vertical scroll bar value (1 top, 0 bottom).
    float ScrollValue() const;

private:
    MarbleInfoCard* Card(std::size_t i);
    void SetTitle(const std::string& title);
    // Shows the badge of `category` beside the title; nothing: hides it.
    void SetTitleSymbol(std::optional<MarbleCategory> category);
    void SetScrollValue(float value);
    void SortCatalogue();
    // OnBackButton's work; `fromBackKey` leaves the step back to the panel manager.
    void Back(bool fromBackKey);
    bool backing_ = false;
    bool backKeyRegistered_ = false;
};

}  // namespace Nomvale::UI::FoodMarbleInfo
