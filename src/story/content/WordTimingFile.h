#pragma once
// The word-timing file of a page's narration (content/audio/timing/<id>.json): a JSON
// array of objects, each with a "words" array of objects holding "data_start", seconds.
// All data_start values of all elements, in file order, are the page's stop times, one per
// word of the page text (split on the space character): word i stays highlighted until
// stop time i, when the highlight moves on to word i + 1. Other members are ignored; an
// absent "words" gives no words, an absent "data_start" gives 0. The narration tool also
// writes, for people and tests, each word ("word") and when it is heard ("spokenStart",
// "spokenEnd", seconds); the game does not read them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DataReader;
}

namespace Nomvale {

class WordTimingFile {
public:
    // The flat list of stop times, or nullopt (and the reason in `error`) when the text is
    // not JSON or its top level is not an array.
    static std::optional<std::vector<float>> Parse(std::string_view json, std::string* error = nullptr);
    // The same, reporting the reason through `reader`.
    static std::optional<std::vector<float>> Parse(std::string_view json, platform::DataReader& reader);

    // When a word is heard, seconds from the clip's start.
    struct Span {
        float start, end;
    };

    // One element holding every word, one word per line: {"data_start": t, "word": w,
    // "spokenStart": a, "spokenEnd": b} (the last two only for the words given a span).
    // Times are rounded to milliseconds.
    static std::string Format(std::span<const float> stopTimes, std::span<const std::string> words,
                              std::span<const std::optional<Span>> spoken = {});

    // The page text's words as the read-along splits them: at every space, empty pieces kept.
    static std::vector<std::string> SplitWords(std::string_view pageText);
};

}  // namespace Nomvale
