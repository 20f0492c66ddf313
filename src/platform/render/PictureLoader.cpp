#include "platform/render/PictureLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

bool readableDirectly(const SDL_Surface& s) { return s.format->BytesPerPixel == 4 && s.format->Amask != 0; }

// Half the width and height (rounded up), each pixel the average of up to four: colours
// weighted by alpha, so transparent pixels do not darken the edges. Reads any 32-bit
// format with alpha; writes ARGB8888.
SurfacePtr halve(const SDL_Surface& in) {
    const int w = (in.w + 1) / 2, h = (in.h + 1) / 2;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const SDL_PixelFormat& f = *in.format;
    auto channel = [](Uint32 p, Uint32 mask, Uint8 shift) { return (p & mask) >> shift; };
    for (int y = 0; y < h; ++y) {
        const auto* rows0 = reinterpret_cast<const Uint32*>(static_cast<const char*>(in.pixels) + std::size_t(2 * y) * in.pitch);
        const auto* rows1 = reinterpret_cast<const Uint32*>(static_cast<const char*>(in.pixels) +
                                                            std::size_t(std::min(2 * y + 1, in.h - 1)) * in.pitch);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<char*>(out->pixels) + std::size_t(y) * out->pitch);
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, in.w - 1);
            const Uint32 quad[4] = {rows0[x0], rows0[x1], rows1[x0], rows1[x1]};
            Uint32 a = 0, r = 0, g = 0, b = 0, pr = 0, pg = 0, pb = 0;
            for (const Uint32 p : quad) {
                const Uint32 pa = channel(p, f.Amask, f.Ashift);
                const Uint32 cr = channel(p, f.Rmask, f.Rshift), cg = channel(p, f.Gmask, f.Gshift), cb = channel(p, f.Bmask, f.Bshift);
                a += pa;
                r += cr * pa, g += cg * pa, b += cb * pa;
                pr += cr, pg += cg, pb += cb;
            }
            if (a > 0) r = (r + a / 2) / a, g = (g + a / 2) / a, b = (b + a / 2) / a;
            else r = pr / 4, g = pg / 4, b = pb / 4;
            dst[x] = (((a + 2) / 4) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

}  // namespace

struct PictureLoader::Shared {
    std::mutex mutex;
    std::condition_variable work;  // a job was queued, or the loader is going
    std::condition_variable done;  // a job finished, or a worker left
    std::deque<std::pair<std::uint64_t, PictureJob>> queue;
    std::deque<DecodedPicture> finished;
    int busy = 0;     // jobs being decoded
    int running = 0;  // worker threads alive
    bool stopping = false;
    std::vector<std::thread> threads;
};

PictureLoader::PictureLoader(int workers) : shared_(std::make_shared<Shared>()), workers_(std::max(workers, 1)) {}

PictureLoader::~PictureLoader() {
    if (!started_) return;
    bool allLeft = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stopping = true;
        shared_->queue.clear();
        shared_->work.notify_all();
        allLeft = shared_->done.wait_for(lock, kQuitWait, [&] { return shared_->running == 0; });
    }
    // A worker still decoding keeps the shared state alive and drops its picture.
    for (std::thread& t : shared_->threads) {
        if (allLeft) t.join();
        else t.detach();
    }
}

int PictureLoader::defaultWorkers() { return std::thread::hardware_concurrency() > 1 ? 2 : 1; }

void PictureLoader::startWorkers() {
    started_ = true;
    shared_->running = workers_;
    for (int i = 0; i < workers_; ++i)
        shared_->threads.emplace_back([s = shared_] {
            std::unique_lock lock(s->mutex);
            for (;;) {
                s->work.wait(lock, [&] { return s->stopping || !s->queue.empty(); });
                if (s->stopping) break;
                auto [id, job] = std::move(s->queue.front());
                s->queue.pop_front();
                ++s->busy;
                lock.unlock();
                DecodedPicture picture = decode(job);
                picture.id = id;
                lock.lock();
                --s->busy;
                if (!s->stopping) s->finished.push_back(std::move(picture));
                s->done.notify_all();
            }
            --s->running;
            s->done.notify_all();
        });
}

std::uint64_t PictureLoader::request(PictureJob job) {
    if (!started_) startWorkers();
    const std::uint64_t id = nextId_++;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.emplace_back(id, std::move(job));
    }
    shared_->work.notify_one();
    ++pending_;
    return id;
}

std::optional<DecodedPicture> PictureLoader::takeFinished() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->finished.empty()) return std::nullopt;
    DecodedPicture p = std::move(shared_->finished.front());
    shared_->finished.pop_front();
    --pending_;
    return p;
}

void PictureLoader::waitIdle() {
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait(lock, [&] { return shared_->queue.empty() && shared_->busy == 0; });
}

DecodedPicture PictureLoader::decode(const PictureJob& job) {
    DecodedPicture p;
    SurfacePtr s(IMG_Load(job.file.c_str()));
    if (!s) {
        p.error = "cannot read picture " + job.file.string() + ": " + IMG_GetError();
        return p;
    }
    const bool keepFormat = s->format->format == SDL_PIXELFORMAT_ARGB8888 || (job.level > 0 && readableDirectly(*s));
    if (!keepFormat) s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    for (int level = 0; s && level < job.level && (s->w > 1 || s->h > 1); ++level) s = halve(*s);
    if (!s) {
        p.error = "cannot convert picture " + job.file.string() + ": " + SDL_GetError();
        return p;
    }
    if (job.silhouette) {
        // White with the picture's alpha: what a mask lets through.
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(s->pixels) + std::size_t(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;
        }
    }
    p.surface = std::move(s);
    return p;
}

}  // namespace platform
