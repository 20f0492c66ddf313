/*
 * Forces the stencil comparison to NotEqual once the base image is created.
 */
#include "games/InvertedImageMask.h"

namespace Nomvale::Games {

void InvertedImageMask::OnCreated() {
    Image::OnCreated();
    setStencilComparison(platform::StencilComparison::NotEqual);
}

}  // namespace Nomvale::Games
