#pragma once
// The drawing device of the engine: a window (Window.h) or, headless, a software surface
// in memory, both drawn through one SDL renderer code path (SceneDrawer). As an
// EngineSystem it sizes the root canvases for the screen in beginFrame (and sleeps the
// frame loop while the app is in the background, windowed only), and draws the scene in
// the render phase: windowed every frame, headless only when drawEveryFrame is on or a
// capture is asked for (so long headless runs stay cheap).
//
// A frame that would look like the one on the screen is neither drawn nor presented (the
// game clock, audio and input go on); a changed one is drawn only where it changed: the
// software renderer and the headless surface keep their pixels; with other renderers the
// first frames are drawn whole and read back after their present, and when they are no
// longer there, frames are drawn into a screen-sized texture copied to the window.
// Windowed, frames are paced to the display's refresh rate (60 when unknown) whether or
// not presents wait for it (not when SDL_RENDER_VSYNC=0 asks them not to wait). The first
// frame presented waits for the pictures it shows, and so does a frame showing pictures
// released while unused. Captures draw the whole frame.
//
// The game is played in landscape: on a portrait output (a window or surface higher than
// wide) it is drawn in a centred 16:9 band as wide as the output, with black bands above
// and below (a letterbox). width() and height() are then the band's size: the screen the
// game sees (Screen.h); window points are converted into it, and captures show the whole
// output, bands included.
//
// Owned by the engine (Engine::addSystem); one per engine. Sizes are in pixels.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/PlatformConfig.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelImage.h"

union SDL_Event;
struct SDL_Texture;
struct SDL_Rect;

namespace platform {

class Engine;
class Scene;
class Window;
class SceneDrawer;
struct SurfaceTarget;

class GraphicsSystem final : public EngineSystem {
public:
    // A window, or a headless surface when config.headless; nullptr and the reason on failure.
    static std::unique_ptr<GraphicsSystem> create(Engine& engine, const PlatformConfig& config, std::string& error);
    ~GraphicsSystem() override;

    bool headless() const { return !window_; }
    // The window, or nullptr when headless.
    Window* window() const { return window_.get(); }
    // The game's screen in pixels: the output, or its letterbox band.
    int width() const;
    int height() const;
    // The drawable area of the window (or the headless surface), in pixels.
    int outputWidth() const;
    int outputHeight() const;
    // Where the game's screen lies in the output (pixels from its top-left corner, y down).
    DeviceRect gameArea() const;
    bool letterboxed() const { return outputHeight() > outputWidth(); }
    // Headless: a new surface of that size; windowed: resizes the window (in points).
    void resize(int width, int height);

    // Window and quit events from the input system's event poll; false for other events.
    bool handleEvent(const SDL_Event& event);

    // Sizes root canvases for the current screen (CanvasScaler, rectangle size). Runs in
    // beginFrame and before drawing; call it after building interface objects to convert
    // coordinates in the same frame.
    void layoutCanvases();

    // Draws the current scene now, with every picture it shows (waiting for those still
    // loading), and returns the pixels (not presented on the window).
    PixelImage capture();
    // The pixels on the screen now (the last frame drawn), without drawing.
    PixelImage readPixels();
    // capture() written as a PNG file.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    bool drawEveryFrame() const { return drawEveryFrame_; }
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Frames drawn so far (in whole or in part, captures included).
    long framesDrawn() const { return framesDrawn_; }
    // Frames left undrawn because nothing on the screen would change.
    long framesSkipped() const { return framesSkipped_; }
    // Frames drawn in part (only where they changed).
    long framesDrawnInPart() const { return framesInPart_; }
    // Windowed frames per second at most (0: no pacing; default: the display's rate).
    void setFrameRateCap(double framesPerSecond) { cap_ = framesPerSecond; }
    double frameRateCap() const { return cap_; }

    SceneDrawer& drawer() { return *drawer_; }

    void beginFrame(Engine&) override;
    void render(Engine&) override;
    void shutdown(Engine&) override;

private:
    explicit GraphicsSystem(Engine& engine);
    // Draws the frame if it changed (or whole); whether anything was drawn.
    bool drawFrame(bool whole);
    // Where the whole frame is drawn: the canvas texture when the renderer keeps no pixels
    // between presents; nullptr for the renderer's own output.
    SDL_Texture* screenTarget();
    void present();
    // Letterboxed: the output cleared black and the frame copied into its band.
    void composeLetterbox();
    void checkKeptPixels();
    std::uint64_t screenHash();
    void pace();

    Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SurfaceTarget> surface_;  // headless only
    std::unique_ptr<SceneDrawer> drawer_;
    bool drawEveryFrame_ = false;
    long framesDrawn_ = 0, framesSkipped_ = 0, framesInPart_ = 0;
    bool keepsPixels_ = true;  // the renderer's output keeps its pixels between presents
    static constexpr int kPixelChecks = 2;
    int pixelChecks_ = kPixelChecks;   // presents found to keep the pixels so far
    std::uint64_t presentedHash_ = 0;  // of the frame being checked (0: none)
    bool unpresented_ = false;         // drawn but not presented yet
    std::vector<DeviceRect> unpresentedRegions_;
    std::vector<SDL_Rect> presentRects_;
    bool presentedOnce_ = false;
    struct Canvas;
    std::unique_ptr<Canvas> canvas_;
    double cap_ = 0;
    std::uint64_t nextFrame_ = 0;  // performance counter
};

}  // namespace platform
