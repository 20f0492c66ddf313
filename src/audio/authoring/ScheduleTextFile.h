#pragma once
// The hand-written form of a story's marble schedule (content/stories/schedules/story<N>.txt):
//
//   # Colours: Green Red Yellow Blue Silver Purple
//   # Page 1
//   broccoli x1  banana x1 ...        (the page text, any number of lines)
//   # Page 2
//   ...
//
// Lines starting with "#" are headings and never part of a page text. "# Colours:" gives
// the colour order (marbleTypes); each "# Page" heading starts the next page text (strs).
// Page texts keep their line breaks, without the trailing one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "story/content/MarbleType.h"

namespace Nomvale {

struct ScheduleTextFile {
    std::vector<MarbleType> marbleTypes;
    std::vector<std::string> strs;

    // Throws std::runtime_error naming the line at fault (unknown colour, text before the
    // first page heading, no colour line).
    static ScheduleTextFile Parse(std::string_view text);

    // `text` with the text of page `page` (0-based; its lines without headings, joined by
    // line feeds, as Parse reads it before trimming) replaced by `edit` of it, line for
    // line; headings, other pages and the layout stay as written. Throws
    // std::runtime_error when the file has no such page or `edit` changes the line count.
    static std::string EditPage(std::string_view text, std::size_t page,
                                const std::function<std::string(std::string_view)>& edit);
};

}  // namespace Nomvale
