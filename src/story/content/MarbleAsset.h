#pragma once
// One food marble of a game page: its spoken name, its marble picture, its bare food icon
// (shown in balanced-meal mode) and its colour and name. Asset pointers belong to the
// platform::AssetStore and live for the whole run; a null pointer is a missing asset,
// which only authoring content may hold (the loader rejects it for play).

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "story/content/MarbleInfo.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct MarbleAsset {
    const platform::AudioClip* clip = nullptr;
    const platform::Sprite* sprite = nullptr;
    const platform::Sprite* foodIcon = nullptr;
    MarbleInfo marbleInfo;

    bool operator==(const MarbleAsset&) const = default;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
