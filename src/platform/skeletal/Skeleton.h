#pragma once
// The pose of one character built from shared SkeletonData: the current local values of
// every bone (set to the setup pose, then changed by an AnimationState) and the bone and
// slot maps that drawing uses. Units: skeleton pixels, y up; degrees counter-clockwise.
//
// Lifecycle: made from its data; setToSetupPose() and the animation write local values,
// updateWorld() computes the maps from them.

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }

    // Local value of a bone property (absolute: position in pixels, angle in degrees,
    // scale factors), and its setup value.
    float value(int bone, BoneProperty p) const { return local_[index(bone, p)]; }
    void setValue(int bone, BoneProperty p, float v) { local_[index(bone, p)] = v; }
    float setupValue(int bone, BoneProperty p) const { return setup_[index(bone, p)]; }
    void setToSetupPose() {
        local_ = setup_;
        for (std::size_t i = 0; i < picture_.size(); ++i) picture_[i] = data_->slots()[i].setupPicture;
    }

    void updateWorld();
    // Map from a bone's space to skeleton space (after updateWorld).
    const Affine2& boneToSkeleton(int bone) const { return world_[static_cast<std::size_t>(bone)]; }
    // Map from a slot's picture space (pixels, origin on its pivot, y up) to skeleton space.
    Affine2 slotToSkeleton(int slot) const;
    // The slot picture's rectangle in its picture space (empty when it shows none).
    Rect slotRect(int slot) const;

    // The picture a slot shows (a choice of SlotData: kNoPicture, kOwnPicture or an
    // attachment), set by the setup pose and the animations' attachment timelines.
    int slotPicture(int slot) const { return picture_[static_cast<std::size_t>(slot)]; }
    void setSlotPicture(int slot, int choice) { picture_[static_cast<std::size_t>(slot)] = choice; }
    // What it shows; nullptr for none.
    const SlotPicture* shownPicture(int slot) const {
        return data_->slots()[static_cast<std::size_t>(slot)].pictureAt(slotPicture(slot));
    }

    bool slotVisible(int slot) const { return visible_[static_cast<std::size_t>(slot)]; }
    void setSlotVisible(int slot, bool visible) { visible_[static_cast<std::size_t>(slot)] = visible; }

private:
    static std::size_t index(int bone, BoneProperty p) {
        return static_cast<std::size_t>(bone) * kBonePropertyCount + static_cast<std::size_t>(p);
    }
    std::shared_ptr<const SkeletonData> data_;
    std::vector<float> setup_;
    std::vector<float> local_;
    std::vector<Affine2> world_;
    std::vector<bool> visible_;
    std::vector<int> picture_;
};

}  // namespace platform
