#pragma once
// Registers the story carousel's components for scene files; call once before a scene
// that holds the carousel is loaded.

namespace Nomvale {

void RegisterCarouselComponents();

}  // namespace Nomvale
