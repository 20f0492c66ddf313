#pragma once
// Authoring tool that fills the game pages of a StorySoundObject from the stories' marble
// schedules: it matches each scheduled marble name to a voice clip (from the story's clip
// pool), a marble picture (sprites) and a food icon (foodsprites) by a forgiving name
// comparison, builds every page's marbleAssets, reports what is missing as IncorrectData
// and applies the author's corrections. Run by nomvale-author, never by the game.
//
// Name comparison: a candidate's key is its asset name up to the first "_", without spaces
// and hyphens, lower-cased; the searched key is the lower-cased name (FindFoodSprite also
// drops spaces and hyphens). Only candidates whose key starts with the searched key's
// first letter are scored (CountCommonCharacters); the first candidate with the highest
// score above 1 is the best (a candidate whose key equals the searched key beats any
// other), and it is accepted only when the candidate key begins with the searched key (so
// "apple" accepts "apples_2", "apples" does not accept "apple").
//
// Lifecycle: fill the fields (storySoundData must outlive the tool), then Start() runs
// CorrectData, AssingData + SetMarbleData and CheckMarbles + GetallMarbleAssets as the
// three flags ask, or call the operations one by one.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/authoring/IncorrectData.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "story/content/MarbleAsset.h"
#include "story/content/StorySoundObject.h"

namespace Nomvale {

class FindVocals {
public:
    std::vector<const platform::Sprite*> sprites;      // candidate marble pictures
    std::vector<const platform::Sprite*> foodsprites;  // candidate food icons
    std::vector<const platform::Sprite*> foundedSprites;
    std::vector<const platform::AudioClip*> foundedClips;
    std::vector<std::string> ListToFind;
    StorySoundObject* storySoundData = nullptr;
    std::vector<IncorrectData> incorrectDatas;
    std::vector<MarbleAsset> marbleAssets;                  // GetallMarbleAssets: distinct marbles
    std::vector<std::pair<std::string, MarbleAsset>> dict;  // GetallMarbleAssets, in insertion order
    std::string s =
        "Hard boiled eggs Oatmeal Apples Potatoes Milk Donut Bacon Toast Raisin Granola Cauliflower Ice "
        "Cream Cupcake Sunny Side Up Eggs Cereal Orange Juice Spinach Yogurt Popsicle";
    std::string strMod;
    std::string marbleToFind;
    bool toCorrectdata = false;
    bool toAssignData = false;
    bool toCheckdata = false;
    std::vector<const platform::AudioClip*> myClips;  // AssignAllMarbles, index-aligned with sprites

    void Start();

    // The clip of story `ind`'s pool that matches `s`, or nullptr. Appends the result to
    // foundedClips either way (nullptr when nothing was accepted), so searches stay
    // index-aligned; a partial match is never returned.
    const platform::AudioClip* FindVocal(std::string_view s, int ind, int page);
    // The picture of sprites / foodsprites that matches `s`, or nullptr; appended to
    // foundedSprites either way.
    const platform::Sprite* FindSprite(std::string_view s);
    const platform::Sprite* FindFoodSprite(std::string_view s);
    // Number of positions where the lower-cased strings hold the same character.
    int CountCommonCharacters(std::string_view s1, std::string_view s2);

    void CorrectData();
    void AssingData();
    void SetMarbleData();
    void AllMarblesData();
    void CheckMarbles();
    void GetallMarbleAssets();
    void GString();
    void AssignAllMarbles();

    // The comparison key of an asset name ("Milk_Dairy" -> "milk", "ice-cream" -> "icecream").
    static std::string CandidateKey(std::string_view assetName);
    // `text` with every entry of the schedule text named `from` renamed to `to`; an entry's
    // name may be written with spaces ("Ice Cream" is the entry IceCream). Other names that
    // merely contain `from` are left alone.
    static std::string ReplaceScheduleName(std::string_view text, std::string_view from, std::string_view to);

private:
    template <class Asset>
    const Asset* Search(const std::vector<const Asset*>& candidates, const std::string& key);
    void SetPagesData(bool firstScheduleOnly);
};

}  // namespace Nomvale
