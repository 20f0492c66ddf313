/*
 * Times plain SDL drawing: one texture is built in memory before the timed loop, then each
 * iteration empties the event queue, clears, draws 200 turned copies and presents. The setup and
 * the teardown stay outside the loop, so they do not count.
 */
#include "bench/BareSprites.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace bench {
namespace {

void BM_BareSprites(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) px[y * 64 + x] = 0xFF000000u | (Uint32(x * 4) << 16) | (Uint32(y * 4) << 8);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    // The texture has its own copy of the pixels, so the surface can go.
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int frame = 0;
    for (auto _ : state) {
        for (SDL_Event e; SDL_PollEvent(&e);) continue;  // keep the window responsive
        SDL_RenderClear(r);
        for (int i = 0; i < 200; ++i) {
            // The steps 97 and 61 scatter the sprites with no random source: sprite 100 lands at x
            // = 9700 % 1856 = 420, y = 6100 % 1016 = 4.
            const SDL_FRect d{float((i * 97) % (kWidth - 64)), float((i * 61) % (kHeight - 64)), 64, 64};
            SDL_RenderCopyExF(r, t, nullptr, &d, double((frame * 3 + i * 7) % 360), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        ++frame;
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Waiting in a present uses little CPU time, so wall time is what counts.
BENCHMARK(BM_BareSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace bench
