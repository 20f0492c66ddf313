#pragma once
// A page of a story (child p of a story root, StoryManager). Wires the page's home, next
// and previous buttons to the story manager, each followed by the click sound, and keeps
// a table of timed actions: callbacks keyed by seconds that run in ascending key order
// after the page is shown as a panel.
//
// Timed actions: each Show builds a fresh table (AddActions) and starts it 0.1 s (scaled
// game time) later. While started, the page listens to the tick timer: every frame `t`
// grows by the scaled frame time and at most one entry runs, the first on the first frame
// whatever its key, each later one on the first frame at which `t` has reached its key.
// `t` is never reset. When the table is empty the page stops listening; hiding or
// deactivating the page does not stop it. A page shown again while still listening
// listens twice (its entries then run twice as fast, one per handler call).
// The story manager opens pages by activating them, which does not call Show: the
// buttons work either way, the timed actions only after Show.
//
// Editor fields: those of Panel, "storyText", "homeButton", "nextButton",
// "previousButton" (optional), "textSyncer" (optional), "skeletonAnimDatas".
// With the read-to-me voice off, a page's read-along text (textSyncer) takes the next and
// previous presses until it reports its text finished; only then does the story move.

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Label.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"
#include "story/HighlightTextOnTime.h"
#include "story/content/SkeletonAnimData.h"

namespace Nomvale::UI::Story {

// One callback of the timed-action table; `object` and `method` tell whether two entries
// are the same method on the same object (both empty for an anonymous action).
struct StoryAction {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};
    std::function<void()> call;

    template <class T>
    static StoryAction Of(T* target, void (T::*m)()) {
        static_assert(sizeof(m) <= sizeof(method));
        StoryAction a{target, {}, [target, m] { (target->*m)(); }};
        std::memcpy(a.method.data(), &m, sizeof(m));
        return a;
    }
    bool SameAs(const StoryAction& o) const { return object && object == o.object && method == o.method; }
};

class StoryBase : public Panel {
public:
    std::map<float, std::vector<StoryAction>> actions;
    platform::Ref<platform::Label> storyText;
    platform::Ref<platform::Button> homeButton;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::Button> previousButton;
    std::vector<StoryAction> actions1;
    platform::Ref<HighlightTextOnTime> textSyncer;
    float t = 0;               // seconds
    float nextTrigerTime = 0;  // seconds
    std::vector<SkeletonAnimData> skeletonAnimDatas;
    platform::Ref<platform::GameObject> nextIcon;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void Show() override;
    using Panel::Show;
    virtual void AddActions();

    void SetStoryText(const std::string& stryText);

    // Whether the page is listening to the tick timer (for tests and the automation driver).
    bool IsTicking() const { return ticking_ > 0; }

protected:
    void AddActionInTimer(float i, StoryAction action);
    template <class T>
    void AddActionInTimer(float i, T* target, void (T::*m)()) {
        AddActionInTimer(i, StoryAction::Of(target, m));
    }

private:
    void StartStory();
    void OnTick();
    void OnUpdateTick();
    void OnHomeButton();
    void OnNextButton();
    void OnPrevButton();
    void StopTicking();
    static bool VocalOn();

    int ticking_ = 0;  // subscriptions to the tick timer
};

}  // namespace Nomvale::UI::Story
