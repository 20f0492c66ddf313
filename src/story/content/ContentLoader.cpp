#include "story/content/ContentLoader.h"

#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "story/content/ContentConventions.h"
#include "story/content/WordTimingFile.h"

namespace Nomvale {
namespace {

using Json = nlohmann::json;

// Whether play needs a value: Play fields must be present for the game, Optional ones not.
enum class Need { Play, Optional };

std::string at(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string at(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Reads one record file, reporting problems against its name and the field path.
class RecordReader {
public:
    RecordReader(platform::AssetStore& store, ContentUse use, std::string_view file,
                 std::vector<ContentProblem>& problems)
        : store_(store), use_(use), file_(file), label_(ContentLoader::Label(file)), problems_(problems) {}

    bool play() const { return use_ == ContentUse::Play; }
    void problem(const std::string& field, std::string message) {
        problems_.push_back({label_, field, std::move(message)});
    }

    std::optional<Json> parse() {
        std::ifstream in(store_.resolve(file_), std::ios::binary);
        if (!in) {
            problem("", "missing file");
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            return Json::parse(text.str());
        } catch (const Json::parse_error& e) {
            problem("", std::string("not valid JSON: ") + e.what());
            return std::nullopt;
        }
    }

    // True when `v` is an object with no members outside `known` (each unknown is reported).
    bool object(const Json& v, const std::string& path, std::initializer_list<std::string_view> known) {
        if (!v.is_object()) {
            problem(path, "expected an object");
            return false;
        }
        for (const auto& [key, value] : v.items()) {
            bool found = false;
            for (std::string_view k : known) found = found || k == key;
            if (!found) problem(at(path, key), "unknown field");
        }
        return true;
    }

    static const Json* member(const Json& obj, std::string_view key) {
        const auto it = obj.find(key);
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }

    template <class T>
    const T* asset(const Json* v, const std::string& field, Need need,
                   const T* (platform::AssetStore::*fetch)(std::string_view)) {
        if (!v || v->is_null()) {
            if (need == Need::Play && play()) problem(field, "missing");
            return nullptr;
        }
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            problem(field, "expected a path under content/ or null");
            return nullptr;
        }
        const T* a = (store_.*fetch)(v->get_ref<const std::string&>());
        if (!a) problem(field, store_.lastError());
        return a;
    }

    const platform::AudioClip* clip(const Json& obj, const std::string& path, std::string_view key, Need need) {
        return asset(member(obj, key), at(path, key), need, &platform::AssetStore::clip);
    }
    const platform::Sprite* sprite(const Json& obj, const std::string& path, std::string_view key, Need need) {
        return asset(member(obj, key), at(path, key), need, &platform::AssetStore::sprite);
    }
    // A word-timing file: also checked for its format.
    const platform::TextAsset* timing(const Json& obj, const std::string& path, std::string_view key, Need need) {
        const platform::TextAsset* t = asset(member(obj, key), at(path, key), need, &platform::AssetStore::text);
        std::string error;
        if (t && !WordTimingFile::Parse(t->text, &error)) problem(at(path, key), t->path + ": " + error);
        return t;
    }

    template <class T>
    std::vector<const T*> assetList(const Json& obj, const std::string& path, std::string_view key, Need list,
                                    Need entries, const T* (platform::AssetStore::*fetch)(std::string_view)) {
        const std::string field = at(path, key);
        const Json* v = member(obj, key);
        std::vector<const T*> out;
        if (!v) {
            if (list == Need::Play && play()) problem(field, "missing");
            return out;
        }
        if (!v->is_array()) {
            problem(field, "expected a list");
            return out;
        }
        for (std::size_t i = 0; i < v->size(); ++i) out.push_back(asset(&(*v)[i], at(field, i), entries, fetch));
        return out;
    }
    std::vector<const platform::AudioClip*> clips(const Json& obj, const std::string& path, std::string_view key,
                                                  Need list, Need entries) {
        return assetList(obj, path, key, list, entries, &platform::AssetStore::clip);
    }
    std::vector<const platform::Sprite*> sprites(const Json& obj, const std::string& path, std::string_view key,
                                                 Need list, Need entries) {
        return assetList(obj, path, key, list, entries, &platform::AssetStore::sprite);
    }

    // Calls `each(element, elementPath)` for every element of the list obj[key].
    void list(const Json& obj, const std::string& path, std::string_view key, Need need,
              const std::function<void(const Json&, const std::string&)>& each) {
        const std::string field = at(path, key);
        const Json* v = member(obj, key);
        if (!v) {
            if (need == Need::Play && play()) problem(field, "missing");
            return;
        }
        if (!v->is_array()) {
            problem(field, "expected a list");
            return;
        }
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], at(field, i));
    }

    std::string string(const Json& obj, const std::string& path, std::string_view key, Need need) {
        const Json* v = member(obj, key);
        if (!v) {
            if (need == Need::Play && play()) problem(at(path, key), "missing");
            return {};
        }
        if (!v->is_string()) {
            problem(at(path, key), "expected a string");
            return {};
        }
        if (need == Need::Play && play() && v->get_ref<const std::string&>().empty()) problem(at(path, key), "empty");
        return v->get<std::string>();
    }

    std::vector<std::string> strings(const Json& obj, const std::string& path, std::string_view key) {
        std::vector<std::string> out;
        list(obj, path, key, Need::Optional, [&](const Json& e, const std::string& field) {
            if (e.is_string())
                out.push_back(e.get<std::string>());
            else
                problem(field, "expected a string");
        });
        return out;
    }

    std::optional<MarbleType> marbleType(const Json& v, const std::string& field) {
        if (v.is_string()) {
            if (auto t = ParseMarbleType(v.get_ref<const std::string&>())) return t;
        } else if (v.is_number_integer()) {
            const int i = v.get<int>();
            if (i >= 0 && i < kMarbleTypeCount) return static_cast<MarbleType>(i);
        }
        problem(field, "expected a marble colour (Green, Yellow, Red, Blue, Purple or Silver)");
        return std::nullopt;
    }

    platform::LocalizedString localized(const Json& obj, const std::string& path, std::string_view key, Need need) {
        const std::string field = at(path, key);
        const Json* v = member(obj, key);
        if (!v) {
            if (need == Need::Play && play()) problem(field, "missing");
            return {};
        }
        if (!object(*v, field, {"table", "entry"})) return {};
        return {string(*v, field, "table", need), string(*v, field, "entry", need)};
    }

    void expectCount(const std::string& field, std::size_t count, std::size_t expected) {
        if (play() && count != expected)
            problem(field, std::to_string(count) + " entries, expected " + std::to_string(expected));
    }
    void expectAtLeast(const std::string& field, std::size_t count, std::size_t minimum) {
        if (play() && count < minimum)
            problem(field, std::to_string(count) + " entries, expected at least " + std::to_string(minimum));
    }

    std::size_t problemCount() const { return problems_.size(); }

private:
    platform::AssetStore& store_;
    ContentUse use_;
    std::string file_;
    std::string label_;
    std::vector<ContentProblem>& problems_;
};

class Loader {
public:
    Loader(platform::AssetStore& store, ContentUse use, std::vector<ContentProblem>& problems)
        : store_(store), use_(use), problems_(problems) {}

    ContentSet run() {
        readStorySoundObject();
        readStoryDataObject();
        readFoodInfoSoundData();
        readStorySoundData();
        return std::move(set_);
    }

private:
    // --- StoryMarbleSchedule (one file per schedule asset) ---
    StoryMarbleSchedule* schedule(const std::string& path, RecordReader& owner, const std::string& field) {
        if (const auto it = scheduleByPath_.find(path); it != scheduleByPath_.end()) return it->second;
        RecordReader r(store_, use_, path, problems_);
        const std::size_t before = problems_.size();
        const std::optional<Json> root = r.parse();
        if (!root) {
            owner.problem(field, "cannot read schedule " + path);
            return nullptr;
        }
        auto asset = std::make_unique<StoryMarbleSchedule>();
        if (r.object(*root, "", {"storyMarblesSchedule", "strs", "marbleTypes"})) {
            r.list(*root, "", "storyMarblesSchedule", Need::Optional, [&](const Json& page, const std::string& p) {
                MarbleSchedlue schedule;
                if (r.object(page, p, {"marbles"}))
                    r.list(page, p, "marbles", Need::Optional, [&](const Json& m, const std::string& mp) {
                        schedule.marbles.push_back(marbleInfo(r, m, mp));
                    });
                asset->storyMarblesSchedule.push_back(std::move(schedule));
            });
            asset->strs = r.strings(*root, "", "strs");
            r.list(*root, "", "marbleTypes", Need::Optional, [&](const Json& t, const std::string& tp) {
                if (auto type = r.marbleType(t, tp)) asset->marbleTypes.push_back(*type);
            });
        }
        if (problems_.size() != before) owner.problem(field, "schedule " + path + " has problems (above)");
        StoryMarbleSchedule* raw = asset.get();
        set_.schedules.push_back({path, std::move(asset)});
        scheduleByPath_[path] = raw;
        return raw;
    }

    MarbleInfo marbleInfo(RecordReader& r, const Json& v, const std::string& path) {
        MarbleInfo info;
        if (!r.object(v, path, {"type", "name"})) return info;
        if (const Json* t = RecordReader::member(v, "type")) {
            if (auto type = r.marbleType(*t, at(path, "type"))) info.type = *type;
        } else if (r.play()) {
            r.problem(at(path, "type"), "missing");
        }
        info.name = r.string(v, path, "name", Need::Play);
        return info;
    }

    // --- StorySoundObject ---
    void readStorySoundObject() {
        RecordReader r(store_, use_, ContentLoader::kStorySoundObjectFile, problems_);
        const std::optional<Json> root = r.parse();
        if (!root || !r.object(*root, "", {"storyWiseData"})) return;
        r.list(*root, "", "storyWiseData", Need::Play, [&](const Json& v, const std::string& p) {
            set_.soundObject.storyWiseData.push_back(storyWise(r, v, p));
        });
        r.expectCount("storyWiseData", set_.soundObject.storyWiseData.size(), kStoryCount);
    }

    StoryWiseSoundData storyWise(RecordReader& r, const Json& v, const std::string& path) {
        StoryWiseSoundData story;
        if (!r.object(v, path,
                      {"GameSounds", "encourageMyPlate", "marbleSchedule", "gobbleCommonSoundData",
                       "balancedMealSoundData", "clips", "thankYouPage"}))
            return story;
        r.list(v, path, "GameSounds", Need::Play,
               [&](const Json& g, const std::string& gp) { story.GameSounds.push_back(gameSound(r, g, gp)); });
        r.expectCount(at(path, "GameSounds"), story.GameSounds.size(), kGamePageCount);
        story.encourageMyPlate = r.clips(v, path, "encourageMyPlate", Need::Play, Need::Play);
        r.expectAtLeast(at(path, "encourageMyPlate"), story.encourageMyPlate.size(), kMinEncourageClips);
        if (const Json* s = RecordReader::member(v, "marbleSchedule")) {
            if (s->is_string() && !s->get_ref<const std::string&>().empty())
                story.marbleSchedule = schedule(s->get<std::string>(), r, at(path, "marbleSchedule"));
            else
                r.problem(at(path, "marbleSchedule"), "expected a path under content/ or null");
        }
        if (const Json* g = RecordReader::member(v, "gobbleCommonSoundData")) {
            story.gobbleCommonSoundData = gobble(r, *g, at(path, "gobbleCommonSoundData"));
        } else if (r.play()) {
            r.problem(at(path, "gobbleCommonSoundData"), "missing");
        }
        if (const Json* b = RecordReader::member(v, "balancedMealSoundData")) {
            story.balancedMealSoundData = balancedMeal(r, *b, at(path, "balancedMealSoundData"));
        } else if (r.play()) {
            r.problem(at(path, "balancedMealSoundData"), "missing");
        }
        story.clips = r.clips(v, path, "clips", Need::Optional, Need::Optional);
        story.thankYouPage = r.clip(v, path, "thankYouPage", Need::Play);
        return story;
    }

    GameSoundData gameSound(RecordReader& r, const Json& v, const std::string& path) {
        GameSoundData page;
        if (!r.object(v, path,
                      {"storyVocal", "gobbleSessionClip", "marbleSessionClip", "marbleSprites", "foodSprites",
                       "marblesSound", "marbleAssets"}))
            return page;
        page.storyVocal = r.clip(v, path, "storyVocal", Need::Play);
        page.gobbleSessionClip = r.clip(v, path, "gobbleSessionClip", Need::Play);
        page.marbleSessionClip = r.clips(v, path, "marbleSessionClip", Need::Play, Need::Play);
        r.expectAtLeast(at(path, "marbleSessionClip"), page.marbleSessionClip.size(), 1);
        page.marbleSprites = r.sprites(v, path, "marbleSprites", Need::Optional, Need::Optional);
        page.foodSprites = r.sprites(v, path, "foodSprites", Need::Optional, Need::Optional);
        page.marblesSound = r.clips(v, path, "marblesSound", Need::Optional, Need::Optional);
        const std::size_t before = r.problemCount();
        r.list(v, path, "marbleAssets", Need::Play,
               [&](const Json& m, const std::string& mp) { page.marbleAssets.push_back(marbleAsset(r, m, mp)); });
        r.expectCount(at(path, "marbleAssets"), page.marbleAssets.size(), kMarblesPerPage);
        if (r.play() && r.problemCount() == before) checkLayout(r, page, at(path, "marbleAssets"));
        return page;
    }

    // Six groups of three marbles of one colour each, every colour in one group.
    static void checkLayout(RecordReader& r, const GameSoundData& page, const std::string& field) {
        std::vector<MarbleType> seen;
        for (std::size_t g = 0; g < kMarbleTypeCount; ++g) {
            const MarbleType type = page.marbleAssets[3 * g].marbleInfo.type;
            for (std::size_t k = 1; k < 3; ++k)
                if (page.marbleAssets[3 * g + k].marbleInfo.type != type)
                    r.problem(at(field, 3 * g + k),
                              "colour " + std::string(ToString(page.marbleAssets[3 * g + k].marbleInfo.type)) +
                                  " in the group of " + std::string(ToString(type)) + " (entries " +
                                  std::to_string(3 * g) + ".." + std::to_string(3 * g + 2) + ")");
            for (MarbleType s : seen)
                if (s == type) r.problem(at(field, 3 * g), "a second group of " + std::string(ToString(type)));
            seen.push_back(type);
        }
    }

    MarbleAsset marbleAsset(RecordReader& r, const Json& v, const std::string& path) {
        MarbleAsset m;
        if (!r.object(v, path, {"clip", "sprite", "foodIcon", "marbleInfo"})) return m;
        m.clip = r.clip(v, path, "clip", Need::Play);
        m.sprite = r.sprite(v, path, "sprite", Need::Play);
        m.foodIcon = r.sprite(v, path, "foodIcon", Need::Play);
        if (const Json* info = RecordReader::member(v, "marbleInfo"))
            m.marbleInfo = marbleInfo(r, *info, at(path, "marbleInfo"));
        else if (r.play())
            r.problem(at(path, "marbleInfo"), "missing");
        return m;
    }

    GobbleSessionSoundData gobble(RecordReader& r, const Json& v, const std::string& path) {
        GobbleSessionSoundData g;
        if (!r.object(v, path, {"keepTaping", "tapAway", "countDownTimer", "nextArrowClip"})) return g;
        g.keepTaping = r.clip(v, path, "keepTaping", Need::Play);
        g.tapAway = r.clip(v, path, "tapAway", Need::Play);
        g.countDownTimer = r.clips(v, path, "countDownTimer", Need::Play, Need::Play);
        r.expectCount(at(path, "countDownTimer"), g.countDownTimer.size(), kCountDownClips);
        g.nextArrowClip = r.clip(v, path, "nextArrowClip", Need::Play);
        return g;
    }

    BalancedMealSoundData balancedMeal(RecordReader& r, const Json& v, const std::string& path) {
        BalancedMealSoundData b;
        if (!r.object(v, path,
                      {"introVo", "incorretVo", "corretVo", "grain", "fruit", "vegetable", "protien", "dairy"}))
            return b;
        b.introVo = r.clips(v, path, "introVo", Need::Play, Need::Play);
        r.expectAtLeast(at(path, "introVo"), b.introVo.size(), 1);
        b.incorretVo = r.clips(v, path, "incorretVo", Need::Play, Need::Play);
        b.corretVo = r.clips(v, path, "corretVo", Need::Play, Need::Play);
        b.grain = r.clip(v, path, "grain", Need::Play);
        b.fruit = r.clip(v, path, "fruit", Need::Play);
        b.vegetable = r.clip(v, path, "vegetable", Need::Play);
        b.protien = r.clip(v, path, "protien", Need::Play);
        b.dairy = r.clip(v, path, "dairy", Need::Play);
        return b;
    }

    // --- StoryDataObject ---
    void readStoryDataObject() {
        RecordReader r(store_, use_, ContentLoader::kStoryDataObjectFile, problems_);
        const std::optional<Json> root = r.parse();
        if (!root || !r.object(*root, "", {"stories"})) return;
        r.list(*root, "", "stories", Need::Play, [&](const Json& v, const std::string& p) {
            StoryData story;
            if (r.object(v, p, {"storyTitle", "hippoName", "storyBG", "storyPages", "storyTitleVO"})) {
                story.storyTitle = r.localized(v, p, "storyTitle", Need::Play);
                story.hippoName = r.string(v, p, "hippoName", Need::Optional);
                story.storyBG = r.sprite(v, p, "storyBG", Need::Play);
                r.list(v, p, "storyPages", Need::Play, [&](const Json& page, const std::string& pp) {
                    StoryPageObject o;
                    if (r.object(page, pp, {"storyText", "textAsset", "textAssetFr"})) {
                        o.storyText = r.localized(page, pp, "storyText", Need::Play);
                        o.textAsset = r.timing(page, pp, "textAsset", Need::Play);
                        o.textAssetFr = r.timing(page, pp, "textAssetFr", Need::Optional);
                    }
                    story.storyPages.push_back(o);
                });
                r.expectCount(at(p, "storyPages"), story.storyPages.size(), kPageCount);
                story.storyTitleVO = r.clip(v, p, "storyTitleVO", Need::Play);
            }
            set_.storyData.stories.push_back(std::move(story));
        });
        r.expectCount("stories", set_.storyData.stories.size(), kStoryCount);
    }

    // --- FoodInfoSoundData ---
    void readFoodInfoSoundData() {
        RecordReader r(store_, use_, ContentLoader::kFoodInfoSoundDataFile, problems_);
        const std::optional<Json> root = r.parse();
        if (!root || !r.object(*root, "", {"oneshot", "foodGroupData"})) return;
        set_.foodInfoData.oneshot = r.clip(*root, "", "oneshot", Need::Play);
        r.list(*root, "", "foodGroupData", Need::Play, [&](const Json& v, const std::string& p) {
            FoodGroupWiseSoundData g;
            if (r.object(v, p, {"intro", "extra"})) {
                g.intro = r.clip(v, p, "intro", Need::Play);
                g.extra = r.clip(v, p, "extra", Need::Play);
            }
            set_.foodInfoData.foodGroupData.push_back(g);
        });
        r.expectCount("foodGroupData", set_.foodInfoData.foodGroupData.size(), kFoodGroupCount);
    }

    // --- StorySoundData ---
    void readStorySoundData() {
        RecordReader r(store_, use_, ContentLoader::kStorySoundDataFile, problems_);
        const std::optional<Json> root = r.parse();
        if (!root ||
            !r.object(*root, "",
                      {"sounds", "goobleSessionClip", "myPlateLeraningClip1", "myPlateLeraningClip2",
                       "hippoEatingSound", "water", "buttonClick", "storyBg", "musicBg", "BeepStorySelection"}))
            return;
        StorySoundData& d = set_.soundData;
        r.list(*root, "", "sounds", Need::Optional, [&](const Json& v, const std::string& p) {
            StorySound s;
            if (r.object(v, p, {"storyPageClip"}))
                s.storyPageClip = r.clips(v, p, "storyPageClip", Need::Optional, Need::Optional);
            d.sounds.push_back(std::move(s));
        });
        d.goobleSessionClip = r.clip(*root, "", "goobleSessionClip", Need::Optional);
        d.myPlateLeraningClip1 = r.clip(*root, "", "myPlateLeraningClip1", Need::Optional);
        d.myPlateLeraningClip2 = r.clip(*root, "", "myPlateLeraningClip2", Need::Optional);
        d.hippoEatingSound = r.clip(*root, "", "hippoEatingSound", Need::Play);
        d.water = r.clip(*root, "", "water", Need::Play);
        d.buttonClick = r.clip(*root, "", "buttonClick", Need::Play);
        d.storyBg = r.clip(*root, "", "storyBg", Need::Play);
        d.musicBg = r.clip(*root, "", "musicBg", Need::Play);
        d.BeepStorySelection = r.clip(*root, "", "BeepStorySelection", Need::Play);
    }

    platform::AssetStore& store_;
    ContentUse use_;
    std::vector<ContentProblem>& problems_;
    ContentSet set_;
    std::map<std::string, StoryMarbleSchedule*> scheduleByPath_;
};

}  // namespace

std::string ContentLoader::Label(std::string_view path) { return "content/" + std::string(path); }

ContentSet ContentLoader::Load(platform::AssetStore& store, ContentUse use, std::vector<ContentProblem>& problems) {
    return Loader(store, use, problems).run();
}

ContentSet ContentLoader::Load(platform::AssetStore& store, ContentUse use) {
    std::vector<ContentProblem> problems;
    ContentSet set = Load(store, use, problems);
    if (!problems.empty()) throw ContentError(std::move(problems));
    return set;
}

}  // namespace Nomvale
