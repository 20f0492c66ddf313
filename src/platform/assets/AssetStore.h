#pragma once
// Owns every sprite, audio clip and text asset of the run, loaded by path relative to the
// content folder. Each path is loaded once; later requests return the same object. The
// store lives as long as the engine, so asset pointers stay valid for the whole run.
// A missing or unreadable file gives nullptr and the reason in lastError(), and so does a
// path that is not a content path (absolute, or leaving the folder with "..").

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/TextAsset.h"

namespace platform {

class AssetStore {
public:
    // Pictures wider or taller than this (pixels) are refused, as unreadable ones are.
    static constexpr int kMaxPictureSide = 4096;

    explicit AssetStore(std::filesystem::path contentRoot);

    const std::filesystem::path& contentRoot() const { return root_; }
    std::filesystem::path resolve(std::string_view path) const { return root_ / std::filesystem::path(path); }

    const Sprite* sprite(std::string_view path);
    // Reads every pixel of a picture as drawing will (sprite() reads only its size); false
    // with the reason in lastError() when it is missing, cut short, corrupt or too large.
    bool decodes(std::string_view path);
    const AudioClip* clip(std::string_view path);
    const TextAsset* text(std::string_view path);

    const std::string& lastError() const { return lastError_; }

    // The default content folder: $NOMVALE_CONTENT, else content/ beside the executable's
    // parents, else the source tree's content/.
    static std::filesystem::path defaultContentRoot();

private:
    // True for a content path; else false with the reason in lastError_.
    bool contentPath(std::string_view path);

    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> texts_;
    std::string lastError_;
};

}  // namespace platform
