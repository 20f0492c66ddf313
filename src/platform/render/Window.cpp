/*
 * Opens the SDL window and its renderer, keeps their sizes up to date and turns SDL events into
 * pause, focus and quit requests. A window comes only from open, which hands it out once both SDL
 * objects exist; the destructor takes them down in reverse order. Events that change the size or
 * may damage the picture set contentLost_, which stays set until takeContentLost reads it.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"

namespace platform {

void Window::Deleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void Window::Deleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

// SDL counts subsystem starts, so each successful SDL_InitSubSystem here is matched by one
// SDL_QuitSubSystem, either on a failure path or in the destructor.
std::unique_ptr<Window> Window::open(const PlatformConfig& config, std::string& error) {
    // The game is played in landscape: phones turn it either way, never upright.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_.reset(SDL_CreateWindow("Nomvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                      config.height, flags));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // The destructor quits video only when window_ is set, so this path has to do it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Falls back step by step: accelerated with vsync, then whatever driver offers vsync, then
    // software drawing. SDL_GetError below therefore tells of the last attempt.
    w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!w->renderer_) w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!w->renderer_) w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        // Emptying window_ before quitting destroys the window while video still runs, and keeps
        // the destructor from quitting a second time.
        w->window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_.get(), &info) == 0)
        Log::Info(std::string("drawing with SDL renderer ") + info.name +
                  ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (vsync)" : ""));
    w->fullscreen_ = config.fullscreen;
    w->refreshSize();
    return w;
}

// The renderer draws into the window, so it goes first, and video is shut down only after both.
// The flag is taken beforehand because window_ is null by the time it is needed.
Window::~Window() {
    const bool had = window_ != nullptr;
    renderer_.reset();
    window_.reset();
    if (had) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads the size in points and in pixels; on a high-density display 1280 x 720 points may be 2560
// x 1440 pixels.
void Window::refreshSize() {
    SDL_GetWindowSize(window_.get(), &pointWidth_, &pointHeight_);
    // The window's own pixels: while the renderer draws into a texture (a letterboxed or
    // kept frame), its output size is the texture's.
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window_.get(), &drawableWidth_, &drawableHeight_);
    const bool known = drawableWidth_ > 0 && drawableHeight_ > 0;
#else
    // Older SDL can only report the renderer's output size, so a bound target is detached for the
    // query and bound again afterwards, leaving the caller's drawing state as it was.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_.get());
    if (target) SDL_SetRenderTarget(renderer_.get(), nullptr);
    const bool known = SDL_GetRendererOutputSize(renderer_.get(), &drawableWidth_, &drawableHeight_) == 0;
    if (target) SDL_SetRenderTarget(renderer_.get(), target);
#endif
    // With no usable pixel size, one point is taken as one pixel.
    if (!known) {
        drawableWidth_ = pointWidth_;
        drawableHeight_ = pointHeight_;
    }
}

// fullscreen_ changes only when SDL accepts the switch, so after a failure it still tells the mode
// in force. The sizes are read again either way.
void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refreshSize();
}

void Window::setSize(int w, int h) {
    SDL_SetWindowSize(window_.get(), w, h);
    refreshSize();
}

// Asks for the window's own display mode first, then for the current mode of the display it is on.
// SDL reports a rate of 0 when it is unspecified, which counts as unknown in both steps.
double Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_.get(), title.c_str()); }

bool Window::handleEvent(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_QUIT:
            engine.requestQuit();
            return true;
        // Pausing starts at the first of the two background events; only DIDENTERFOREGROUND undoes
        // it here.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            AppLifecycle::setPaused(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            AppLifecycle::setPaused(false);
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            contentLost_ = true;
            return true;
        case SDL_WINDOWEVENT:
            break;
        default:
            return false;
    }
    // Window events carry the id of their window; those of another window are left for the caller
    // to handle.
    if (e.window.windowID != SDL_GetWindowID(window_.get())) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            contentLost_ = true;
            break;
        // SDL can send both events for one resize; handling both is harmless because refreshSize
        // just reads the current values.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            refreshSize();
            contentLost_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            AppLifecycle::setPaused(true);
            break;
        // The size may have changed while the window was out of sight, so it is read again before
        // the next whole frame.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            AppLifecycle::setPaused(false);
            refreshSize();
            contentLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            AppLifecycle::setFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            AppLifecycle::setFocused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine.requestQuit();
            break;
        default:
            break;
    }
    // Window events of this window without a case above also count as handled.
    return true;
}

}  // namespace platform
