/*
 * Loads pictures, sounds and texts by content path and keeps each successful result in a cache
 * that owns it. A request looks in the cache first, then checks the path, resolves the file and
 * reads it; pictures and sounds yield only their size or their format and length, taken from file
 * headers where possible. Failures return null with the reason in lastError_ and are not cached,
 * so a later request tries again.
 */
#include "platform/assets/AssetStore.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <SDL_image.h>
#include <vorbis/vorbisfile.h>

#include "platform/serialize/DataReader.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

std::string stemOf(std::string_view path) { return fs::path(path).stem().string(); }

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Reads a PNG's size from its header without decoding it.
bool pngSize(const fs::path& file, int& w, int& h) {
    // The 24 bytes cover the signature (8), the first chunk's length and type (4 + 4), then width
    // and height, both big-endian.
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != sig[i]) return false;
    w = static_cast<int>(be32(&head[16]));
    h = static_cast<int>(be32(&head[20]));
    // A size with its top bit set turns negative as an int and is refused here too.
    return w > 0 && h > 0;
}

// Walks the RIFF chunks until "data" and computes the length from that chunk's size, without
// reading samples. With 4 bytes per frame at 44100 Hz, 176400 bytes make 44100 frames, or 1 s.
bool wavInfo(const fs::path& file, AudioClip& clip) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
    if (std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE")
        return false;
    int bytesPerFrame = 0;
    while (in) {
        std::array<unsigned char, 8> chunk{};
        if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) return false;
        const std::string_view id(reinterpret_cast<char*>(chunk.data()), 4);
        const std::uint32_t size = le32(&chunk[4]);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return false;
            clip.channels = le16(&fmt[2]);
            clip.sampleRate = static_cast<int>(le32(&fmt[4]));
            bytesPerFrame = le16(&fmt[12]);
            // Skips what is left of a longer format chunk, plus the pad byte that follows a chunk
            // of odd size.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // Also catches a data chunk that comes before the format chunk, when the frame size is
            // still 0 and would be divided by.
            if (bytesPerFrame <= 0 || clip.sampleRate <= 0) return false;
            const auto frames = size / bytesPerFrame;  // whole frames only
            clip.lengthSeconds = static_cast<float>(frames) / static_cast<float>(clip.sampleRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

std::uint64_t le64(const unsigned char* p) { return std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32); }

// An Ogg page header at `p` with `avail` bytes behind it: its whole length (header,
// segment table and body), or 0 when it is not one.
std::size_t oggPageLength(const unsigned char* p, std::size_t avail) {
    if (avail < 27 || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
    const std::size_t segments = p[26];
    if (avail < 27 + segments) return 0;
    std::size_t body = 0;
    // Each table byte is one segment's length, so a full page has 27 + 255 + 255 * 255 = 65307
    // bytes.
    for (std::size_t i = 0; i < segments; ++i) body += p[27 + i];
    return 27 + segments + body;
}

// Channels, rate and length of an Ogg Vorbis file from its first and last pages only: the
// identification header, and the granule position (samples so far) of the page that ends
// the file. False when the pages do not read that way (the full reader decides then).
bool oggPagesInfo(const fs::path& file, AudioClip& clip) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 27 + 255 + 30> first{};
    // Reads the 27-byte page header and one byte more; the segment count in it tells how much the
    // next read needs to reach the end of the 30-byte identification packet.
    if (!in.read(reinterpret_cast<char*>(first.data()), 28)) return false;
    const std::size_t segments = first[26];
    if (!in.read(reinterpret_cast<char*>(first.data()) + 28, std::streamsize(segments + 30 - 1))) return false;
    const unsigned char* id = first.data() + 27 + segments;  // the identification packet
    if (std::memcmp(first.data(), "OggS", 4) != 0 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 ||
        le32(id + 7) != 0)
        return false;
    // The last page must carry this same stream number. A file that ends in another stream finds
    // no match and goes to the full reader.
    const std::uint32_t serial = le32(&first[14]);
    const int channels = id[11];
    const auto rate = static_cast<int>(le32(id + 12));
    if (channels <= 0 || rate <= 0) return false;

    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(in.tellg());
    // The last page is at most 65307 bytes long; most are a few kilobytes.
    for (const std::size_t tail : {std::size_t{8192}, std::size_t{65307}}) {
        const std::size_t n = std::min(size, tail);
        std::vector<unsigned char> buf(n);
        in.clear();
        in.seekg(std::streamoff(size - n));
        if (!in.read(reinterpret_cast<char*>(buf.data()), std::streamsize(n))) return false;
        // Searches backwards from the last place a 27-byte header fits: for n = 8192 the first
        // offset tried is 8165. Below 27 bytes the loop does not run.
        for (std::size_t at = n >= 27 ? n - 27 + 1 : 0; at-- > 0;) {
            const unsigned char* p = buf.data() + at;
            // A page counts only if it ends exactly at the end of the file, which rules out most
            // chance matches of "OggS" inside a page body.
            if (oggPageLength(p, n - at) != n - at || le32(p + 14) != serial) continue;
            const std::uint64_t granule = le64(p + 6);
            // All bits set means that no packet ends on this page, so it gives no position.
            if (granule == ~std::uint64_t{0}) return false;
            clip.channels = channels;
            clip.sampleRate = rate;
            // 96000 samples at 48000 Hz give 2 s. The division is done in double because a float
            // cannot hold large sample counts exactly.
            clip.lengthSeconds = static_cast<float>(double(granule) / rate);
            return true;
        }
        // The whole file has been searched already; the larger tail would hold the same bytes.
        if (n == size) break;
    }
    return false;
}

bool oggInfo(const fs::path& file, AudioClip& clip) {
    // The quick reader changes the clip only on success, so the full reader starts from an
    // untouched one.
    if (oggPagesInfo(file, clip)) return true;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    // A negative total is vorbisfile's error value, for example when the stream cannot be seeked.
    const double total = ov_time_total(&vf, -1);
    const bool ok = info && total >= 0;
    if (ok) {
        clip.channels = info->channels;
        clip.sampleRate = static_cast<int>(info->rate);
        clip.lengthSeconds = static_cast<float>(total);
    }
    // Also closes the file that ov_fopen opened, so it must run whether or not the values were
    // usable.
    ov_clear(&vf);
    return ok;
}

}  // namespace

AssetStore::AssetStore(fs::path contentRoot) : root_(std::move(contentRoot)) {}

fs::path AssetStore::defaultContentRoot() {
    if (const char* env = std::getenv("NOMVALE_CONTENT"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        // SDL's path ends in a separator, and the first parent_path only strips it. From
        // /app/build/bin/ the tries are that folder, the same without the slash, /app/build and
        // /app.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (fs::exists(dir / "content" / "README.md")) return dir / "content";
            dir = dir.parent_path();
        }
    }
    return NOMVALE_CONTENT_DIR;
}

bool AssetStore::contentPath(std::string_view path) {
    // Clears the previous error when the path is good. A cache hit returns before this point, so
    // lastError_ means something only after a failed call.
    lastError_ = contentPathProblem(path);
    return lastError_.empty();
}

const Sprite* AssetStore::sprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    if (!contentPath(path)) return nullptr;
    const fs::path file = resolve(path);
    auto s = std::make_unique<Sprite>();
    s->name = stemOf(path);
    s->path = std::string(path);
    if (!fs::is_regular_file(file)) {
        lastError_ = "missing picture file " + file.string();
        return nullptr;
    }
    // Other formats, and PNGs whose header does not read, are decoded once just to learn their
    // size.
    if (!pngSize(file, s->width, s->height)) {
        SDL_Surface* surface = IMG_Load(file.c_str());
        if (!surface) {
            lastError_ = "unreadable picture " + file.string() + ": " + IMG_GetError();
            return nullptr;
        }
        s->width = surface->w;
        s->height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (s->width > kMaxPictureSide || s->height > kMaxPictureSide) {
        lastError_ = "picture " + file.string() + " is " + std::to_string(s->width) + "x" + std::to_string(s->height) +
                     " pixels, larger than " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
        return nullptr;
    }
    // The map holds the sprite through a unique_ptr, so the returned pointer stays valid as more
    // entries are added.
    return sprites_.emplace(std::string(path), std::move(s)).first->second.get();
}

bool AssetStore::decodes(std::string_view path) {
    // sprite() may have read only the header, so a picture cut off after it passes there; the full
    // decode below finds the damage.
    if (!sprite(path)) return false;
    const fs::path file = resolve(path);
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        lastError_ = "unreadable picture " + file.string() + ": " + IMG_GetError();
        return false;
    }
    SDL_FreeSurface(surface);
    return true;
}

const AudioClip* AssetStore::clip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    if (!contentPath(path)) return nullptr;
    const fs::path file = resolve(path);
    auto c = std::make_unique<AudioClip>();
    c->name = stemOf(path);
    c->path = std::string(path);
    if (!fs::is_regular_file(file)) {
        lastError_ = "missing sound file " + file.string();
        return nullptr;
    }
    const std::string ext = file.extension().string();
    // Only these two spellings select the WAV reader; other extensions go to the Ogg reader.
    const bool ok = (ext == ".wav" || ext == ".WAV") ? wavInfo(file, *c) : oggInfo(file, *c);
    if (!ok) {
        lastError_ = "unreadable sound " + file.string() + " (expected OGG Vorbis or PCM WAV)";
        return nullptr;
    }
    return clips_.emplace(std::string(path), std::move(c)).first->second.get();
}

const TextAsset* AssetStore::text(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second.get();
    if (!contentPath(path)) return nullptr;
    const fs::path file = resolve(path);
    std::string why;
    std::optional<std::string> bytes = readRegularFile(file, DataReader::kMaxFileBytes, why);
    // Tests the optional, not the string, so a file read as empty text is still a success.
    if (!bytes) {
        lastError_ =
            (why == "missing file" ? "missing text file " : "unreadable text file (" + why + ") ") + file.string();
        return nullptr;
    }
    auto t = std::make_unique<TextAsset>();
    t->name = stemOf(path);
    t->path = std::string(path);
    t->text = std::move(*bytes);
    return texts_.emplace(std::string(path), std::move(t)).first->second.get();
}

}  // namespace platform
