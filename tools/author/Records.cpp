/*
 * Fills the reference fields of a content set from voice line ids and file naming rules. Build
 * walks the stories, then the food groups, then the shared sounds, and asks Refs for each clip,
 * sprite or timing text. Refs checks that a file exists before it asks the store for it, so a
 * missing file becomes null. The path helpers turn an id or a story index into a path under the
 * content folder, and Build relies on them for the lookups of voice clips, timings and schedules.
 */
#include "Records.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "story/content/ContentConventions.h"
#include "story/content/MarbleCategory.h"
#include "story/content/StringUtils.h"

namespace Nomvale::Author {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFoodPrefix = "food_";
constexpr std::string_view kHippoNames[kStoryCount] = {"Poppy", "Bruno", "Gigi", "Violet"};

// Looks up assets for Build by line id or by path. It holds a reference to the store, which must
// outlive it, and its own copy of the ids.
class Refs {
public:
    Refs(platform::AssetStore& store, const std::vector<std::string>& ids)
        : store_(store), ids_(ids.begin(), ids.end()) {
        // has() uses a binary search, which gives right answers only on a sorted list.
        std::sort(ids_.begin(), ids_.end());
    }

    bool has(const std::string& id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

    // The clip of a voice line, or null when the line or its file does not exist.
    const platform::AudioClip* voice(const std::string& id) {
        // A clip on disk whose id is not among the lines still gives null, because the list of
        // lines is asked first.
        return has(id) && exists(Records::VoicePath(id)) ? store_.clip(Records::VoicePath(id)) : nullptr;
    }
    // The clips of the lines <prefix>0, <prefix>1, ... while they exist.
    std::vector<const platform::AudioClip*> numbered(const std::string& prefix) {
        std::vector<const platform::AudioClip*> clips;
        for (int i = 0; has(prefix + std::to_string(i)); ++i) clips.push_back(voice(prefix + std::to_string(i)));
        return clips;
    }
    const platform::AudioClip* firstClip(std::initializer_list<std::string_view> paths) {
        for (std::string_view p : paths)
            if (exists(p)) return store_.clip(p);
        return nullptr;
    }
    const platform::Sprite* firstSprite(std::initializer_list<std::string> paths) {
        for (const std::string& p : paths)
            if (exists(p)) return store_.sprite(p);
        return nullptr;
    }
    const platform::TextAsset* text(const std::string& path) { return exists(path) ? store_.text(path) : nullptr; }

    // Every food name clip, by file name.
    std::vector<const platform::AudioClip*> foodClips() {
        std::vector<std::string> paths;
        for (const std::string& id : ids_)
            if (id.rfind(kFoodPrefix, 0) == 0 && exists(Records::VoicePath(id)))
                paths.push_back(Records::VoicePath(id));
        // Path order can differ from id order: fig comes before fig-jam as an id, but fig-jam.ogg
        // before fig.ogg as a file, because '-' sorts before '.'.
        std::sort(paths.begin(), paths.end());
        std::vector<const platform::AudioClip*> clips;
        for (const std::string& p : paths) clips.push_back(store_.clip(p));
        return clips;
    }

private:
    bool exists(std::string_view path) const { return fs::is_regular_file(store_.resolve(path)); }

    platform::AssetStore& store_;
    std::vector<std::string> ids_;
};

// Returns the schedule registered under the path, or adds an empty one. A schedule found is handed
// back untouched, which keeps its marbles. The pointer stays valid when the vector grows, because
// each asset has its own heap allocation.
StoryMarbleSchedule* scheduleAsset(ContentSet& set, const std::string& path) {
    for (ScheduleAsset& s : set.schedules)
        if (s.path == path) return s.asset.get();
    set.schedules.push_back({path, std::make_unique<StoryMarbleSchedule>()});
    return set.schedules.back().asset.get();
}

}  // namespace

std::string Records::VoicePath(std::string_view lineId) {
    // rfind from position 0 is a prefix test: food_apple gives audio/voice/foods/apple.ogg, while
    // count_3 gives audio/voice/count_3.ogg.
    if (lineId.rfind(kFoodPrefix, 0) == 0)
        return "audio/voice/foods/" + std::string(lineId.substr(kFoodPrefix.size())) + ".ogg";
    return "audio/voice/" + std::string(lineId) + ".ogg";
}

std::string Records::TimingPath(std::string_view lineId) { return "audio/timing/" + std::string(lineId) + ".json"; }

std::string Records::SchedulePath(int storyIndex) { return "records/schedules/" + StoryId(storyIndex) + ".json"; }

bool Records::IsPageNarration(std::string_view lineId) {
    // Compiled once, on the first call. The whole id has to match: story2_page10 passes,
    // story2_page10_b does not.
    static const std::regex page("story[0-9]+_page[0-9]+");
    return std::regex_match(lineId.begin(), lineId.end(), page);
}

void Records::Build(ContentSet& set, platform::AssetStore& store, const std::vector<std::string>& lineIds) {
    Refs refs(store, lineIds);
    const std::vector<const platform::AudioClip*> foodClips = refs.foodClips();

    // Resizing keeps entries that are already loaded, so fields not assigned below survive.
    set.soundObject.storyWiseData.resize(kStoryCount);
    set.storyData.stories.resize(kStoryCount);
    for (int s = 0; s < kStoryCount; ++s) {
        const std::string id = StoryId(s);
        StoryWiseSoundData& story = set.soundObject.storyWiseData[static_cast<std::size_t>(s)];
        story.GameSounds.resize(kGamePageCount);
        for (int g = 0; g < kGamePageCount; ++g) {
            GameSoundData& page = story.GameSounds[static_cast<std::size_t>(g)];
            const std::string n = std::to_string(g);
            page.storyVocal = refs.voice(id + "_page" + n);
            page.gobbleSessionClip = refs.voice(id + "_gobble" + n);
            // The first plate clip has a slot even when it is null. The second gets one only when
            // its line is listed, and that slot is null if the file is absent.
            page.marbleSessionClip = {refs.voice(id + "_plate" + n + "_a")};
            if (refs.has(id + "_plate" + n + "_b"))
                page.marbleSessionClip.push_back(refs.voice(id + "_plate" + n + "_b"));
        }
        story.encourageMyPlate = refs.numbered(id + "_encourage");
        story.marbleSchedule = scheduleAsset(set, SchedulePath(s));
        GobbleSessionSoundData& gobble = story.gobbleCommonSoundData;
        gobble.keepTaping = refs.voice(id + "_keep_tapping");
        gobble.tapAway = refs.voice(id + "_tap_away");
        gobble.countDownTimer.clear();
        // The first entry is the highest number: a limit of 3 would give count_3, count_2,
        // count_1.
        for (int count = kCountDownClips; count >= 1; --count)
            gobble.countDownTimer.push_back(refs.voice("count_" + std::to_string(count)));
        gobble.nextArrowClip = refs.voice(id + "_next_arrow");
        BalancedMealSoundData& meal = story.balancedMealSoundData;
        meal.introVo = refs.numbered(id + "_balanced_intro");
        meal.corretVo = refs.numbered(id + "_balanced_correct");
        meal.incorretVo = refs.numbered(id + "_balanced_incorrect");
        meal.grain = refs.voice(id + "_balanced_grain");
        meal.fruit = refs.voice(id + "_balanced_fruit");
        meal.vegetable = refs.voice(id + "_balanced_vegetable");
        meal.protien = refs.voice(id + "_balanced_protein");
        meal.dairy = refs.voice(id + "_balanced_dairy");
        story.clips = foodClips;
        story.thankYouPage = refs.voice(id + "_page" + std::to_string(kClosingPage));

        StoryData& card = set.storyData.stories[static_cast<std::size_t>(s)];
        card.storyTitle = {"Stories", id + "_title"};
        card.hippoName = std::string(kHippoNames[s]);
        card.storyBG = refs.firstSprite({"art/stories/" + id + "/card.png", "art/stories/" + id + ".png",
                                         "art/ui/" + id + "_card.png", "art/ui/cards/" + id + ".png",
                                         "art/scene/" + id + "_bg.png"});
        card.storyPages.resize(kPageCount);
        for (int p = 0; p < kPageCount; ++p) {
            StoryPageObject& page = card.storyPages[static_cast<std::size_t>(p)];
            const std::string pageId = id + "_page" + std::to_string(p);
            // The string table key is set whether or not a timing file exists; only textAsset can
            // end up null.
            page.storyText = {"Stories", pageId};
            page.textAsset = refs.text(TimingPath(pageId));
            page.textAssetFr = nullptr;  // French uses the English timings
        }
        card.storyTitleVO = refs.voice(id + "_title");
    }

    set.foodInfoData.oneshot = refs.voice("foodinfo_oneshot");
    set.foodInfoData.foodGroupData.resize(kFoodGroupCount);
    for (int c = 0; c < kFoodGroupCount; ++c) {
        // The category's name in lower case becomes part of the line id, so renaming a category
        // changes which voice lines are looked up.
        const std::string group = Utils::ToLower(ToString(static_cast<MarbleCategory>(c)));
        set.foodInfoData.foodGroupData[static_cast<std::size_t>(c)] = {refs.voice("foodgroup_" + group + "_intro"),
                                                                       refs.voice("foodgroup_" + group + "_extra")};
    }

    StorySoundData& sd = set.soundData;
    sd.hippoEatingSound =
        refs.firstClip({"audio/sfx/crunch.ogg", "audio/sfx/eating.ogg", "audio/sfx/gobble.ogg", "audio/sfx/chomp.ogg"});
    sd.water = refs.firstClip({"audio/sfx/water.ogg", "audio/sfx/splash.ogg"});
    sd.buttonClick = refs.firstClip({"audio/sfx/click.ogg", "audio/sfx/button.ogg", "audio/sfx/buttonclick.ogg"});
    sd.storyBg = refs.firstClip({"audio/music/story.ogg"});
    sd.musicBg = refs.firstClip({"audio/music/menu.ogg"});
    sd.BeepStorySelection = refs.firstClip({"audio/sfx/beep.ogg"});
}

}  // namespace Nomvale::Author
