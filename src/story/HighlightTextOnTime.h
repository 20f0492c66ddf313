#pragma once
// The read-along text of a story page. With the read-to-me voice on, the words of the
// page's current chunk are shown with the spoken one in red, moving on at the stop times
// of the page's timing file (seconds of scaled game time from the frame after
// activation); then the characters freeze and the next arrow pulses. With the voice off
// (or in a language that cannot be voiced) the text is shown chunk by chunk as the page's
// next and previous buttons call NextText / PrevText. Every activation restarts the page;
// deactivation puts the plain text back. Lives on the page object; holds its label,
// buttons and characters by reference.
//
// The label is set only when the shown text changes (one string per highlighted word),
// never on the frames in between.

#include <optional>
#include <string>
#include <vector>

#include "platform/assets/TextAsset.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class GameObject;
class Label;
class SkeletonAnimation;
class SkeletonGraphic;
class SkeletonPlayer;
}  // namespace platform

namespace Nomvale::UI::Story {

class PulsingEffect;

struct Words {
    float data_start = 0;  // seconds
};
struct SpeechData {
    std::vector<Words> words;
};

class HighlightTextOnTime : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    std::vector<float> textHighlighterStopTimeList;
    std::vector<int> sentancesCount;
    float startTime = 0;
    platform::Ref<platform::Label> MeshText;
    platform::Ref<platform::GameObject> AudioSourceObject;
    std::string InitString;
    std::vector<platform::Ref<platform::SkeletonGraphic>> speakingHippos;
    std::vector<platform::Ref<platform::SkeletonAnimation>> animspeakingHippos;
    bool isAuto = false;
    const platform::TextAsset* textAsset = nullptr;
    std::vector<SpeechData> speechDatas;
    platform::Ref<platform::GameObject> nextButton;
    platform::Ref<platform::GameObject> prevButton;
    platform::Ref<PulsingEffect> nextIcon;
    bool replaceTextAsset = true;
    std::optional<std::vector<int>> initialSentencesCount;
    int currentSentanceNo = 0;
    bool goingNext = true;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void CallHighlightingTextMethod();
    platform::Routine HighlightText();
    platform::Routine MuteHippos();
    // Voice off: shows the next chunk (false), or true when the text is finished.
    bool NextText();
    // Voice off: shows the previous chunk (false), or true when the first one was shown.
    bool PrevText();

    // Index in the page text of the word shown red, or -1 (none yet, or the voice is off).
    int highlightedWord() const { return highlighted_; }
    // Since this activation: the last word has been read (voice on) or the last chunk
    // shown (voice off).
    bool textFinished() const { return finished_; }
    // Since this activation: the characters have been stopped (MuteHippos has run).
    bool charactersStill() const { return still_; }

private:
    void setLabel(const std::string& text);
    void showChunk(int chunk);
    // First word of a chunk: the sum of the counts before it.
    int chunkStart(int chunk) const;
    void setPulse(bool on);
    static void setActive(const platform::Ref<platform::GameObject>& object, bool active);

    std::vector<std::string> words_;  // InitString split on spaces, at activation
    std::string line_;                // the label text being built
    int highlighted_ = -1;
    bool finished_ = false;
    bool still_ = false;
};

}  // namespace Nomvale::UI::Story
