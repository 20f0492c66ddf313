#pragma once
// An interface picture drawn only outside the mask it sits in: a cut-out decoration. It is
// an Image whose stencil comparison is fixed to NotEqual, whatever the scene file says, so
// inside a Mask it is hidden exactly where the mask shows its content and drawn elsewhere.

#include "platform/render/Image.h"

namespace Nomvale::Games {

class InvertedImageMask : public platform::Image {
public:
    void OnCreated() override;
};

}  // namespace Nomvale::Games
