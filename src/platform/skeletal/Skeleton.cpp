/*
 * Holds a pose as local bone values, started as a copy of the setup values, and derives world
 * transforms from it. After a local value changes, world_ is stale until updateWorld() runs.
 */
#include "platform/skeletal/Skeleton.h"

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    const auto& bones = data_->bones();
    // One flat array holds kBonePropertyCount values per bone, addressed through index().
    setup_.resize(bones.size() * kBonePropertyCount);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = bones[i];
        const int bone = static_cast<int>(i);
        setup_[index(bone, BoneProperty::X)] = b.position.x;
        setup_[index(bone, BoneProperty::Y)] = b.position.y;
        setup_[index(bone, BoneProperty::Angle)] = b.angle;
        setup_[index(bone, BoneProperty::ScaleX)] = b.scale.x;
        setup_[index(bone, BoneProperty::ScaleY)] = b.scale.y;
    }
    local_ = setup_;
    world_.resize(bones.size());
    visible_.assign(data_->slots().size(), true);
    picture_.resize(data_->slots().size());
    setToSetupPose();
    updateWorld();
}

void Skeleton::updateWorld() {
    const auto& bones = data_->bones();
    // One pass is enough only if bones() lists each parent before its children, since
    // world_[parent] is read as already updated. A negative parent marks a root.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const int bone = static_cast<int>(i);
        const Affine2 local =
            Affine2::trs({value(bone, BoneProperty::X), value(bone, BoneProperty::Y)}, value(bone, BoneProperty::Angle),
                         {value(bone, BoneProperty::ScaleX), value(bone, BoneProperty::ScaleY)});
        const int parent = bones[i].parent;
        world_[i] = parent >= 0 ? world_[static_cast<std::size_t>(parent)] * local : local;
    }
}

Affine2 Skeleton::slotToSkeleton(int slot) const {
    const SlotData& s = data_->slots()[static_cast<std::size_t>(slot)];
    return boneToSkeleton(s.bone) * Affine2::trs(s.position, s.angle, {1, 1});
}

Rect Skeleton::slotRect(int slot) const {
    const SlotPicture* p = shownPicture(slot);
    if (!p) return {};
    const float w = static_cast<float>(p->width), h = static_cast<float>(p->height);
    // For a 50 by 100 picture with pivot (20, 30) this gives {-20, -70, 50, 100}, which puts the
    // pivot at the origin.
    return {-p->pivot.x, -(h - p->pivot.y), w, h};
}

}  // namespace platform
