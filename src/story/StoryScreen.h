#pragma once
// A story page whose own timed actions are three log lines, at 0, 5.5 and 8 seconds.

#include <string_view>

#include "story/StoryBase.h"

namespace Nomvale::UI::Story {

class StoryScreen : public StoryBase {
public:
    void OnCreated() override;
    void AddActions() override;

    void OnScreenLoaded();
    void OnScreenLoaded2();
    void OnScreenLoaded3();
};

}  // namespace Nomvale::UI::Story
