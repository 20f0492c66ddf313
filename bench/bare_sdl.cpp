// A bare SDL2 program, the yardstick of the drawing benchmarks.
//   bare_sdl                      init, window, renderer, one present: prints the time to
//                                 that first frame and the peak resident memory
//   bare_sdl --sprites N --frames F [--size WxH] [--picture FILE]
//                                 draws N rotated 64x64 sprites per frame, F frames, and
//                                 prints the mean milliseconds per frame
//   bare_sdl --idle SECONDS       clears and presents at 60 frames per second (sleeping
//                                 when presents do not wait for the display) for that long
// The renderer is SDL's default; SDL_RENDER_DRIVER=software picks the software one, and
// SDL_RENDER_VSYNC=0 keeps presents from waiting for the display.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <sys/resource.h>

namespace {

double peakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A 64x64 picture with an alpha edge, made in memory so the program needs no files.
SDL_Texture* makeSprite(SDL_Renderer* r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x - 31.5, y - 31.5);
            const Uint32 a = d < 30 ? 255 : d < 32 ? Uint32(255 * (32 - d) / 2) : 0;
            px[y * 64 + x] = (a << 24) | (Uint32(x * 4) << 16) | (Uint32(y * 4) << 8) | 0x80;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The yardstick of an idle screen: a clear and a present per display refresh for
// `seconds`; the number of frames presented.
long presentIdle(SDL_Renderer* r, double seconds) {
    const auto period = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    const auto end =
        next + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    long presented = 0;
    while (std::chrono::steady_clock::now() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        ++presented;
        next += period;
        const auto now = std::chrono::steady_clock::now();
        if (next > now)
            SDL_Delay(Uint32(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        else
            next = now;
    }
    return presented;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    int sprites = 0, frames = 0, width = 1920, height = 1080;
    double idleSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sprites") && i + 1 < argc)
            sprites = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--idle") && i + 1 < argc)
            idleSeconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (idleSeconds > 0) {
        std::printf("bare_sdl renderer=%s idle_frames=%ld\n", info.name, presentIdle(r, idleSeconds));
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        SDL_Quit();
        return 0;
    }
    if (sprites <= 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("bare_sdl renderer=%s first_frame_ms=%.1f peak_rss_mib=%.1f\n", info.name, ms, peakRssMiB());
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        SDL_Quit();
        return 0;
    }
    SDL_Texture* t = makeSprite(r);
    std::vector<SDL_FRect> places(static_cast<std::size_t>(sprites));
    for (int i = 0; i < sprites; ++i)
        places[std::size_t(i)] = {float((i * 97) % (width - 64)), float((i * 61) % (height - 64)), 64, 64};
    double total = 0;
    for (int f = -10; f < frames; ++f) {  // 10 warm-up frames
        const auto t0 = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_RenderClear(r);
        for (int i = 0; i < sprites; ++i)
            SDL_RenderCopyExF(r, t, nullptr, &places[std::size_t(i)], double((f * 3 + i * 7) % 360), nullptr,
                              SDL_FLIP_NONE);
        SDL_RenderPresent(r);
        if (f >= 0) total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    std::printf("bare_sdl renderer=%s sprites=%d frame_ms=%.2f\n", info.name, sprites, total / std::max(frames, 1));
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
