#pragma once
// Decodes picture files (PNG, WebP) on a background thread for the Painter (drawing
// code only). A job reads one file into ARGB8888 pixels, optionally shrinks it to
// factorOf(level) of its size (each pixel the alpha-weighted average of those it covers:
// a picture drawn at a fraction of its size keeps a fraction of the memory; PNG files are
// read a row at a time and shrunk as they are read, with libpng where it is built in) and
// optionally turns it into a silhouette (white, with the picture's alpha, and a coarse
// map of where that alpha is full or nothing: AlphaCoverage). Textures
// belong to the renderer's thread, so the main thread collects finished pictures with
// takeFinished() and makes the textures itself. Once finished pictures not yet taken
// hold kFinishedBudget bytes of pixels, the workers wait before starting another.
//
// Lifecycle: owned by the Painter; request(), takeFinished(), waitFinished() and
// pending() are called on one thread (the main thread). The destructor drops the queued
// jobs and waits at most kQuitWait for the ones in progress; past that the workers finish
// alone and throw their pictures away, so quitting never waits for a big decode.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/AlphaCoverage.h"
#include "platform/render/SdlHandles.h"

namespace platform {

struct PictureJob {
    std::filesystem::path file;
    int level = 0;  // size step, see PictureLoader::factorOf (0: the file's size)
    bool silhouette = false;
};

struct DecodedPicture {
    std::uint64_t id = 0;    // as returned by request()
    SurfacePtr surface;      // ARGB8888; nullptr on failure
    SurfacePtr storage;      // the pixels `surface` shows, when it does not own them
    std::string error;       // why it failed: file and reason
    bool opaque = false;     // every pixel has full alpha
    AlphaCoverage coverage;  // of silhouettes (what masks are drawn with)
    // In the surface's pixels: the smallest rectangle holding every pixel not wholly
    // transparent, and a large rectangle of pixels of full alpha (the largest such;
    // empty when there is none).
    SDL_Rect visible{0, 0, 0, 0};
    SDL_Rect solid{0, 0, 0, 0};
};

class PictureLoader {
public:
    static constexpr std::chrono::milliseconds kQuitWait{20};
    static constexpr std::size_t kFinishedBudget = std::size_t{8} << 20;

    // `workers` background threads (at least one), started on the first request.
    explicit PictureLoader(int workers = defaultWorkers());
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Queues a job (first come, first decoded) and returns its id (never 0).
    std::uint64_t request(PictureJob job);
    // One finished picture, if any, without waiting.
    std::optional<DecodedPicture> takeFinished();
    // Waits until a finished picture can be taken, or nothing is pending.
    void waitFinished();
    // Jobs requested and not yet taken.
    std::size_t pending() const { return pending_; }

    // The job done on the calling thread.
    static DecodedPicture decode(const PictureJob& job);
    // The size factor of a level: four steps an octave (1, 7/8, 3/4, 5/8, 1/2, 7/16...).
    static float factorOf(int level);
    // The number of workers the Painter uses.
    static int defaultWorkers();

private:
    struct Shared;
    void startWorkers();

    std::shared_ptr<Shared> shared_;
    int workers_;
    bool started_ = false;
    std::uint64_t nextId_ = 1;
    std::size_t pending_ = 0;
};

}  // namespace platform
