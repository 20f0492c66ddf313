#pragma once
// Installs drawing into an engine: registers the drawing components (Camera,
// SpriteRenderer, SpriteMask, LineRenderer, Canvas, CanvasScaler, Image, Label, Mask,
// RectMask2D) with ComponentRegistry::global(), adds the GraphicsSystem (a window, or the
// headless surface when config.headless) and fills the automation driver's screen hooks
// (screenPointOf, screenshot, pause/resume/focus/blur).

#include <string>

#include "platform/PlatformConfig.h"

namespace platform {

class Engine;

// False (and the reason) when no window or surface can be made.
bool installGraphics(Engine& engine, const PlatformConfig& config, std::string& error);
// Registers the component classes only (tools that load scenes without drawing).
void registerGraphicsComponents();

}  // namespace platform
