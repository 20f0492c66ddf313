#pragma once
// The content conventions that tie records to files, standing in for the editor's
// drag-and-drop: which clip, picture and timing file each record field points at.
//
//   voice clip of line <id> (voice/lines.json)   audio/voice/<id>.ogg
//   ... except food names, food_<name>           audio/voice/foods/<name>.ogg (matched by file name)
//   word timings of story page narration <id>    audio/timing/<id>.json
//   schedule asset of story N (1..4)             records/schedules/story<N>.json
//
// Story N has index N - 1. Page texts and titles are entries story<N>_page<P> and
// story<N>_title of string table "Stories".

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "story/content/ContentSet.h"

namespace Nomvale::Author {

class Records {
public:
    static std::string VoicePath(std::string_view lineId);
    static std::string TimingPath(std::string_view lineId);
    static std::string SchedulePath(int storyIndex);
    static std::string StoryId(int storyIndex) { return "story" + std::to_string(storyIndex + 1); }
    // True for the ids of page narrations, whose clips get a timing file.
    static bool IsPageNarration(std::string_view lineId);

    // Points every reference field of `set` at the files the conventions name (null where
    // the file does not exist yet), keeping the marbles (the parallel lists, marbleAssets
    // and the schedules' contents) as they are. `lineIds` are the ids of voice/lines.json.
    static void Build(ContentSet& set, platform::AssetStore& store, const std::vector<std::string>& lineIds);
};

}  // namespace Nomvale::Author
