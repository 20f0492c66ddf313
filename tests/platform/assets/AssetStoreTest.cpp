// Sound lengths, channels and rates read at load from the files' first and last pages:
// the same figures the full Vorbis reader gives (test tone, shipped music, a file whose
// last page is cut short); a file that is no sound at all is refused.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include "platform/assets/AssetStore.h"

namespace {
using namespace platform;
namespace fs = std::filesystem;

class AssetStoreTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_ = fs::temp_directory_path() / ("nomvale-assets-test-" + std::to_string(::getpid()));
};

TEST_F(AssetStoreTest, OggFiguresMatchTheFullVorbisReader) {
    // The test tone with its last page cut short: the pages that remain count.
    std::ifstream in(fs::path(NOMVALE_TEST_DATA_DIR) / "audio/tone-left-44100.ogg", std::ios::binary);
    const std::vector<char> tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(tone.size(), 200u);
    std::ofstream(dir_ / "cut.ogg", std::ios::binary).write(tone.data(), std::streamsize(tone.size() - 100));
    const struct {
        fs::path root;
        const char* path;
    } files[] = {{NOMVALE_TEST_DATA_DIR, "audio/tone-left-44100.ogg"},
                 {NOMVALE_CONTENT_DIR, "audio/music/menu.ogg"},
                 {NOMVALE_CONTENT_DIR, "audio/music/story.ogg"},
                 {dir_, "cut.ogg"}};
    for (const auto& f : files) {
        AssetStore store(f.root);
        const AudioClip* clip = store.clip(f.path);
        ASSERT_NE(clip, nullptr) << store.lastError();
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen((f.root / f.path).c_str(), &vf), 0) << f.path;
        EXPECT_FLOAT_EQ(clip->lengthSeconds, float(ov_time_total(&vf, -1))) << f.path;
        EXPECT_EQ(clip->channels, ov_info(&vf, -1)->channels) << f.path;
        EXPECT_EQ(clip->sampleRate, ov_info(&vf, -1)->rate) << f.path;
        ov_clear(&vf);
    }
}

TEST_F(AssetStoreTest, AFileThatIsNoSoundIsRefused) {
    std::ofstream(dir_ / "fake.ogg", std::ios::binary) << "OggS but not really";
    AssetStore store(dir_);
    EXPECT_EQ(store.clip("fake.ogg"), nullptr);
    EXPECT_NE(store.lastError().find("unreadable sound"), std::string::npos) << store.lastError();
}

}  // namespace
