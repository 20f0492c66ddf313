#pragma once
// The bare SDL2 frame the engine's frames are measured beside: 200 rotated 64x64 sprites
// drawn with SDL directly and presented, at 1920x1080. Registered as BM_BareSprites by the
// benchmark programs that link BareSprites.cpp.

namespace bench {

inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;

}  // namespace bench
