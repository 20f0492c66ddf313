#include "platform/render/PictureLoader.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <SDL_image.h>
#if NOMVALE_HAS_LIBPNG
#include <csetjmp>
#include <cstdio>

#include <png.h>
#endif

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

// Shrinks a picture fed to it a row at a time, top to bottom, to w x h (not larger than
// it), each pixel the average of the ones it covers: colours weighted by alpha, so
// transparent pixels do not darken the edges (a pixel with nothing opaque under it keeps
// the plain average colour, which filtering blends with its neighbours when drawn).
// Separable: each source row is filtered across once, kept in a ring as long as output
// rows need it; an output row is written once its last source row arrives. Rows are in
// any 32-bit layout with alpha; the result is ARGB8888. Only the result and a few rows
// are held, never the whole picture at its size.
class Shrinker {
public:
    Shrinker(int inW, int inH, int w, int h)
        : out_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)), tx_(inW, w), ty_(inH, h) {
        ring_ = *std::max_element(ty_.count.begin(), ty_.count.end()) + 1;
        rows_.resize(std::size_t(ring_) * std::size_t(w));
    }
    bool ok() const { return out_ != nullptr; }
    // The next source row, in `format`'s layout.
    void push(const Uint32* src, const SDL_PixelFormat& f) {
        const int w = out_->w, sy = next_++;
        const Uint32 am = f.Amask, rm = f.Rmask, gm = f.Gmask, bm = f.Bmask;
        const Uint8 as = f.Ashift, rs = f.Rshift, gs = f.Gshift, bs = f.Bshift;
        Sum* dst = &rows_[std::size_t(sy % ring_) * std::size_t(w)];
        for (int x = 0; x < w; ++x) {
            Sum acc;
            const int first = tx_.first[std::size_t(x)], count = tx_.count[std::size_t(x)];
            const float* wts = &tx_.weights[std::size_t(tx_.offset[std::size_t(x)])];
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
        while (done_ < out_->h && ty_.first[std::size_t(done_)] + ty_.count[std::size_t(done_)] - 1 <= sy)
            writeRow(done_++);
    }
    // The picture, once every source row was pushed.
    SurfacePtr take() { return done_ == out_->h ? std::move(out_) : nullptr; }

private:
    struct Sum {
        float a = 0, r = 0, g = 0, b = 0;  // alpha, and colours weighted by alpha
        float pr = 0, pg = 0, pb = 0;      // colours not weighted
    };
    void writeRow(int y) {
        auto byte = [](float v) { return Uint32(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        const int w = out_->w;
        const int first = ty_.first[std::size_t(y)], count = ty_.count[std::size_t(y)];
        const float* wts = &ty_.weights[std::size_t(ty_.offset[std::size_t(y)])];
        auto* dst = reinterpret_cast<Uint32*>(static_cast<char*>(out_->pixels) + std::size_t(y) * out_->pitch);
        for (int x = 0; x < w; ++x) {
            Sum acc;
            for (int j = 0; j < count; ++j) {
                const Sum& s = rows_[std::size_t((first + j) % ring_) * std::size_t(w) + std::size_t(x)];
                const float wt = wts[j];
                acc.a += s.a * wt, acc.r += s.r * wt, acc.g += s.g * wt, acc.b += s.b * wt;
                acc.pr += s.pr * wt, acc.pg += s.pg * wt, acc.pb += s.pb * wt;
            }
            float r = acc.pr, g = acc.pg, b = acc.pb;
            if (acc.a > 0) r = acc.r / acc.a, g = acc.g / acc.a, b = acc.b / acc.a;
            dst[x] = (byte(acc.a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
        }
    }
    SurfacePtr out_;
    Taps tx_, ty_;
    int ring_ = 1;
    std::vector<Sum> rows_;
    int next_ = 0, done_ = 0;  // source rows pushed, output rows written
};

// A decoded picture shrunk to w x h: 32-bit layouts with alpha are read directly, others a
// row at a time (no converted copy of the whole picture).
SurfacePtr resample(const SDL_Surface& in, int w, int h) {
    Shrinker shrinker(in.w, in.h, w, h);
    if (!shrinker.ok()) return nullptr;
    const bool direct = readableDirectly(in);
    std::vector<Uint32> converted(direct ? 0 : std::size_t(in.w));
    SurfacePtr layout(direct ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!direct && !layout) return nullptr;
    const SDL_PixelFormat& f = direct ? *in.format : *layout->format;
    for (int y = 0; y < in.h; ++y) {
        const void* row = static_cast<const char*>(in.pixels) + std::size_t(y) * in.pitch;
        if (!direct)
            SDL_ConvertPixels(in.w, 1, in.format->format, row, in.pitch, SDL_PIXELFORMAT_ARGB8888, converted.data(),
                              in.w * 4);
        shrinker.push(direct ? static_cast<const Uint32*>(row) : converted.data(), f);
    }
    return shrinker.take();
}

#if NOMVALE_HAS_LIBPNG && SDL_BYTEORDER == SDL_LIL_ENDIAN
// A PNG file read a row at a time, each row as ARGB8888 words (BGRA bytes), whatever its
// colour type and depth: the way SDL_image reads it (16-bit channels cut to 8, palettes
// and grey expanded, no gamma change), without holding the whole picture. Interlaced files
// (rows in passes) are left to SDL_image. libpng reports errors by a long jump: it lands
// in the member function that called it, which holds nothing to destroy.
class PngRows {
public:
    explicit PngRows(const std::filesystem::path& file) {
        file_ = std::fopen(file.c_str(), "rb");
        png_byte signature[8] = {};
        if (!file_ || std::fread(signature, 1, sizeof signature, file_) != sizeof signature ||
            png_sig_cmp(signature, 0, sizeof signature) != 0)
            return;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngRows::failed, &PngRows::warned);
        if (png_) info_ = png_create_info_struct(png_);
        if (info_) ready_ = start();
    }
    ~PngRows() {
        if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
        if (file_) std::fclose(file_);
    }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Whether rows can be read this way (a non-interlaced PNG whose header was read).
    bool ready() const { return ready_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const char* error() const { return error_; }
    // The next row into `row` (width() words); false on a broken file.
    bool next(Uint32* row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_row(png_, reinterpret_cast<png_bytep>(row), nullptr);
        return true;
    }

private:
    bool start() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, file_);
        png_set_sig_bytes(png_, 8);
        png_read_info(png_, info_);
        png_uint_32 w = 0, h = 0;
        int depth = 0, type = 0, interlace = 0;
        png_get_IHDR(png_, info_, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
        if (interlace != PNG_INTERLACE_NONE || w > 16384 || h > 16384) return false;
        png_set_strip_16(png_);
        png_set_packing(png_);
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
        const bool transparency = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
        if (transparency) png_set_tRNS_to_alpha(png_);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png_);
        if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png_);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != std::size_t(w) * 4) return false;
        width_ = int(w);
        height_ = int(h);
        return true;
    }
    static void failed(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngRows*>(png_get_error_ptr(png));
        std::snprintf(self->error_, sizeof self->error_, "%s", message);
        png_longjmp(png, 1);
    }
    static void warned(png_structp, png_const_charp) {}

    std::FILE* file_ = nullptr;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool ready_ = false;
    int width_ = 0, height_ = 0;
    char error_[200] = "broken file";
};

// The picture of a PNG at w x h (its size or smaller), read a row at a time; nullptr with
// `error` set when the file turns out broken.
SurfacePtr readPng(PngRows& rows, int w, int h, std::string& error) {
    SurfacePtr out;
    if (w == rows.width() && h == rows.height()) {
        out.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; out && y < h; ++y)
            if (!rows.next(reinterpret_cast<Uint32*>(static_cast<char*>(out->pixels) + std::size_t(y) * out->pitch)))
                out.reset();
    } else {
        Shrinker shrinker(rows.width(), rows.height(), w, h);
        std::vector<Uint32> row(std::size_t(rows.width()));
        SurfacePtr layout(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        bool read = shrinker.ok() && layout;
        for (int y = 0; read && y < rows.height(); ++y) {
            read = rows.next(row.data());
            if (read) shrinker.push(row.data(), *layout->format);
        }
        if (read) out = shrinker.take();
    }
    if (!out) error = rows.error();
    return out;
}
#endif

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
    const float factor = factorOf(job.level);
    auto sizeOf = [factor](int size) { return std::max(1, int(std::lround(float(size) * factor))); };
    SurfacePtr s;
    bool sized = false;  // read at the size asked for already
#if NOMVALE_HAS_LIBPNG && SDL_BYTEORDER == SDL_LIL_ENDIAN
    // PNG files are read a row at a time, shrunk as they are read.
    if (PngRows rows(job.file); rows.ready()) {
        std::string error;
        s = readPng(rows, sizeOf(rows.width()), sizeOf(rows.height()), error);
        if (!s) {
            p.error = "cannot read picture " + job.file.string() + ": " + error;
            return p;
        }
        sized = true;
    }
#endif
    if (!s) s.reset(IMG_Load(job.file.c_str()));
    if (!s) {
        p.error = "cannot read picture " + job.file.string() + ": " + IMG_GetError();
        return p;
    }
    const int w = sized ? s->w : sizeOf(s->w), h = sized ? s->h : sizeOf(s->h);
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
