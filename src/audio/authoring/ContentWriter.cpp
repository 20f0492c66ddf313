#include "audio/authoring/ContentWriter.h"

#include "platform/serialize/JsonLayout.h"
#include "story/content/ContentLoader.h"

namespace Nomvale {
namespace {

using Json = nlohmann::ordered_json;

template <class T>
Json ref(const T* asset) {
    return asset ? Json(asset->path) : Json(nullptr);
}

template <class T>
Json refs(const std::vector<const T*>& assets) {
    Json list = Json::array();
    for (const T* a : assets) list.push_back(ref(a));
    return list;
}

Json localized(const platform::LocalizedString& s) {
    Json j;
    j["table"] = s.tableName;
    j["entry"] = s.entryKey;
    return j;
}

Json marbleInfo(const MarbleInfo& info) {
    Json j;
    j["type"] = std::string(ToString(info.type));
    j["name"] = info.name;
    return j;
}

}  // namespace

Json ContentWriter::ToJson(const StorySoundObject& object, const ContentSet& owner) {
    Json stories = Json::array();
    for (const StoryWiseSoundData& story : object.storyWiseData) {
        Json pages = Json::array();
        for (const GameSoundData& page : story.GameSounds) {
            Json p;
            p["storyVocal"] = ref(page.storyVocal);
            p["gobbleSessionClip"] = ref(page.gobbleSessionClip);
            p["marbleSessionClip"] = refs(page.marbleSessionClip);
            p["marbleSprites"] = refs(page.marbleSprites);
            p["foodSprites"] = refs(page.foodSprites);
            p["marblesSound"] = refs(page.marblesSound);
            Json assets = Json::array();
            for (const MarbleAsset& m : page.marbleAssets) assets.push_back(ToJson(m));
            p["marbleAssets"] = std::move(assets);
            pages.push_back(std::move(p));
        }
        Json s;
        s["GameSounds"] = std::move(pages);
        s["encourageMyPlate"] = refs(story.encourageMyPlate);
        const std::string schedulePath = owner.SchedulePath(story.marbleSchedule);
        s["marbleSchedule"] = schedulePath.empty() ? Json(nullptr) : Json(schedulePath);
        const GobbleSessionSoundData& g = story.gobbleCommonSoundData;
        Json gobble;
        gobble["keepTaping"] = ref(g.keepTaping);
        gobble["tapAway"] = ref(g.tapAway);
        gobble["countDownTimer"] = refs(g.countDownTimer);
        gobble["nextArrowClip"] = ref(g.nextArrowClip);
        s["gobbleCommonSoundData"] = std::move(gobble);
        const BalancedMealSoundData& b = story.balancedMealSoundData;
        Json meal;
        meal["introVo"] = refs(b.introVo);
        meal["incorretVo"] = refs(b.incorretVo);
        meal["corretVo"] = refs(b.corretVo);
        meal["grain"] = ref(b.grain);
        meal["fruit"] = ref(b.fruit);
        meal["vegetable"] = ref(b.vegetable);
        meal["protien"] = ref(b.protien);
        meal["dairy"] = ref(b.dairy);
        s["balancedMealSoundData"] = std::move(meal);
        s["clips"] = refs(story.clips);
        s["thankYouPage"] = ref(story.thankYouPage);
        stories.push_back(std::move(s));
    }
    Json root;
    root["storyWiseData"] = std::move(stories);
    return root;
}

Json ContentWriter::ToJson(const MarbleAsset& m) {
    Json a;
    a["clip"] = ref(m.clip);
    a["sprite"] = ref(m.sprite);
    a["foodIcon"] = ref(m.foodIcon);
    a["marbleInfo"] = marbleInfo(m.marbleInfo);
    return a;
}

Json ContentWriter::ToJson(const StoryDataObject& object) {
    Json stories = Json::array();
    for (const StoryData& story : object.stories) {
        Json s;
        s["storyTitle"] = localized(story.storyTitle);
        s["hippoName"] = story.hippoName;
        s["storyBG"] = ref(story.storyBG);
        Json pages = Json::array();
        for (const StoryPageObject& page : story.storyPages) {
            Json p;
            p["storyText"] = localized(page.storyText);
            p["textAsset"] = ref(page.textAsset);
            p["textAssetFr"] = ref(page.textAssetFr);
            pages.push_back(std::move(p));
        }
        s["storyPages"] = std::move(pages);
        s["storyTitleVO"] = ref(story.storyTitleVO);
        stories.push_back(std::move(s));
    }
    Json root;
    root["stories"] = std::move(stories);
    return root;
}

Json ContentWriter::ToJson(const FoodInfoSoundData& data) {
    Json groups = Json::array();
    for (const FoodGroupWiseSoundData& g : data.foodGroupData) {
        Json j;
        j["intro"] = ref(g.intro);
        j["extra"] = ref(g.extra);
        groups.push_back(std::move(j));
    }
    Json root;
    root["oneshot"] = ref(data.oneshot);
    root["foodGroupData"] = std::move(groups);
    return root;
}

Json ContentWriter::ToJson(const StorySoundData& d) {
    Json sounds = Json::array();
    for (const StorySound& s : d.sounds) {
        Json j;
        j["storyPageClip"] = refs(s.storyPageClip);
        sounds.push_back(std::move(j));
    }
    Json root;
    root["sounds"] = std::move(sounds);
    root["goobleSessionClip"] = ref(d.goobleSessionClip);
    root["myPlateLeraningClip1"] = ref(d.myPlateLeraningClip1);
    root["myPlateLeraningClip2"] = ref(d.myPlateLeraningClip2);
    root["hippoEatingSound"] = ref(d.hippoEatingSound);
    root["water"] = ref(d.water);
    root["buttonClick"] = ref(d.buttonClick);
    root["storyBg"] = ref(d.storyBg);
    root["musicBg"] = ref(d.musicBg);
    root["BeepStorySelection"] = ref(d.BeepStorySelection);
    return root;
}

Json ContentWriter::ToJson(const StoryMarbleSchedule& schedule) {
    Json pages = Json::array();
    for (const MarbleSchedlue& page : schedule.storyMarblesSchedule) {
        Json marbles = Json::array();
        for (const MarbleInfo& m : page.marbles) marbles.push_back(marbleInfo(m));
        Json p;
        p["marbles"] = std::move(marbles);
        pages.push_back(std::move(p));
    }
    Json types = Json::array();
    for (MarbleType t : schedule.marbleTypes) types.push_back(std::string(ToString(t)));
    Json root;
    root["storyMarblesSchedule"] = std::move(pages);
    root["strs"] = schedule.strs;
    root["marbleTypes"] = std::move(types);
    return root;
}

std::vector<std::string> ContentWriter::Write(const ContentSet& set, const std::filesystem::path& contentRoot) {
    std::vector<std::string> changed;
    auto write = [&](std::string_view path, const Json& json) {
        if (JsonLayout::WriteIfChanged((contentRoot / path).string(), JsonLayout::Dump(json)))
            changed.emplace_back(path);
    };
    write(ContentLoader::kStorySoundObjectFile, ToJson(set.soundObject, set));
    write(ContentLoader::kStoryDataObjectFile, ToJson(set.storyData));
    write(ContentLoader::kFoodInfoSoundDataFile, ToJson(set.foodInfoData));
    write(ContentLoader::kStorySoundDataFile, ToJson(set.soundData));
    for (const ScheduleAsset& s : set.schedules) write(s.path, ToJson(*s.asset));
    return changed;
}

}  // namespace Nomvale
