#pragma once
// A timed change of a story page's characters: at `time` seconds after the page's timed
// actions start (StoryBase), each entry gives its character the loop flag `loop`. The
// other fields of SpineAnimDataObj serve editing only. Pages are interface panels, so the
// characters are canvas-drawn (SkeletonGraphic). Plain records, copied with the page.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/SkeletonGraphic.h"

namespace Nomvale {

struct SpineAnimDataObj {
    platform::Ref<platform::SkeletonGraphic> skeleton;
    std::vector<std::string> animationNames;
    // The skeleton's data while editing; not owned, not saved.
    const platform::SkeletonData* skeletonDataAsset = nullptr;
    std::string AnimName;
    bool loop = false;

    // Copies the data reference of `skeleton` into skeletonDataAsset.
    void SetDataAsset() {
        const platform::SkeletonGraphic* s = skeleton.get();
        skeletonDataAsset = s ? s->skeletonData() : nullptr;
    }
    // Appends `your_string` while animationNames holds fewer than `cnt` names.
    void SetEnum(std::string your_string, int cnt) {
        if (cnt > 0 && animationNames.size() < static_cast<std::size_t>(cnt))
            animationNames.push_back(std::move(your_string));
    }

    void visitFields(platform::FieldVisitor& v) {
        v("skeleton", skeleton);
        v("animationNames", animationNames);
        v("AnimName", AnimName);
        v("loop", loop);
    }
};

struct SkeletonAnimData {
    float time = 0;  // seconds
    std::vector<SpineAnimDataObj> spineAnimDataObjs;

    void visitFields(platform::FieldVisitor& v) {
        v("time", time);
        v("spineAnimDataObjs", spineAnimDataObjs);
    }
};

}  // namespace Nomvale
