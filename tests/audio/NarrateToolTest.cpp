// nomvale-author narrate, run as the content build runs it: the timing file has one stop
// time per word of the text however the text writes numbers and punctuation, each word's
// stop time is when the next one begins to be heard (so a pause stays with the word before
// it), the recorded spans are where the clip is loud, and the clip is sound, not silence,
// within full scale.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include "story/content/WordTimingFile.h"

namespace NomvaleTest {
namespace {

namespace fs = std::filesystem;

TEST(NarrateTool, OneStopTimePerTextWordAndAnAudibleClip) {
    const fs::path tool = fs::path(NOMVALE_BINARY_DIR) / "nomvale-author";
    if (!fs::exists(tool)) GTEST_SKIP() << "nomvale-author not built";
    const fs::path dir = fs::temp_directory_path() / "nomvale-tests" / "narrate";
    fs::create_directories(dir);
    const std::string text =
        "Poppy ate 21 grapes \xE2\x80\x94 yum! \xE2\x80\x9CWow,\xE2\x80\x9D said Mr. Hippo\xE2\x80\xA6 "
        "it\xE2\x80\x99s the 3rd  plate, 1,000 peas. -";
    const std::string command = "'" + tool.string() + "' narrate '" + text + "' '" + (dir / "line.ogg").string() +
                                "' '" + (dir / "line.json").string() + "' >/dev/null 2>'" +
                                (dir / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(dir / "stderr.txt");
    const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    if (errors.find("built without flite") != std::string::npos) GTEST_SKIP() << errors;
    ASSERT_EQ(status, 0) << errors;

    std::ifstream in(dir / "line.json");
    std::stringstream json;
    json << in.rdbuf();
    const auto times = Nomvale::WordTimingFile::Parse(json.str());
    ASSERT_TRUE(times);
    const std::vector<std::string> words = Nomvale::WordTimingFile::SplitWords(text);
    ASSERT_EQ(times->size(), words.size());
    EXPECT_TRUE(std::is_sorted(times->begin(), times->end()));
    EXPECT_GT((*times)[0], 0.2f);                // "Poppy" takes time
    EXPECT_GT((*times)[2] - (*times)[1], 0.4f);  // "21" is read as "twenty one"
    EXPECT_LT((*times)[4] - (*times)[3], 0.5f) << "the dash is not spoken, it only holds the pause before \"yum!\"";
    EXPECT_EQ((*times)[13], (*times)[12]) << "the empty word of the double space takes no time";
    EXPECT_EQ((*times)[17], (*times)[16]) << "nor does a dash at the end";

    // Spans as written; "-" (word 4), the empty word and the final dash are not spoken.
    const nlohmann::json doc = nlohmann::json::parse(json.str());
    std::vector<std::pair<double, double>> spoken(words.size(), {-1, -1});
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const nlohmann::json& w = doc[0]["words"][i]; w.contains("spokenStart"))
            spoken[i] = {w["spokenStart"], w["spokenEnd"]};
    EXPECT_EQ(spoken[4].first, -1);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        std::size_t next = i + 1;
        while (next < words.size() && spoken[next].first < 0) ++next;
        if (spoken[i].first < 0 || next == words.size()) continue;
        EXPECT_LE(spoken[i].second, spoken[next].first + 1e-6) << words[i];
        for (std::size_t j = i; j < next; ++j)
            EXPECT_NEAR((*times)[j], spoken[next].first, 1e-6)
                << "the highlight moves on as " << words[next] << " begins";
    }
    EXPECT_GT(spoken[6].first - spoken[5].second, 0.1) << "a pause after \"yum!\"";

    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen((dir / "line.ogg").c_str(), &vf), 0);
    const double length = ov_time_total(&vf, -1);
    const double rate = ov_info(&vf, -1)->rate;
    float peak = 0;
    double energy = 0;
    long frames = 0;
    std::vector<float> mono;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(pcm[0][i]));
            energy += double(pcm[0][i]) * pcm[0][i];
            mono.push_back(pcm[0][i]);
        }
        frames += n;
    }
    ov_clear(&vf);
    const auto rms = [&](double from, double to) {
        double sum = 0;
        const auto a = static_cast<std::size_t>(from * rate), b = std::min(mono.size(), std::size_t(to * rate));
        for (std::size_t i = a; i < b; ++i) sum += double(mono[i]) * mono[i];
        return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
    };
    EXPECT_LT(rms(0, spoken[0].first - 0.01), 0.01) << "the lead-in before the first word is silent";
    EXPECT_GT(rms(spoken[0].first, spoken[0].second), 0.05) << "and the first word is heard in its span";
    EXPECT_LT(rms(spoken[5].second + 0.03, spoken[6].first - 0.03), 0.02) << "the pause after \"yum!\" is quiet";
    EXPECT_LE(times->back(), length);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(std::sqrt(energy / double(frames)), 0.05);
}

}  // namespace
}  // namespace NomvaleTest
