#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top. Screenshots come as one;
// tests compare them with golden files. Coordinates of at() are pixels from the top-left
// (as image files store them); pixelAtScreen() takes screen pixels (y up).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Rgba8 at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    void set(int x, int y, Rgba8 c) { pixels_[std::size_t(y) * width_ + x] = c; }
    Rgba8 pixelAtScreen(int x, int yUp) const { return at(x, height_ - 1 - yUp); }
    std::vector<Rgba8>& pixels() { return pixels_; }
    const std::vector<Rgba8>& pixels() const { return pixels_; }

    // PNG files; false and the reason on failure.
    bool savePng(const std::filesystem::path& file, std::string& error) const;
    static bool loadPng(const std::filesystem::path& file, PixelImage& out, std::string& error);

    // Share of pixels whose largest channel difference exceeds `tolerance` (0..255);
    // 1 when the sizes differ.
    double differingShare(const PixelImage& other, int tolerance) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

}  // namespace platform
