/*
 * Matches scheduled marble names against named assets and works directly on the pages of the
 * StorySoundObject it points at. AssingData runs three searches per marble and fills a page's
 * parallel lists, SetMarbleData then hands each page its schedule entry, and CheckMarbles and
 * GetallMarbleAssets read the pages' marbleAssets. CorrectData goes the other way and writes the
 * author's corrections into the schedules. Searches also append to the found lists, which are not
 * cleared here, so repeated runs add to them.
 */
#include "audio/authoring/FindVocals.h"

#include <algorithm>
#include <regex>

#include "platform/core/Log.h"
#include "story/content/StoryMarbleSchedule.h"
#include "story/content/StringUtils.h"

namespace Nomvale {

using platform::Log;

namespace {

std::string num(std::size_t v) { return std::to_string(v); }
std::string num(int v) { return std::to_string(v); }

}  // namespace

void FindVocals::Start() {
    // Corrections go first so that AssingData searches with the corrected names, and because
    // CheckMarbles empties incorrectDatas.
    if (toCorrectdata) CorrectData();
    if (toAssignData) {
        AssingData();
        SetMarbleData();
    }
    if (toCheckdata) {
        CheckMarbles();
        GetallMarbleAssets();
    }
}

// Without a "_", find gives npos and the whole name is kept. A name that starts with "_" gives an
// empty key, which the searches skip.
std::string FindVocals::CandidateKey(std::string_view assetName) {
    const std::string_view head = assetName.substr(0, assetName.find('_'));
    return Utils::ToLower(Utils::RemoveChars(head, " -"));
}

// Compares position by position up to the shorter length, so the score cannot exceed either
// length: "bacon" and "bagel" share b and a and score 2.
int FindVocals::CountCommonCharacters(std::string_view s1, std::string_view s2) {
    Log::Info("Compared String" + s);
    const std::string a = Utils::ToLower(s1), b = Utils::ToLower(s2);
    if (a.empty() || b.empty()) return 0;
    int common = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] == b[i]) ++common;
    return common;
}

// The key must arrive lower-cased, because its letters are compared directly with lower-cased
// candidate keys. Null candidates are allowed and skipped.
template <class Asset>
const Asset* FindVocals::Search(const std::vector<const Asset*>& candidates, const std::string& key) {
    const Asset* best = nullptr;
    int bestScore = 1;  // only scores above 1 count
    for (const Asset* candidate : candidates) {
        if (!candidate) continue;
        const std::string candidateKey = CandidateKey(candidate->name);
        if (candidateKey.empty() || key.empty() || candidateKey[0] != key[0]) continue;
        const int score = CountCommonCharacters(candidateKey, key);
        // On equal scores the earlier candidate stays, except that an exact key replaces one that
        // merely begins with the key: for "milk", "milkshake" and "milk" both score 4 and "milk"
        // wins. The exact test also lets a one-letter key match, since its score of 1 is not above
        // the starting value.
        if (score > bestScore || (candidateKey == key && (!best || CandidateKey(best->name) != key))) {
            best = candidate;
            bestScore = score;
        }
    }
    // A score of key.size() means the whole key was matched in place: "milk" against "milkshake"
    // scores 4 of 4 and is accepted, "banana" against "bagel" scores 2 of 6 and is not.
    return best && bestScore >= static_cast<int>(key.size()) ? best : nullptr;
}

// Scores like Search, but over one story's clip pool; page only serves the logging.
const platform::AudioClip* FindVocals::FindVocal(std::string_view name, int ind, int page) {
    const std::string n(name);
    Log::Info((n.empty() ? "S1234 : " : "S123 : ") + n + " i " + num(ind) + " p" + num(page));
    if (!storySoundData || ind < 0 || ind >= static_cast<int>(storySoundData->storyWiseData.size())) {
        Log::Error("FindVocal: no story " + num(ind) + " to search");
        foundedClips.push_back(nullptr);
        return nullptr;
    }
    const std::string key = Utils::ToLower(name);
    const platform::AudioClip* best = nullptr;
    int bestScore = 1;
    for (const platform::AudioClip* clip : storySoundData->storyWiseData[static_cast<std::size_t>(ind)].clips) {
        if (!clip) continue;
        const std::string candidateKey = CandidateKey(clip->name);
        if (n == "peanut") Log::Info("S1234 : " + candidateKey + " i " + num(ind) + " p" + num(page));
        if (candidateKey.empty() || key.empty() || candidateKey[0] != key[0]) continue;
        if (ind == 1 && page == 0) Log::Info("S : " + clip->name);
        const int score = CountCommonCharacters(candidateKey, key);
        Log::Info("Finding " + n + " With " + candidateKey + " Match : " + num(score));
        if (score > bestScore) {
            best = clip;
            bestScore = score;
        }
        if (candidateKey == key) {
            best = clip;  // an exact key beats an earlier candidate of equal score
            bestScore = score;
            Log::Info("Found " + n + " With " + candidateKey + " Match : " + num(score) + " S: " + num(ind) +
                      " P : " + num(page));
            // No later clip can score higher than an exact key, so the scan can end.
            break;
        }
    }
    if (best && bestScore >= static_cast<int>(key.size())) {
        foundedClips.push_back(best);
        return best;
    }
    foundedClips.push_back(nullptr);
    Log::Info("Vocal Not Found Stroy : " + num(ind) + " Page : " + num(page));
    return nullptr;
}

const platform::Sprite* FindVocals::FindSprite(std::string_view name) {
    const platform::Sprite* found = Search(sprites, Utils::ToLower(name));
    foundedSprites.push_back(found);
    return found;
}

const platform::Sprite* FindVocals::FindFoodSprite(std::string_view name) {
    const platform::Sprite* found = Search(foodsprites, Utils::RemoveChars(Utils::ToLower(name), "- "));
    foundedSprites.push_back(found);
    return found;
}

// Refills the three lists of each page that has a schedule entry, in schedule order. A failed
// search leaves a null in its slot, so index n means the same marble in all three. foundedSprites
// receives two entries per marble, the food icon before the marble picture.
void FindVocals::AssingData() {
    if (!storySoundData) return;
    for (std::size_t si = 0; si < storySoundData->storyWiseData.size(); ++si) {
        StoryWiseSoundData& story = storySoundData->storyWiseData[si];
        for (std::size_t pi = 0; pi < story.GameSounds.size(); ++pi) {
            if (!story.marbleSchedule || pi >= story.marbleSchedule->storyMarblesSchedule.size()) {
                Log::Error("AssingData: story " + num(si) + " has no schedule for page " + num(pi) +
                           "; page left as it was");
                continue;
            }
            GameSoundData& page = story.GameSounds[pi];
            page.marblesSound.clear();
            page.foodSprites.clear();
            page.marbleSprites.clear();
            const std::vector<MarbleInfo>& marbles = story.marbleSchedule->storyMarblesSchedule[pi].marbles;
            for (std::size_t n = 0; n < marbles.size(); ++n) {
                const std::string& nm = marbles[n].name;
                page.marblesSound.push_back(FindVocal(nm, static_cast<int>(si), static_cast<int>(pi)));
                page.foodSprites.push_back(FindFoodSprite(nm));
                const platform::Sprite* marble = FindSprite(nm);
                page.marbleSprites.push_back(marble);
                // Only a missing marble picture is recorded here; CheckMarbles reports missing
                // clips and food icons from marbleAssets.
                if (!marble) {
                    Log::Info(nm + " Not Found In Vocals S : " + num(si) + " P : " + num(pi));
                    incorrectDatas.push_back(
                        {"", nm, "", static_cast<int>(si), static_cast<int>(pi), static_cast<int>(n)});
                }
                ListToFind.push_back(nm);
            }
        }
    }
}

// Page pi takes schedule entry pi, or entry 0 on every page when firstScheduleOnly is set, so one
// entry then serves a whole story.
void FindVocals::SetPagesData(bool firstScheduleOnly) {
    if (!storySoundData) return;
    for (std::size_t si = 0; si < storySoundData->storyWiseData.size(); ++si) {
        StoryWiseSoundData& story = storySoundData->storyWiseData[si];
        for (std::size_t pi = 0; pi < story.GameSounds.size(); ++pi) {
            const std::size_t entry = firstScheduleOnly ? 0 : pi;
            if (!story.marbleSchedule || entry >= story.marbleSchedule->storyMarblesSchedule.size()) {
                Log::Error("SetData: story " + num(si) + " has no schedule entry " + num(entry) + "; page " + num(pi) +
                           " left as it was");
                continue;
            }
            story.GameSounds[pi].SetData({}, story.marbleSchedule->storyMarblesSchedule[entry]);
        }
    }
}

void FindVocals::SetMarbleData() {
    Log::Info("Set data : ");
    SetPagesData(false);
}

void FindVocals::AllMarblesData() { SetPagesData(true); }

std::string FindVocals::ReplaceScheduleName(std::string_view text, std::string_view from, std::string_view to) {
    // An empty name would leave a pattern that matches the gaps before counts, so the text is
    // returned unchanged.
    if (from.empty()) return std::string(text);
    // Blanks are allowed between the characters and regex signs are escaped. The start, digit or
    // "marble" required in front keeps "nut" from matching inside "peanut x1", and the lookahead
    // leaves the count in place: replacing IceCream by Gelato turns "milk x1 Ice Cream x2" into
    // "milk x1 Gelato x2". Letter case must agree.
    std::string spaced;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (i) spaced += "\\s*";
        const char c = from[i];
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) spaced += '\\';
        spaced += c;
    }
    // An entry's name starts the text, or follows the previous entry's count or the phrase.
    const std::regex entry("(^|\\d|marble)(\\s*)" + spaced + "(?=\\s*[xX])");
    // $1$2 puts back the digit or phrase and the blanks that the match consumed. A "$" in the new
    // name is doubled so that regex_replace writes it literally.
    std::string replacement = "$1$2";
    for (char c : to) replacement += (c == '$' ? std::string("$$") : std::string(1, c));
    return std::regex_replace(std::string(text), entry, replacement);
}

// Applies each correction to both forms of the page, the text in strs and the parsed marble. The
// entries stay in incorrectDatas, and the pages' own lists and marbleAssets do not change until
// the assigning steps run.
void FindVocals::CorrectData() {
    if (!storySoundData) return;
    for (const IncorrectData& d : incorrectDatas) {
        if (d.correctString.empty()) continue;
        const bool inRange = d.s >= 0 && d.s < static_cast<int>(storySoundData->storyWiseData.size());
        StoryMarbleSchedule* schedule =
            inRange ? storySoundData->storyWiseData[static_cast<std::size_t>(d.s)].marbleSchedule : nullptr;
        // Both vectors are indexed with d.p below, so both lengths are tested.
        if (!schedule || d.p < 0 || d.p >= static_cast<int>(schedule->strs.size()) ||
            d.p >= static_cast<int>(schedule->storyMarblesSchedule.size())) {
            Log::Error("CorrectData: no schedule page " + num(d.p) + " in story " + num(d.s) + " for " +
                       d.inCorrectString);
            continue;
        }
        std::string& text = schedule->strs[static_cast<std::size_t>(d.p)];
        text = ReplaceScheduleName(text, d.inCorrectString, d.correctString);
        std::vector<MarbleInfo>& marbles = schedule->storyMarblesSchedule[static_cast<std::size_t>(d.p)].marbles;
        if (d.n >= 0 && d.n < static_cast<int>(marbles.size()))
            marbles[static_cast<std::size_t>(d.n)].name = d.correctString;
        else
            Log::Error("CorrectData: story " + num(d.s) + " page " + num(d.p) + " has no marble " + num(d.n));
    }
}

// Rebuilds incorrectDatas from marbleAssets, so the pages must have been set beforehand. One
// marble can add up to three entries, since MarbleIcon and Smoothie exclude each other.
void FindVocals::CheckMarbles() {
    incorrectDatas.clear();
    if (!storySoundData) return;
    for (std::size_t si = 0; si < storySoundData->storyWiseData.size(); ++si) {
        const StoryWiseSoundData& story = storySoundData->storyWiseData[si];
        for (std::size_t pi = 0; pi < story.GameSounds.size(); ++pi) {
            Log::Info("Searching in story + " + num(si) + " page " + num(pi));
            const std::vector<MarbleAsset>& assets = story.GameSounds[pi].marbleAssets;
            const int s = static_cast<int>(si), p = static_cast<int>(pi);
            if (assets.size() != 18) {
                Log::Warning("CheckMarbles: story " + num(si) + " page " + num(pi) + " has " + num(assets.size()) +
                             " marbles, expected 18");
                incorrectDatas.push_back({"Count", "", "", s, p, static_cast<int>(assets.size())});
            }
            // With 20 marbles the "Count" entry carries n = 20 and the first 18 are checked; with
            // 15, all 15 are.
            for (std::size_t n = 0; n < std::min<std::size_t>(assets.size(), 18); ++n) {
                const MarbleAsset& m = assets[n];
                const int i = static_cast<int>(n);
                if (!m.foodIcon) incorrectDatas.push_back({"FoodIcon", m.marbleInfo.name, "", s, p, i});
                if (!m.sprite) incorrectDatas.push_back({"MarbleIcon", m.marbleInfo.name, "", s, p, i});
                if (!m.clip) incorrectDatas.push_back({"Sound", m.marbleInfo.name, "", s, p, i});
                if (m.sprite && m.sprite->name == marbleToFind)
                    incorrectDatas.push_back({"Smoothie", m.marbleInfo.name, "", s, p, i});
            }
        }
    }
}

// Keeps the first marble met for each name, in story, page and marble order. "Ice-Cream" and
// "icecream" share a key, but unlike in CandidateKey nothing is cut off at "_". dict and
// marbleAssets hold copies, so editing them leaves the pages alone.
void FindVocals::GetallMarbleAssets() {
    dict.clear();
    if (storySoundData)
        for (const StoryWiseSoundData& story : storySoundData->storyWiseData)
            for (const GameSoundData& page : story.GameSounds)
                for (const MarbleAsset& m : page.marbleAssets) {
                    const std::string key = Utils::RemoveChars(Utils::ToLower(m.marbleInfo.name), " _-");
                    const bool known =
                        std::any_of(dict.begin(), dict.end(), [&](const auto& e) { return e.first == key; });
                    if (!known) dict.emplace_back(key, m);
                }
    marbleAssets.clear();
    for (const auto& [key, asset] : dict) marbleAssets.push_back(asset);
}

void FindVocals::GString() {
    strMod = StoryMarbleSchedule::CleanScheduleText(strMod);
    Log::Info(strMod);
}

// Searches with the first word of a picture's name, so "Milk Carton" is looked up as "Milk". A
// matched picture is set to null rather than erased, which keeps sprites and myClips
// index-aligned; FindSprite skips such slots afterwards, so sprites must be filled again before it
// can find them.
void FindVocals::AssignAllMarbles() {
    myClips.resize(sprites.size(), nullptr);
    const int stories = storySoundData ? static_cast<int>(storySoundData->storyWiseData.size()) : 0;
    for (int k = 0; k < stories; ++k) {
        for (std::size_t i = sprites.size(); i-- > 0;) {
            if (!sprites[i] || myClips[i]) continue;
            const std::string firstWord = Utils::Split(sprites[i]->name, ' ').front();
            if (const platform::AudioClip* clip = FindVocal(firstWord, 0, k)) {
                sprites[i] = nullptr;
                myClips[i] = clip;
            }
        }
    }
    for (const platform::Sprite* sprite : sprites)
        if (sprite) Log::Info("My Vocal Not found :" + sprite->name);
}

}  // namespace Nomvale
