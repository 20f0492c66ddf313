#pragma once
// A row of panels (its `books`) side by side in a horizontal scroll view, on the scroll
// view's content. Each panel is scaled by its distance from the current position and,
// once the row has slowed down, the row glides to the nearest panel. Next, previous and
// go-to-panel operations are there for buttons.
//   Layout   (before the first frame) panels follow panel 0 at one panel width minus
//            kPanelOverlap; pansPos holds the content position that centres each panel.
//   Update   (every physics step) scales panels 1.. by their distance, picks the nearest
//            one and, unless the user drags or the row flies faster than kGlideSpeed,
//            glides the content towards it. Panel 0 takes no part in scaling or picking.
// The scroll view's begin and end of a drag call Scrolling(true) and Scrolling(false).
// With fewer than two panels the controller does nothing and warns.
//
// Lifecycle: a scene behaviour on the scroll view's content; it listens to the view's
// drags from its first frame until destroyed. Units: canvas pixels, seconds of game time.
// Editor fields: "panCount", "panOffset", "snapSpeed", "scaleOffset", "scaleSpeed",
// "books", "scrollRect", "contentPanel"; the rest is filled by the layout and update.

#include <cstdint>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Nomvale::UI {

class SwipeControl : public platform::Behaviour {
public:
    static constexpr float kPanelOverlap = 30.0f;
    static constexpr float kGlideSpeed = 400.0f;
    static constexpr float kFlingSpeed = 1550.0f;
    static constexpr float kHighlightSeconds = 0.5f;
    static constexpr float kFarScale = 0.6f;
    static constexpr float kFarBelow = 0.55f;
    static constexpr float kScaleBonus = 0.05f;

    std::int32_t panCount = 0;
    std::int32_t panOffset = 0;
    float snapSpeed = 0;
    float scaleOffset = 0;
    float scaleSpeed = 0;
    std::vector<platform::Ref<platform::GameObject>> books;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::GameObject> contentPanel;
    std::vector<platform::Ref<platform::GameObject>> instPans;
    std::vector<platform::Vec2> pansPos;
    std::vector<platform::Vec2> pansScale;
    platform::Ref<platform::RectTransform> contentRect;
    platform::Vec2 contentVector;
    std::int32_t selectedPanID = 0;
    bool isScrolling = false;
    bool checkScroll = true;
    bool isNextButtonClicked = false;
    // Raised with selectedPanID when the row has slowed down.
    static inline platform::Event<std::int32_t> EnableButtonClick;

    void visitFields(platform::FieldVisitor& v) override;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroyed() override;

    void Scrolling(bool scroll);
    void NextItem();
    void PreviousItem();
    void HighlightOnSpecificBook(std::int32_t bookID);
    void delayExit();

private:
    void Layout();
    void OnBeginDrag() { Scrolling(true); }
    void OnEndDrag() { Scrolling(false); }
    void Fling(float velocityX);
    bool laidOut_ = false;
    platform::Ref<platform::ScrollRect> listened_;
};

}  // namespace Nomvale::UI
