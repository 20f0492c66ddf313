// The fields of every content record, declared once: ContentLoader reads the files under
// content/records/ by these declarations and ContentWriter writes them back by the same,
// in this order. Fields are required for play unless declared optional; the counts and the
// marble layout play relies on are checked here too, as each record is read.

#include "platform/serialize/FieldVisitor.h"
#include "story/content/ContentConventions.h"
#include "story/content/ContentSet.h"
#include "story/content/WordTimingFile.h"

namespace Nomvale {
namespace {

using platform::FieldCheck;
using platform::FieldVisitor;

// The checks of complete content (play), or none while authoring or writing.
FieldCheck* playChecks(FieldVisitor& v) {
    // One null test covers both a visitor without checks and a check that is not strict, so the
    // helpers below need no further mode test.
    FieldCheck* c = v.checks();
    return c && c->strict() ? c : nullptr;
}

// Call it after the field has been visited: while reading, the visit is what fills the list, and
// an earlier call would count the old contents.
template <class List>
void expectCount(FieldVisitor& v, std::string_view field, const List& list, std::size_t expected) {
    if (FieldCheck* c = playChecks(v); c && list.size() != expected)
        c->problem(field, std::to_string(list.size()) + " entries, expected " + std::to_string(expected));
}

template <class List>
void expectAtLeast(FieldVisitor& v, std::string_view field, const List& list, std::size_t minimum) {
    if (FieldCheck* c = playChecks(v); c && list.size() < minimum)
        c->problem(field, std::to_string(list.size()) + " entries, expected at least " + std::to_string(minimum));
}

// A word-timing file must be in its format, for play and authoring alike.
void checkTimings(FieldVisitor& v, std::string_view field, const platform::TextAsset* timings) {
    // Uses the visitor's checks directly rather than playChecks, which is why it also runs for
    // authoring. A null asset is skipped, so an absent optional file adds no problem here.
    FieldCheck* c = v.checks();
    std::string error;
    if (c && timings && !WordTimingFile::Parse(timings->text, &error)) c->problem(field, timings->path + ": " + error);
}

// Six groups of three marbles of one colour each, every colour in one group.
void checkLayout(FieldCheck& c, const std::vector<MarbleAsset>& marbles) {
    // Needs all 18 entries, as it indexes up to 3 * 5 + 2 = 17 without a bounds check. The first
    // marble of each group sets the group's colour: with Red, Blue, Red at entries 3..5, entry 4
    // is reported. Six groups with no colour repeated use all six colours; their order is not
    // checked.
    std::vector<MarbleType> seen;
    for (std::size_t g = 0; g < kMarbleTypeCount; ++g) {
        const MarbleType type = marbles[3 * g].marbleInfo.type;
        for (std::size_t k = 1; k < 3; ++k)
            if (marbles[3 * g + k].marbleInfo.type != type)
                c.problem("marbleAssets[" + std::to_string(3 * g + k) + "]",
                          "colour " + std::string(ToString(marbles[3 * g + k].marbleInfo.type)) + " in the group of " +
                              std::string(ToString(type)) + " (entries " + std::to_string(3 * g) + ".." +
                              std::to_string(3 * g + 2) + ")");
        for (MarbleType s : seen)
            if (s == type)
                c.problem("marbleAssets[" + std::to_string(3 * g) + "]",
                          "a second group of " + std::string(ToString(type)));
        seen.push_back(type);
    }
}

}  // namespace

// records/StorySoundObject.json
void StorySoundObject::visitFields(FieldVisitor& v) {
    v("storyWiseData", storyWiseData);
    expectCount(v, "storyWiseData", storyWiseData, kStoryCount);
}

// GameSounds has one entry fewer than a story has pages, since the closing page, index 4, has no
// mini-games.
void StoryWiseSoundData::visitFields(FieldVisitor& v) {
    v("GameSounds", GameSounds);
    expectCount(v, "GameSounds", GameSounds, kGamePageCount);
    v("encourageMyPlate", encourageMyPlate);
    expectAtLeast(v, "encourageMyPlate", encourageMyPlate, kMinEncourageClips);
    // A link to a schedule file, which ContentLoader follows and reads once per path. Being
    // optional, it may be null in play as well.
    v.optional("marbleSchedule", marbleSchedule);
    v("gobbleCommonSoundData", gobbleCommonSoundData);
    v("balancedMealSoundData", balancedMealSoundData);
    v.optional("clips", clips);
    v("thankYouPage", thankYouPage);
}

void GameSoundData::visitFields(FieldVisitor& v) {
    v("storyVocal", storyVocal);
    v("gobbleSessionClip", gobbleSessionClip);
    v("marbleSessionClip", marbleSessionClip);
    expectAtLeast(v, "marbleSessionClip", marbleSessionClip, 1);
    // These three lists are the inputs of SetData and may be missing in play, which reads the
    // finished marbleAssets instead.
    v.optional("marbleSprites", marbleSprites);
    v.optional("foodSprites", foodSprites);
    v.optional("marblesSound", marblesSound);
    FieldCheck* play = playChecks(v);
    // The problem count is taken before marbleAssets is read and compared after the count check.
    // If it is unchanged, the list has exactly 18 entries that read without fault, which is what
    // checkLayout needs to index it. Keep these steps in this order.
    const std::size_t before = play ? play->problemCount() : 0;
    v("marbleAssets", marbleAssets);
    expectCount(v, "marbleAssets", marbleAssets, kMarblesPerPage);
    if (play && play->problemCount() == before) checkLayout(*play, marbleAssets);
}

void MarbleAsset::visitFields(FieldVisitor& v) {
    v("clip", clip);
    v("sprite", sprite);
    v("foodIcon", foodIcon);
    v("marbleInfo", marbleInfo);
}

void MarbleInfo::visitFields(FieldVisitor& v) {
    // Stored as the colour's name, such as "Green", through the EnumNames entries in MarbleType.h.
    v("type", type);
    v("name", name);
}

void GobbleSessionSoundData::visitFields(FieldVisitor& v) {
    v("keepTaping", keepTaping);
    v("tapAway", tapAway);
    v("countDownTimer", countDownTimer);
    // The number n plays entry 5 - n, so 5 uses entry 0 and 1 uses entry 4; a shorter list would
    // be indexed past its end.
    expectCount(v, "countDownTimer", countDownTimer, kCountDownClips);
    v("nextArrowClip", nextArrowClip);
}

// The quoted names are the keys in the content files, odd spellings included. Changing one here
// without changing the files makes the old key an unknown field and the new one missing.
void BalancedMealSoundData::visitFields(FieldVisitor& v) {
    v("introVo", introVo);
    expectAtLeast(v, "introVo", introVo, 1);
    v("incorretVo", incorretVo);
    v("corretVo", corretVo);
    v("grain", grain);
    v("fruit", fruit);
    v("vegetable", vegetable);
    v("protien", protien);
    v("dairy", dairy);
}

// records/StoryDataObject.json
void StoryDataObject::visitFields(FieldVisitor& v) {
    v("stories", stories);
    expectCount(v, "stories", stories, kStoryCount);
}

void StoryData::visitFields(FieldVisitor& v) {
    v("storyTitle", storyTitle);
    v.optional("hippoName", hippoName);
    v("storyBG", storyBG);
    v("storyPages", storyPages);
    // Counts the closing page too, so valid page indexes are 0..4.
    expectCount(v, "storyPages", storyPages, kPageCount);
    v("storyTitleVO", storyTitleVO);
}

void StoryPageObject::visitFields(FieldVisitor& v) {
    v("storyText", storyText);
    v("textAsset", textAsset);
    checkTimings(v, "textAsset", textAsset);
    // The text is optional, but if it is given it has to parse like the required one.
    v.optional("textAssetFr", textAssetFr);
    checkTimings(v, "textAssetFr", textAssetFr);
}

// records/FoodInfoSoundData.json
void MarbleCatalogue::visitFields(FieldVisitor& v) { v("marbleAssets", marbleAssets); }

void FoodInfoSoundData::visitFields(FieldVisitor& v) {
    v("oneshot", oneshot);
    v("foodGroupData", foodGroupData);
    // Indexed by MarbleCategory, whose highest value is Dairy = 5, so six entries cover every
    // group.
    expectCount(v, "foodGroupData", foodGroupData, kFoodGroupCount);
}

void FoodGroupWiseSoundData::visitFields(FieldVisitor& v) {
    v("intro", intro);
    v("extra", extra);
}

// records/StorySoundData.json
void StorySoundData::visitFields(FieldVisitor& v) {
    // A clip declared optional here can be null in play without any problem being reported, so
    // code that uses one has to allow for that; the others are required.
    v.optional("sounds", sounds);
    v.optional("goobleSessionClip", goobleSessionClip);
    v.optional("myPlateLeraningClip1", myPlateLeraningClip1);
    v.optional("myPlateLeraningClip2", myPlateLeraningClip2);
    v("hippoEatingSound", hippoEatingSound);
    v("water", water);
    v("buttonClick", buttonClick);
    v("storyBg", storyBg);
    v("musicBg", musicBg);
    v("BeepStorySelection", BeepStorySelection);
    v.optional("refused", refused);
    v.optional("giggle", giggle);
    v.optional("chime", chime);
    v.optional("celebration", celebration);
}

void StorySound::visitFields(FieldVisitor& v) { v.optional("storyPageClip", storyPageClip); }

// records/schedules/*.json
void StoryMarbleSchedule::visitFields(FieldVisitor& v) {
    // With every field optional, a schedule file holding an empty object loads without a problem.
    v.optional("storyMarblesSchedule", storyMarblesSchedule);
    v.optional("strs", strs);
    v.optional("marbleTypes", marbleTypes);
}

// The number of marbles is not checked here. GameSoundData::SetData compares it with the number of
// voice clips and refuses a schedule that is shorter.
void MarbleSchedlue::visitFields(FieldVisitor& v) { v.optional("marbles", marbles); }

}  // namespace Nomvale
