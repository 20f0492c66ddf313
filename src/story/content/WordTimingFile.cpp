#include "story/content/WordTimingFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/serialize/JsonLayout.h"
#include "story/content/StringUtils.h"

namespace Nomvale {

std::optional<std::vector<float>> WordTimingFile::Parse(std::string_view json, std::string* error) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        if (error) *error = "top level is not an array";
        return std::nullopt;
    }
    std::vector<float> times;
    for (const nlohmann::json& speech : doc) {
        if (!speech.is_object()) continue;
        const auto words = speech.find("words");
        if (words == speech.end() || !words->is_array()) continue;
        for (const nlohmann::json& word : *words) {
            float t = 0;
            if (word.is_object())
                if (const auto start = word.find("data_start"); start != word.end() && start->is_number())
                    t = start->get<float>();
            times.push_back(t);
        }
    }
    return times;
}

std::string WordTimingFile::Format(std::span<const float> stopTimes, std::span<const std::string> words,
                                   std::span<const std::optional<Span>> spoken) {
    const auto ms = [](float t) { return std::round(static_cast<double>(t) * 1000.0) / 1000.0; };
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < stopTimes.size(); ++i) {
        nlohmann::ordered_json w;
        w["data_start"] = ms(stopTimes[i]);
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

std::vector<std::string> WordTimingFile::SplitWords(std::string_view pageText) { return Utils::Split(pageText, ' '); }

}  // namespace Nomvale
