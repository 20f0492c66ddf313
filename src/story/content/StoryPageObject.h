#pragma once
// One page of a story: its text (a localized-string reference into table "Stories") and
// the word timings of its narration. textAssetFr is optional; without it the English
// timings serve in French too. Value record: readers get a copy.

#include "platform/assets/TextAsset.h"
#include "platform/localization/LocalizedString.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StoryPageObject {
    platform::LocalizedString storyText;
    const platform::TextAsset* textAsset = nullptr;
    const platform::TextAsset* textAssetFr = nullptr;

    // The timing file for French: textAssetFr, or textAsset when there is none.
    const platform::TextAsset* frenchTimings() const { return textAssetFr ? textAssetFr : textAsset; }

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
