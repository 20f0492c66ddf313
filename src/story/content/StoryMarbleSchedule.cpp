/*
 * Turns the authors' page texts into lists of coloured marble names. SetSchedules checks
 * marbleTypes first, then sends each text through StringToList, which cleans and splits it into
 * marblesSplited, a working list that every call replaces. Names get their colours by position,
 * and storyMarblesSchedule is replaced only once all pages are built.
 */
#include "story/content/StoryMarbleSchedule.h"

#include <algorithm>
#include <regex>

#include "platform/core/Log.h"
#include "story/content/StringUtils.h"

namespace Nomvale {

std::string StoryMarbleSchedule::CleanScheduleText(std::string_view text) {
    static const std::regex phrase("1 of each food marble");
    static const std::regex letterX("[xX]");
    static const std::regex digits("[\\d]");
    static const std::regex lineFeeds("[\\n]");
    static const std::regex tabs("[\\t]");
    static const std::regex spaces("[\\s]");
    std::string s(text);
    // The phrase goes first, while its digit and spaces are still there to match. "Apples
    // x3\nGreen Beans x3" ends as "Apples_GreenBeans_".
    s = std::regex_replace(s, phrase, "");
    s = std::regex_replace(s, letterX, "_");
    s = std::regex_replace(s, digits, "");
    s = std::regex_replace(s, lineFeeds, "");
    s = std::regex_replace(s, tabs, "");
    s = std::regex_replace(s, spaces, "");
    return s;
}

void StoryMarbleSchedule::StringToList(std::string_view strMod) {
    std::vector<std::string> pieces = Utils::Split(CleanScheduleText(strMod), '_');
    // "Apples_GreenBeans_" splits into "Apples", "GreenBeans" and an empty piece, which is dropped
    // here. A text without any x gives no names.
    pieces.pop_back();  // Split always yields at least one piece
    marblesSplited = std::move(pieces);
}

bool StoryMarbleSchedule::SetSchedules() {
    // The size test also rules out an empty list, which the modulo below could not take.
    bool distinct = marbleTypes.size() == kMarbleTypeCount;
    for (std::size_t i = 0; distinct && i < marbleTypes.size(); ++i)
        distinct = std::find(marbleTypes.begin() + static_cast<std::ptrdiff_t>(i) + 1, marbleTypes.end(),
                             marbleTypes[i]) == marbleTypes.end();
    if (!distinct) {
        platform::Log::Error("SetSchedules: marbleTypes must list the six colours once each (has " +
                             std::to_string(marbleTypes.size()) + " entries); schedules left as they were");
        return false;
    }
    auto position = [this](MarbleType type) {
        return std::find(marbleTypes.begin(), marbleTypes.end(), type) - marbleTypes.begin();
    };

    std::vector<MarbleSchedlue> schedules;
    for (const std::string& text : strs) {
        StringToList(text);
        MarbleSchedlue schedule;
        for (std::size_t j = 0; j < marblesSplited.size(); ++j)
            schedule.marbles.push_back({marbleTypes[j % marbleTypes.size()], marblesSplited[j]});
        schedules.push_back(std::move(schedule));
    }
    // The sort must be stable: names 0, 6 and 12 share the first colour and stay in that order.
    for (MarbleSchedlue& schedule : schedules)
        std::stable_sort(schedule.marbles.begin(), schedule.marbles.end(),
                         [&](const MarbleInfo& a, const MarbleInfo& b) { return position(a.type) < position(b.type); });
    storyMarblesSchedule = std::move(schedules);
    return true;
}

}  // namespace Nomvale
