#pragma once
// The index conventions shared by every reader of the content records, and the counts the
// readers rely on. ContentLoader refuses content that breaks them, so play code may index
// by these values without checks.
//
//   story index      0..kStoryCount-1      StorySoundObject.storyWiseData, StoryDataObject.stories
//   page index       0..kPageCount-1       StoryData.storyPages; page 4 is the closing page
//   game page index  0..kGamePageCount-1   StoryWiseSoundData.GameSounds (page g's mini-games)

namespace Nomvale {

inline constexpr int kStoryCount = 4;
inline constexpr int kPageCount = 5;
inline constexpr int kClosingPage = 4;
inline constexpr int kGamePageCount = 4;
inline constexpr int kMarblesPerPage = 18;
inline constexpr int kCountDownClips = 5;
inline constexpr int kMinEncourageClips = 3;
inline constexpr int kFoodGroupCount = 6;

}  // namespace Nomvale
