/*
 * Converts between word-timing JSON and a flat list of stop times. The Parse that fills an error
 * string wraps the one that works through a reader and passes on its first problem. Format writes
 * a single speech in the shape Parse reads, and SplitWords gives the words whose positions the
 * times follow.
 */
#include "story/content/WordTimingFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/serialize/DataReader.h"
#include "platform/serialize/JsonLayout.h"
#include "story/content/StringUtils.h"

namespace Nomvale {

std::optional<std::vector<float>> WordTimingFile::Parse(std::string_view json, std::string* error) {
    std::vector<platform::FileProblem> problems;
    platform::DataReader reader({}, problems);
    std::optional<std::vector<float>> times = Parse(json, reader);
    // Taking the front relies on a problem having been reported for every nullopt, so a new
    // failure path in the other Parse must report one too.
    if (!times && error) *error = problems.front().toString();
    return times;
}

std::optional<std::vector<float>> WordTimingFile::Parse(std::string_view json, platform::DataReader& reader) {
    const std::optional<nlohmann::json> doc = reader.parseJson(json);
    if (!doc) return std::nullopt;
    if (!doc->is_array()) {
        reader.problem("", "expected a list of speeches");
        return std::nullopt;
    }
    std::vector<float> times;
    for (const nlohmann::json& speech : *doc) {
        const nlohmann::json* words = platform::DataReader::member(speech, "words");
        if (!words || !words->is_array()) continue;
        for (const nlohmann::json& word : *words) {
            const nlohmann::json* start = platform::DataReader::member(word, "data_start");
            // A missing or non-numeric time still adds an entry of 0, because a time's position is
            // its word's index and a gap would shift all later words.
            const float t = start && start->is_number() ? start->get<float>() : 0.0f;
            // A number beyond a float's range is no time the narration can reach.
            if (!std::isfinite(t)) {
                // start is not null here: the fallback 0 is finite, so only a number such as 1e39
                // can get this far.
                reader.problem("data_start", "a stop time out of range: " + start->dump());
                return std::nullopt;
            }
            times.push_back(t);
        }
    }
    return times;
}

std::string WordTimingFile::Format(std::span<const float> stopTimes, std::span<const std::string> words,
                                   std::span<const std::optional<Span>> spoken) {
    // Rounding in double lets 0.1f be written as 0.1 instead of its widened value, about
    // 0.1000000015.
    const auto ms = [](float t) { return std::round(static_cast<double>(t) * 1000.0) / 1000.0; };
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < stopTimes.size(); ++i) {
        nlohmann::ordered_json w;
        w["data_start"] = ms(stopTimes[i]);
        // stopTimes alone sets the number of entries; surplus words are left out, and a time
        // without a word is written without one.
        if (i < words.size()) w["word"] = words[i];
        if (i < spoken.size() && spoken[i]) {
            w["spokenStart"] = ms(spoken[i]->start);
            w["spokenEnd"] = ms(spoken[i]->end);
        }
        list.push_back(std::move(w));
    }
    nlohmann::ordered_json speech;
    speech["words"] = std::move(list);
    return JsonLayout::Dump(nlohmann::ordered_json::array({speech}));
}

// An empty text still gives one word, the empty string.
std::vector<std::string> WordTimingFile::SplitWords(std::string_view pageText) { return Utils::Split(pageText, ' '); }

}  // namespace Nomvale
