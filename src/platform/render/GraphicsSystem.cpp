#include "platform/render/GraphicsSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Engine.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SdlHandles.h"
#include "platform/render/Window.h"

namespace platform {

// The headless device: a surface in memory drawn by SDL's software renderer.
struct SurfaceTarget {
    SurfacePtr surface;  // destroyed after the renderer
    RendererPtr renderer;

    static std::unique_ptr<SurfaceTarget> make(int width, int height, std::string& error) {
        auto t = std::make_unique<SurfaceTarget>();
        t->surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888));
        if (t->surface) t->renderer.reset(SDL_CreateSoftwareRenderer(t->surface.get()));
        if (!t->renderer) {
            error = std::string("cannot make a headless drawing surface: ") + SDL_GetError();
            return nullptr;
        }
        return t;
    }
};

// The screen-sized texture frames are drawn into when the renderer's output keeps no
// pixels between presents.
struct GraphicsSystem::Canvas {
    TexturePtr texture;
    int width = 0, height = 0;
};

GraphicsSystem::GraphicsSystem(Engine& engine) : engine_(engine) {}

GraphicsSystem::~GraphicsSystem() {
    drawer_.reset();  // before the renderer it draws with
    canvas_.reset();
    surface_.reset();
    window_.reset();
}

namespace {

// Decoded pictures are freed soon after their texture is made. glibc would serve such
// large buffers from its heaps after the first one is freed (its mmap threshold grows)
// and keep the freed memory: with a fixed threshold they are mapped and unmapped, so
// freeing gives the memory back.
void returnLargeBuffersOnFree() {
#if defined(__GLIBC__)
    static const bool done = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)done;
#endif
}

}  // namespace

std::unique_ptr<GraphicsSystem> GraphicsSystem::create(Engine& engine, const PlatformConfig& config,
                                                       std::string& error) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    returnLargeBuffersOnFree();
    std::unique_ptr<GraphicsSystem> g(new GraphicsSystem(engine));
    SDL_Renderer* renderer = nullptr;
    if (config.headless) {
        g->surface_ = SurfaceTarget::make(config.width, config.height, error);
        if (!g->surface_) return nullptr;
        renderer = g->surface_->renderer.get();
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        g->window_ = Window::open(config, error);
        if (!g->window_) return nullptr;
        renderer = g->window_->sdlRenderer();
    }
    g->drawer_ = std::make_unique<SceneDrawer>(renderer, engine.assets().contentRoot());
    // Headless pictures stay filtered (they stand for the real window in tests).
    if (g->window_ && g->drawer_->painter().software()) g->drawer_->painter().setFastScaling(true);
    if (g->window_) {
        // The software renderer draws into the window's surface, which keeps its pixels;
        // other renderers may keep them or not.
        g->keepsPixels_ = g->drawer_->painter().software();
        g->pixelChecks_ = g->keepsPixels_ ? kPixelChecks : 0;
        // Pacing stands in for presents that wait for the display: none where they were
        // asked not to (SDL_RENDER_VSYNC=0, as the benchmarks do).
        const char* vsync = SDL_GetHint(SDL_HINT_RENDER_VSYNC);
        g->cap_ = vsync && vsync[0] == '0' ? 0 : g->window_->refreshRate();
    }
    AppLifecycle::reset();
    return g;
}

int GraphicsSystem::outputWidth() const { return window_ ? window_->drawableWidth() : surface_->surface->w; }
int GraphicsSystem::outputHeight() const { return window_ ? window_->drawableHeight() : surface_->surface->h; }

DeviceRect GraphicsSystem::gameArea() const {
    const int w = outputWidth(), h = outputHeight();
    if (h <= w) return {0, 0, w, h};
    const int band = std::max(1, int(std::lround(double(w) * 9 / 16)));
    return {0, (h - band) / 2, w, band};
}

int GraphicsSystem::width() const { return gameArea().w; }
int GraphicsSystem::height() const { return gameArea().h; }

void GraphicsSystem::resize(int width, int height) {
    if (window_) {
        window_->setSize(width, height);
        return;
    }
    std::string error;
    auto next = SurfaceTarget::make(width, height, error);
    if (!next) {
        Log::Error(error);
        return;
    }
    drawer_.reset();
    canvas_.reset();  // its texture belongs to the old surface's renderer
    surface_ = std::move(next);
    drawer_ = std::make_unique<SceneDrawer>(surface_->renderer.get(), engine_.assets().contentRoot());
}

bool GraphicsSystem::handleEvent(const SDL_Event& event) {
    if (window_) return window_->handleEvent(event, engine_);
    if (event.type == SDL_QUIT) {
        engine_.requestQuit();
        return true;
    }
    return false;
}

void GraphicsSystem::layoutCanvases() {
    SceneDrawer::layoutCanvases(engine_.scene(), {float(width()), float(height())});
}

void GraphicsSystem::beginFrame(Engine&) {
    if (window_) {
        // In the background the loop waits for the next event (restore, focus, quit)
        // instead of drawing; the input system polls and hands it over after this.
        while (AppLifecycle::shouldSleep() && !engine_.quitRequested() && !SDL_WaitEventTimeout(nullptr, 500)) {}
        window_->refreshSize();
    }
    layoutCanvases();
}

SDL_Texture* GraphicsSystem::screenTarget() {
    // A letterboxed frame is drawn apart and copied into its band.
    if (!canvas_ && letterboxed()) canvas_ = std::make_unique<Canvas>();
    if (!canvas_) return nullptr;
    const int w = width(), h = height();
    if (!canvas_->texture || canvas_->width != w || canvas_->height != h) {
        SDL_Renderer* r = drawer_->painter().renderer();
        canvas_->texture.reset();
        canvas_->texture.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!canvas_->texture) {
            // Without it every frame is drawn whole into the window.
            Log::Warning(std::string("cannot make the screen texture, frames are drawn whole: ") + SDL_GetError());
            canvas_.reset();
            return nullptr;
        }
        SDL_SetTextureBlendMode(canvas_->texture.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas_->texture.get(), SDL_ScaleModeNearest);
        canvas_->width = w;
        canvas_->height = h;
        drawer_->forgetLastFrame();
    }
    return canvas_->texture.get();
}

bool GraphicsSystem::drawFrame(bool whole) {
    layoutCanvases();
    SDL_Texture* target = screenTarget();
    drawer_->painter().setScreenTarget(target);
    if (!target && (!keepsPixels_ || pixelChecks_ < kPixelChecks)) drawer_->forgetLastFrame();
    const int w = width(), h = height();
    bool changed = drawer_->describe(engine_.scene(), w, h);
    // The first frame presented, and captures, wait for the pictures they show (a second
    // look may ask for more: a finer texture, a mask's silhouette).
    Painter& painter = drawer_->painter();
    // Pictures released while unused and shown again are waited for too.
    for (int round = 0; round < 4 && (whole || (window_ && !presentedOnce_) || painter.reloadingPictures()) &&
                        painter.picturesPending();
         ++round) {
        painter.finishPictures();
        changed = drawer_->describe(engine_.scene(), w, h);
    }
    if (!changed && !whole) {
        ++framesSkipped_;
        return false;
    }
    const auto regions = drawer_->changedRegions();
    const DeviceRect screen{0, 0, w, h};
    const bool part = !whole && !(regions.size() == 1 && regions[0] == screen);
    drawer_->drawDescribed(part ? regions : std::span<const DeviceRect>{});
    ++framesDrawn_;
    if (part) ++framesInPart_;
    if (window_) {
        if (unpresented_ || !part)
            unpresentedRegions_.assign(1, screen);
        else
            unpresentedRegions_.assign(regions.begin(), regions.end());
        unpresented_ = true;
    }
    return true;
}

void GraphicsSystem::checkKeptPixels() {
    // The first frames are drawn whole; the second and third are read back before and
    // after their present: the same pixels after both, and the window keeps them.
    if (pixelChecks_ >= kPixelChecks || canvas_ || !presentedHash_) return;
    const bool kept = screenHash() == presentedHash_;
    presentedHash_ = 0;
    if (kept && ++pixelChecks_ == kPixelChecks) {
        keepsPixels_ = true;
        Log::Info("the window keeps its pixels between presents: changed frames are drawn in part");
    } else if (!kept) {
        pixelChecks_ = kPixelChecks;
        canvas_ = std::make_unique<Canvas>();
        Log::Info("the window does not keep its pixels between presents: frames are drawn into a texture");
    }
}

void GraphicsSystem::composeLetterbox() {
    if (!canvas_ || !canvas_->texture) return;
    SDL_Renderer* r = drawer_->painter().renderer();
    const DeviceRect a = gameArea();
    const SDL_Rect band{a.x, a.y, a.w, a.h};
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, canvas_->texture.get(), nullptr, &band);
}

void GraphicsSystem::present() {
    SDL_Renderer* r = window_->sdlRenderer();
    // (Not the first frame: it shows as soon as it can.)
    if (presentedOnce_ && pixelChecks_ < kPixelChecks && !canvas_) presentedHash_ = screenHash();
    const bool boxed = letterboxed();
    if (boxed) {
        composeLetterbox();
    } else if (canvas_ && canvas_->texture) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, canvas_->texture.get(), nullptr, nullptr);
    }
    const auto& u = unpresentedRegions_;
    if (!boxed && drawer_->painter().software() && !u.empty() && !(u[0] == DeviceRect{0, 0, width(), height()})) {
        // The window's surface is sent to the display only where it was drawn.
        SDL_RenderFlush(r);
        std::vector<SDL_Rect>& rects = presentRects_;
        rects.clear();
        for (const DeviceRect& d : u) rects.push_back({d.x, d.y, d.w, d.h});
        SDL_UpdateWindowSurfaceRects(window_->sdlWindow(), rects.data(), int(rects.size()));
    } else {
        SDL_RenderPresent(r);
    }
    unpresented_ = false;
    presentedOnce_ = true;
}

void GraphicsSystem::pace() {
    if (cap_ <= 0) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const auto period = Uint64(double(frequency) / cap_);
    const Uint64 now = SDL_GetPerformanceCounter();
    // After the first frame (which took the start-up) the next one starts at once: frames
    // are paced from there.
    if (nextFrame_ == 0) {
        nextFrame_ = now;
        return;
    }
    if (now > nextFrame_ + period) nextFrame_ = now;  // fell behind
    nextFrame_ += period;
    if (nextFrame_ > now) SDL_Delay(Uint32((nextFrame_ - now) * 1000 / frequency));
}

void GraphicsSystem::render(Engine&) {
    if (window_) {
        if (!window_->minimized()) {
            if (window_->takeContentLost()) {
                drawer_->forgetLastFrame();
                // A new size or mode may come with other buffers: they are checked again.
                if (!canvas_ && !drawer_->painter().software()) {
                    keepsPixels_ = false;
                    pixelChecks_ = 0;
                    presentedHash_ = 0;
                }
                unpresented_ = true;
                unpresentedRegions_.assign(1, DeviceRect{0, 0, width(), height()});
            }
            checkKeptPixels();
            drawFrame(false);
            if (unpresented_) present();
        }
        pace();
    } else if (drawEveryFrame_) {
        drawFrame(false);
    }
}

PixelImage GraphicsSystem::capture() {
    drawFrame(true);
    unpresentedRegions_.assign(1, DeviceRect{0, 0, width(), height()});
    return readPixels();
}

std::uint64_t GraphicsSystem::screenHash() {
    // Read in strips: a small buffer, whatever the screen's size.
    const int w = width(), h = height(), rows = 32;
    std::vector<std::uint8_t> strip(std::size_t(w) * rows * 4);
    SDL_Renderer* r = drawer_->painter().renderer();
    std::uint64_t hash = std::uint64_t(w) << 32 | std::uint32_t(h);
    for (int y = 0; y < h; y += rows) {
        const SDL_Rect part{0, y, w, std::min(rows, h - y)};
        if (SDL_RenderReadPixels(r, &part, SDL_PIXELFORMAT_RGBA32, strip.data(), w * 4) != 0) return 0;
        hash = hashBytes(hash, strip.data(), std::size_t(w) * std::size_t(part.h) * 4);
    }
    return hash | 1;  // never 0: no hash
}

PixelImage GraphicsSystem::readPixels() {
    // Letterboxed, the whole output: the band and the black above and below it.
    const bool boxed = letterboxed() && canvas_ && canvas_->texture;
    if (boxed) composeLetterbox();
    const int w = boxed ? outputWidth() : width(), h = boxed ? outputHeight() : height();
    PixelImage image(w, h);
    SDL_Renderer* r = drawer_->painter().renderer();
    const int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels().data(), w * 4);
    if (boxed) SDL_SetRenderTarget(r, canvas_->texture.get());
    if (read != 0) {
        Log::Error(std::string("cannot read the drawn picture: ") + SDL_GetError());
        return {};
    }
    return image;
}

bool GraphicsSystem::screenshot(const std::filesystem::path& file, std::string& error) {
    const PixelImage image = capture();
    if (image.empty()) {
        error = "nothing could be read from the screen";
        return false;
    }
    return image.savePng(file, error);
}

void GraphicsSystem::shutdown(Engine&) {}

}  // namespace platform
