#pragma once
// Installs pointer and keyboard input and the interface controls into an engine: registers
// Button, Scrollbar, ScrollRect, the layout groups and ContentSizeFitter for scene files,
// adds the Input and UiSystem systems, and connects the automation driver's pointer, key
// and back hooks to Input's injection.

namespace platform {

class Engine;
struct PlatformConfig;

void installInput(Engine& engine, const PlatformConfig& config);

}  // namespace platform
