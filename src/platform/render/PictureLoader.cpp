#include "platform/render/PictureLoader.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <SDL_image.h>

namespace platform {
namespace {

bool readableDirectly(const SDL_Surface& s) { return s.format->BytesPerPixel == 4 && s.format->Amask != 0; }

// The source pixels [first, first + count) that output pixel i of a row covers, with the
// share of each (they add up to 1): a box filter, exact for any ratio.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] entries from offset[i]
    std::vector<int> offset;
    Taps(int inSize, int outSize)
        : first(std::size_t(outSize)), count(std::size_t(outSize)), offset(std::size_t(outSize)) {
        const double step = double(inSize) / outSize;
        for (int i = 0; i < outSize; ++i) {
            const double lo = i * step, hi = (i + 1) * step;
            const int a = int(lo), b = std::min(inSize, int(std::ceil(hi - 1e-9)));
            first[std::size_t(i)] = a;
            count[std::size_t(i)] = std::max(b - a, 1);
            offset[std::size_t(i)] = int(weights.size());
            for (int k = a; k < a + count[std::size_t(i)]; ++k)
                weights.push_back(float((std::min(hi, k + 1.0) - std::max(lo, double(k))) / step));
        }
    }
};

// The picture at w x h (not larger than it), each pixel the average of the ones it
// covers: colours weighted by alpha, so transparent pixels do not darken the edges (a
// pixel with nothing opaque under it keeps the plain average colour, which filtering
// blends with its neighbours when drawn). Separable: rows first, each source row once.
// Reads any 32-bit format with alpha directly and other formats a row at a time (no
// converted copy of the whole picture); writes ARGB8888.
SurfacePtr resample(const SDL_Surface& in, int w, int h) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const Taps tx(in.w, w), ty(in.h, h);
    struct Sum {
        float a = 0, r = 0, g = 0, b = 0;  // alpha, and colours weighted by alpha
        float pr = 0, pg = 0, pb = 0;      // colours not weighted
    };
    const bool direct = readableDirectly(in);
    std::vector<Uint32> converted(direct ? 0 : std::size_t(in.w));
    const SDL_PixelFormat& f = direct ? *in.format : *out->format;
    const Uint32 am = f.Amask, rm = f.Rmask, gm = f.Gmask, bm = f.Bmask;
    const Uint8 as = f.Ashift, rs = f.Rshift, gs = f.Gshift, bs = f.Bshift;
    // Rows filtered across, in a ring holding every source row one output row needs.
    const int ring = *std::max_element(ty.count.begin(), ty.count.end()) + 1;
    std::vector<Sum> rows(std::size_t(ring) * std::size_t(w));
    std::vector<int> rowIn(std::size_t(ring), -1);
    auto across = [&](int sy) -> const Sum* {
        Sum* dst = &rows[std::size_t(sy % ring) * std::size_t(w)];
        if (rowIn[std::size_t(sy % ring)] == sy) return dst;
        rowIn[std::size_t(sy % ring)] = sy;
        const void* row = static_cast<const char*>(in.pixels) + std::size_t(sy) * in.pitch;
        if (!direct)
            SDL_ConvertPixels(in.w, 1, in.format->format, row, in.pitch, SDL_PIXELFORMAT_ARGB8888, converted.data(),
                              in.w * 4);
        const auto* src = direct ? static_cast<const Uint32*>(row) : converted.data();
        for (int x = 0; x < w; ++x) {
            Sum acc;
            const int first = tx.first[std::size_t(x)], count = tx.count[std::size_t(x)];
            const float* wts = &tx.weights[std::size_t(tx.offset[std::size_t(x)])];
            for (int i = 0; i < count; ++i) {
                const Uint32 p = src[first + i];
                const float wt = wts[i];
                const float cr = float((p & rm) >> rs), cg = float((p & gm) >> gs), cb = float((p & bm) >> bs);
                const float wa = float((p & am) >> as) * wt;
                acc.a += wa;
                acc.r += cr * wa, acc.g += cg * wa, acc.b += cb * wa;
                acc.pr += cr * wt, acc.pg += cg * wt, acc.pb += cb * wt;
            }
            dst[x] = acc;
        }
        return dst;
    };
    auto byte = [](float v) { return Uint32(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    std::vector<const Sum*> taps;
    for (int y = 0; y < h; ++y) {
        const int first = ty.first[std::size_t(y)], count = ty.count[std::size_t(y)];
        const float* wts = &ty.weights[std::size_t(ty.offset[std::size_t(y)])];
        taps.clear();
        for (int j = 0; j < count; ++j) taps.push_back(across(first + j));
        auto* dst = reinterpret_cast<Uint32*>(static_cast<char*>(out->pixels) + std::size_t(y) * out->pitch);
        for (int x = 0; x < w; ++x) {
            Sum acc;
            for (int j = 0; j < count; ++j) {
                const Sum& s = taps[std::size_t(j)][x];
                const float wt = wts[j];
                acc.a += s.a * wt, acc.r += s.r * wt, acc.g += s.g * wt, acc.b += s.b * wt;
                acc.pr += s.pr * wt, acc.pg += s.pg * wt, acc.pb += s.pb * wt;
            }
            float r = acc.pr, g = acc.pg, b = acc.pb;
            if (acc.a > 0) r = acc.r / acc.a, g = acc.g / acc.a, b = acc.b / acc.a;
            dst[x] = (byte(acc.a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
        }
    }
    return out;
}

// RGBA bytes (ABGR8888 words) turned into ARGB8888 words where they lie.
void swapRedAndBlue(SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(s.pixels) + std::size_t(y) * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p & 0x00FF0000u) >> 16) | ((p & 0x000000FFu) << 16);
        }
    }
}

std::size_t bytesOf(const DecodedPicture& p) {
    return p.surface ? std::size_t(p.surface->h) * std::size_t(p.surface->pitch) : 0;
}

// Where a picture's pixels are seen and where they hide what is below: its visible
// bounds, and its largest rectangle of full alpha. That rectangle ends above a row where
// a column of full alpha stops, or at the last row: only there is the largest rectangle
// under the columns' heights of full alpha looked for.
void measureAlpha(const SDL_Surface& s, DecodedPicture& p) {
    const int w = s.w, h = s.h;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    std::vector<int> run(std::size_t(w) + 1, 0), stack;  // run[w] stays 0: it empties the stack
    stack.reserve(std::size_t(w) + 1);
    long best = 0;
    auto largestEndingAt = [&](int y) {
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && run[std::size_t(stack.back())] >= run[std::size_t(x)]) {
                const int top = run[std::size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (const long area = long(top) * (x - left); area > best) {
                    best = area;
                    p.solid = {left, y - top + 1, x - left, top};
                }
            }
            stack.push_back(x);
        }
    };
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(s.pixels) + std::size_t(y) * s.pitch);
        Uint32 all = 0xFFFFFFFFu, any = 0;
        for (int x = 0; x < w; ++x) all &= row[x], any |= row[x];
        if ((any >> 24) == 0) {
            // Nothing seen in this row.
            if (std::any_of(run.begin(), run.end(), [](int r) { return r > 0; })) largestEndingAt(y - 1);
            std::fill(run.begin(), run.end() - 1, 0);
            continue;
        }
        y0 = std::min(y0, y), y1 = y;
        if ((all >> 24) == 0xFF) {
            x0 = 0, x1 = w - 1;
            for (int x = 0; x < w; ++x) ++run[std::size_t(x)];
            continue;
        }
        int first = 0, last = w - 1;
        while ((row[first] >> 24) == 0) ++first;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        bool stops = false;
        for (int x = 0; x < w; ++x) stops |= run[std::size_t(x)] > 0 && row[x] < 0xFF000000u;
        if (stops) largestEndingAt(y - 1);
        for (int x = 0; x < w; ++x) run[std::size_t(x)] = row[x] >= 0xFF000000u ? run[std::size_t(x)] + 1 : 0;
    }
    largestEndingAt(h - 1);
    if (x1 >= 0) p.visible = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

struct PictureLoader::Shared {
    std::mutex mutex;
    std::condition_variable work;  // a job was queued, or the loader is going
    std::condition_variable done;  // a job finished, or a worker left
    std::deque<std::pair<std::uint64_t, PictureJob>> queue;
    std::deque<DecodedPicture> finished;
    std::size_t finishedBytes = 0;  // pixels in `finished`
    int busy = 0;                   // jobs being decoded
    int running = 0;                // worker threads alive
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
        if (allLeft)
            t.join();
        else
            t.detach();
    }
}

// One: the main thread and the drawing driver need the other cores at start, and one
// worker keeps the pixels in flight to one picture's worth.
int PictureLoader::defaultWorkers() { return 1; }

void PictureLoader::startWorkers() {
    started_ = true;
    shared_->running = workers_;
    for (int i = 0; i < workers_; ++i)
        shared_->threads.emplace_back([s = shared_] {
            std::unique_lock lock(s->mutex);
            for (;;) {
                s->work.wait(lock,
                             [&] { return s->stopping || (!s->queue.empty() && s->finishedBytes < kFinishedBudget); });
                if (s->stopping) break;
                auto [id, job] = std::move(s->queue.front());
                s->queue.pop_front();
                ++s->busy;
                lock.unlock();
                DecodedPicture picture = decode(job);
                picture.id = id;
                lock.lock();
                --s->busy;
                if (!s->stopping) {
                    s->finishedBytes += bytesOf(picture);
                    s->finished.push_back(std::move(picture));
                }
                s->done.notify_all();
            }
            --s->running;
            s->done.notify_all();
            lock.unlock();
            SDL_TLSCleanup();  // SDL's per-thread state (its error text), which only SDL's own threads free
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
    shared_->finishedBytes -= bytesOf(p);
    shared_->work.notify_all();
    --pending_;
    return p;
}

void PictureLoader::waitFinished() {
    if (pending_ == 0) return;
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait(lock, [&] { return !shared_->finished.empty(); });
}

float PictureLoader::factorOf(int level) {
    level = std::max(level, 0);
    return std::ldexp(1.0f - float(level % 4) / 8.0f, -(level / 4));
}

DecodedPicture PictureLoader::decode(const PictureJob& job) {
    DecodedPicture p;
    SurfacePtr s(IMG_Load(job.file.c_str()));
    if (!s) {
        p.error = "cannot read picture " + job.file.string() + ": " + IMG_GetError();
        return p;
    }
    const float factor = factorOf(job.level);
    const int w = std::max(1, int(std::lround(s->w * factor))), h = std::max(1, int(std::lround(s->h * factor)));
    if (w < s->w || h < s->h) {
        // Rows of palette pictures cannot be converted one at a time.
        if (SDL_ISPIXELFORMAT_INDEXED(s->format->format))
            s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (s) s = resample(*s, w, h);
    } else if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // The common PNG layout: reordered in place, no second copy of the pixels.
        swapRedAndBlue(*s);
        p.storage = std::move(s);
        s.reset(SDL_CreateRGBSurfaceWithFormatFrom(p.storage->pixels, p.storage->w, p.storage->h, 32, p.storage->pitch,
                                                   SDL_PIXELFORMAT_ARGB8888));
    } else if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (!s) {
        p.error = "cannot convert picture " + job.file.string() + ": " + SDL_GetError();
        p.storage.reset();
        return p;
    }
    if (job.silhouette) {
        // White with the picture's alpha: what a mask lets through.
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(s->pixels) + std::size_t(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;
        }
        p.coverage = AlphaCoverage(static_cast<const Uint32*>(s->pixels), s->w, s->h, s->pitch);
    }
    measureAlpha(*s, p);
    p.opaque = !job.silhouette && p.solid.w == s->w && p.solid.h == s->h;
    p.surface = std::move(s);
    return p;
}

}  // namespace platform
