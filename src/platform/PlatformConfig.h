#pragma once
// How the device edge is set up for a run: headless (no window, no audio device, fixed
// clock, software drawing) or with an SDL window. Filled from the command line by the
// game's entry point and handed to each install function of the platform layer.

namespace platform {

struct PlatformConfig {
    bool headless = true;
    // Window (or headless surface) size in pixels.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Pixels per density-independent pixel (dp); touch targets are sized in dp.
    float density = 1.0f;
};

}  // namespace platform
