#pragma once
// The game's SDL window: resizable, optionally fullscreen (desktop resolution), drawn
// through a renderer that waits for the display's vertical refresh; on phones it asks for
// landscape only (either way round). A portrait desktop window shows the game letterboxed
// (GraphicsSystem.h). The window owns the
// SDL window and renderer; the GraphicsSystem owns the window.
//
// Events: the input system polls SDL events every frame in beginFrame and hands each one
// to handleEvent (through GraphicsSystem::handleEvent). Window events update the size,
// raise pause/focus (AppLifecycle.h); quit and close requests ask the engine to quit.

#include <memory>
#include <string>

#include "platform/PlatformConfig.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class Engine;

class Window {
public:
    // Opens the window; nullptr and the reason when there is no display or renderer.
    static std::unique_ptr<Window> open(const PlatformConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when the event was a window or quit event.
    bool handleEvent(const SDL_Event& event, Engine& engine);

    // Drawable size in pixels (may exceed the window size in points on high-density
    // displays).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Window size in points (mouse coordinates).
    int pointWidth() const { return pointWidth_; }
    int pointHeight() const { return pointHeight_; }
    bool minimized() const { return minimized_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void setSize(int widthPoints, int heightPoints);
    void setTitle(const std::string& title);

    // Whether the window's pixels may have been lost since the last call (shown, exposed,
    // resized, render targets or device reset): the next frame is drawn whole.
    bool takeContentLost() {
        const bool lost = contentLost_;
        contentLost_ = false;
        return lost;
    }
    // Frames per second of the display the window is on (60 when unknown).
    double refreshRate() const;

    SDL_Window* sdlWindow() const { return window_.get(); }
    SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
    // Re-reads the sizes (after a resize).
    void refreshSize();

private:
    Window() = default;
    struct Deleter {
        void operator()(SDL_Window* w) const;
        void operator()(SDL_Renderer* r) const;
    };
    std::unique_ptr<SDL_Window, Deleter> window_;  // destroyed after the renderer
    std::unique_ptr<SDL_Renderer, Deleter> renderer_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int pointWidth_ = 0, pointHeight_ = 0;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool contentLost_ = true;
};

}  // namespace platform
