#pragma once
// The controller of the story carousel's row of cards (on the scroll view's content,
// whose children are the cards). The centre slot of the carousel is the world origin and
// two card slots are kCardSlot layout units apart in the content.
//   Zoom   at every scroll change the card within half a card spacing of the origin is
//          tweened to full size and unblocked; every other card to 0.75 and blocked.
//   Snap   a pointer release during a scroll change, or the end of a drag that rested
//          before the finger lifted, waits until the row's horizontal speed is at most
//          kSnapSpeed, then glides the content to that card's slot.
//   Opening (a routine started at creation) runs the scroll bar in over about a second
//          of game time with dragging off, fills the story cards from the story manager,
//          pads the row so the first and last cards reach the centre, and measures the
//          card spacing (distBNCards; every card stays shrunk and blocked until then).
//
// Lifecycle: a scene behaviour for the whole run; it listens to the scroll view's
// value changes and drag ends from creation until destroyed. Units: world and layout units are canvas
// pixels; velocities in canvas pixels per second; durations in seconds of game time.
// Editor fields: "colors", "scrollbar", "scroll_pos", "pos", "runIt", "time",
// "takeTheBtn", "btnNumber", "isOn", "joinTableScrlrect", "cardsForTable" (filled at
// creation), "distBNCards", "canPlaceContent".

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/schedule/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "story/carousel/CardsForTable.h"

namespace Nomvale::UI {

class swipe : public platform::Behaviour {
public:
    static constexpr float kCardSlot = 930.0f;
    static constexpr float kSnapSpeed = 100.0f;
    static constexpr float kSnapSeconds = 0.25f;
    static constexpr float kZoomSeconds = 0.2f;
    static constexpr float kShrunkScale = 0.75f;
    static constexpr int kLastStoryCard = 5;

    std::vector<platform::Color> colors;
    platform::Ref<platform::Scrollbar> scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    platform::Ref<platform::Button> takeTheBtn;
    std::int32_t btnNumber = 0;
    bool isOn = false;
    platform::Ref<platform::ScrollRect> joinTableScrlrect;
    std::vector<platform::Ref<Story::CardsForTable>> cardsForTable;
    float distBNCards = 0;
    bool canPlaceContent = true;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnDestroyed() override;

    void OnScrollValueChange(platform::Vec2 pos);
    void ScrollZoom();
    void UO();
    void AnimateTableList();
    void WhichBtnClicked(platform::Button* btn);

private:
    platform::Routine OpeningAnimation();
    platform::Routine SnapWhenSlow();
    void OnDragEnded();
    void FillStoryCards();
    bool subscribed_ = false;
    std::uint64_t snapFrame_ = ~std::uint64_t{0};  // the frame the last snap started in
};

}  // namespace Nomvale::UI
