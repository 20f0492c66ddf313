/*
 * Writes a PixelImage to a PNG file, reads one back and measures how far two of them differ.
 * Saving goes through a surface, then an encoded string in memory, then plain write() calls, and a
 * failure on the way ends as false with the reason in `error`. Loading converts the decoded
 * picture to the byte order saving uses, so both directions copy whole rows and touch no single
 * channel.
 */
#include "platform/render/PixelImage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/render/SdlHandles.h"

namespace platform {

bool PixelImage::savePng(const std::filesystem::path& file, std::string& error) const {
    if (empty()) {
        error = "empty picture";
        return false;
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Row by row, since a surface's pitch may be larger than width * 4. SDL_PIXELFORMAT_RGBA32 is
    // R, G, B, A in memory on either endianness, as Rgba8 is.
    for (int y = 0; y < height_; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + std::size_t(y) * s->pitch, &pixels_[std::size_t(y) * width_],
                    std::size_t(width_) * 4);
    // Encoded in memory, then written with every write checked: SDL_image does not report a
    // failed write (a full disk) itself.
    std::string bytes;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        error = SDL_GetError();
        return false;
    }
    sink->hidden.unknown.data1 = &bytes;
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 has SDL_image close the sink, and the close callback then frees it. `bytes` has to
    // outlive this call.
    if (IMG_SavePNG_RW(s.get(), sink, 1) != 0) {
        error = std::string("cannot encode ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    // An error here is not reported by itself: open() then fails and gives the reason.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int failure = fd < 0 ? errno : 0;
    // write() may take fewer bytes than asked, so `at` moves on by what it took. An interrupted
    // call is repeated; a result of 0 becomes EIO, or the loop would not end.
    for (std::size_t at = 0; failure == 0 && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            failure = n < 0 ? errno : EIO;
        else
            at += static_cast<std::size_t>(n);
    }
    // close() can be the first to report a failed write; it does not replace an earlier error.
    if (fd >= 0 && ::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = std::string("cannot write ") + file.string() + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

bool PixelImage::loadPng(const std::filesystem::path& file, PixelImage& out, std::string& error) {
    SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        error = std::string("cannot read ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    SurfacePtr s(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // `out` is replaced only here, so a failed load leaves it as it was.
    out = PixelImage(s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.pixels_[std::size_t(y) * s->w],
                    static_cast<const char*>(s->pixels) + std::size_t(y) * s->pitch, std::size_t(s->w) * 4);
    return true;
}

double PixelImage::differingShare(const PixelImage& other, int tolerance) const {
    // Empty pictures count as wholly different, which also keeps the division below from 0 / 0.
    if (width_ != other.width_ || height_ != other.height_ || empty()) return 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba8 a = pixels_[i], b = other.pixels_[i];
        // The channels promote to int, so the differences are signed before abs(). With a
        // tolerance of 2, a pixel off by 3 in one channel counts; 4 such pixels of 16 give 0.25.
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        if (d > tolerance) ++differing;
    }
    return double(differing) / double(pixels_.size());
}

}  // namespace platform
