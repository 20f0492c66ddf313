#pragma once
// Content asset (records/schedules/story<N>.json): which food marbles each game page of a
// story offers. Authors write one text per page (strs), entries like "Apples x3" separated
// by whitespace; SetSchedules turns them into one MarbleSchedlue per page, giving the name
// in position j the colour marbleTypes[j mod 6] and then ordering the marbles by colour.
// With three rows of six names a page gets three marbles of each colour, colours in the
// order of marbleTypes. Used only while authoring; the game reads GameSoundData instead.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "story/content/MarbleSchedlue.h"
#include "story/content/MarbleType.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

class StoryMarbleSchedule {
public:
    std::vector<MarbleSchedlue> storyMarblesSchedule;  // output: entry i is page i's schedule
    std::vector<std::string> strs;                     // input: entry i is page i's text
    std::vector<MarbleType> marbleTypes;               // colour order: six entries, each colour once

    // Parses one page text into marblesSplited (see CleanScheduleText for the grammar; the
    // cleaned text is split at "_" and the last piece, the text after the last x, dropped).
    void StringToList(std::string_view strMod);
    // Rebuilds storyMarblesSchedule from strs. Refuses (logs an error, changes nothing,
    // returns false) unless marbleTypes holds six different colours.
    bool SetSchedules();

    const std::vector<std::string>& MarblesSplited() const { return marblesSplited; }

    // Steps 1-4 of the schedule grammar: removes the phrase "1 of each food marble", turns
    // every x and X into "_", removes digits, line feeds, tabs and all other whitespace.
    static std::string CleanScheduleText(std::string_view text);

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);

private:
    std::vector<std::string> marblesSplited;
};

}  // namespace Nomvale
