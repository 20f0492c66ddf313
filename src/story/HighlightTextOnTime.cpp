/*
 * Shows a story page's text in a label in one of two ways, which OnEnabled picks from the voice
 * setting. With the voice on, the HighlightText routine walks through the chunks and colours one
 * word at a time; with it off, NextText and PrevText move a chunk cursor. Both ways read words_
 * and sentancesCount, which OnEnabled prepares first. Both also use MuteHippos, which freezes the
 * characters and then starts the arrow's pulse: after the reading in the first case, straight away
 * in the second.
 */
#include "story/HighlightTextOnTime.h"

#include <algorithm>
#include <string_view>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "story/content/WordTimingFile.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::UI::Story {

namespace {
constexpr int kAutoChunkWords = 6;
constexpr float kUntimedWordSeconds = 0.3f;
constexpr float kMuteMixSeconds = 0.05f;
constexpr float kMuteWaitSeconds = 0.1f;
// Tolerance in seconds for a wait that is zero but for floating-point rounding.
constexpr double kDueEpsilon = 1e-6;
constexpr std::string_view kRedOpen = "<color=#FF0000>";
constexpr std::string_view kRedClose = "</color> ";

bool LanguageCanBeVoiced() { return StoryEffectsContext::language() == Localization::Language::English; }
}  // namespace

void HighlightTextOnTime::visitFields(platform::FieldVisitor& v) {
    v("sentancesCount", sentancesCount);
    v("startTime", startTime);
    v("MeshText", MeshText);
    v("AudioSourceObject", AudioSourceObject);
    v("speakingHippos", speakingHippos);
    v("animspeakingHippos", animspeakingHippos);
    v("isAuto", isAuto);
    v("textAsset", textAsset);
    v("prevButton", prevButton);
    v("nextIcon", nextIcon);
    v("replaceTextAsset", replaceTextAsset);
}

void HighlightTextOnTime::setActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->setActive(active);
}

void HighlightTextOnTime::setPulse(bool on) {
    if (PulsingEffect* pulse = nextIcon.get()) pulse->setEnabled(on);
}

void HighlightTextOnTime::setLabel(const std::string& text) {
    if (platform::Label* label = MeshText.get(); label && label->text() != text) label->setText(text);
}

void HighlightTextOnTime::OnCreated() {
    Behaviour::OnCreated();
    if (const platform::Label* label = MeshText.get()) InitString = label->text();
    // The next button is not an editor field: it is taken to be the parent of the pulsing icon,
    // and stays unset when there is no icon.
    if (const PulsingEffect* pulse = nextIcon.get())
        nextButton = platform::Ref<platform::GameObject>(pulse->gameObject().parent());
}

void HighlightTextOnTime::OnEnabled() {
    // Auto mode and unvoiced languages overwrite sentancesCount further down. The counts found at
    // the first activation are kept and put back here, so a later activation in another language
    // starts from the authored chunks again.
    if (initialSentencesCount)
        sentancesCount = *initialSentencesCount;
    else
        initialSentencesCount = sentancesCount;

    setPulse(false);
    setLabel({});
    goingNext = true;
    highlighted_ = -1;
    finished_ = false;
    still_ = false;

    const StoryPageObject* page = StoryEffectsContext::currentPage();
    // Without a current page InitString keeps its earlier value, at first the label text read in
    // OnCreated.
    if (page)
        InitString = platform::localize(page->storyText);
    else
        platform::Log::Warning("HighlightTextOnTime: no current story page for " + gameObject().path());

    if (textAsset) {
        if (replaceTextAsset && page) {
            const bool french = StoryEffectsContext::language() == Localization::Language::French;
            // May give null when the page has no file for the language; the branch below then only
            // logs, and the words fall back to the fixed time per word.
            textAsset = french ? page->frenchTimings() : page->textAsset;
        }
        speechDatas.clear();
        if (textAsset) {
            std::string error;
            // A file that fails to parse leaves speechDatas empty, so the page is still read, at
            // kUntimedWordSeconds per word.
            if (auto times = WordTimingFile::Parse(textAsset->text, &error)) {
                SpeechData all;
                all.words.reserve(times->size());
                for (const float t : *times) all.words.push_back({t});
                speechDatas.push_back(std::move(all));
            } else {
                platform::Log::Error("Timing file " + textAsset->path + " cannot be used: " + error);
            }
        } else {
            platform::Log::Warning("No timing file for the selected language on " + gameObject().path());
        }
        textHighlighterStopTimeList = {};
    }
    // Flattens the times into one list in which entry i belongs to word i of the whole page, not
    // of a chunk.
    for (const SpeechData& speech : speechDatas)
        for (const Words& w : speech.words) textHighlighterStopTimeList.push_back(w.data_start);

    words_ = WordTimingFile::SplitWords(InitString);
    // Cuts the text into chunks of six words with the remainder last: 14 words give 6, 6 and 2. An
    // empty text gives no chunks.
    if (isAuto || !LanguageCanBeVoiced()) {
        sentancesCount.clear();
        for (std::size_t i = 0; i < words_.size(); i += kAutoChunkWords)
            sentancesCount.push_back(static_cast<int>(std::min<std::size_t>(kAutoChunkWords, words_.size() - i)));
    }

    currentSentanceNo = 0;
    setActive(nextButton, true);
    // No step back from the start of the first page, whatever the mode.
    setActive(prevButton, StoryEffectsContext::pageNO() != 0);

    if (StoryEffectsContext::vocalEnabled()) {
        setActive(nextButton, false);
        // The start is deferred, so the page may have been deactivated by the time the call comes;
        // CallHighlightingTextMethod therefore checks that the object is still active before it
        // starts the routine.
        Invoke("CallHighlightingTextMethod", 0, [this] { CallHighlightingTextMethod(); });
    } else {
        StartRoutine(MuteHippos());
        // goingNext is true and currentSentanceNo is 0 at this point, so this call shows chunk 0.
        NextText();
    }
}

void HighlightTextOnTime::OnDisabled() {
    highlighted_ = -1;
    if (platform::Label* label = MeshText.get()) label->setText(InitString);
    setPulse(false);
}

void HighlightTextOnTime::CallHighlightingTextMethod() {
    if (gameObject().activeInHierarchy()) StartRoutine(HighlightText());
}

// Reads the page chunk by chunk. The label is rebuilt for each word, with the whole chunk as text
// and word i wrapped in the red tags, and the routine then sleeps until that word's stop time.
platform::Routine HighlightTextOnTime::HighlightText() {
    const int pageNO = StoryEffectsContext::pageNO();
    if (pageNO > 3) setActive(nextButton, false);
    // MuteHippos leaves the characters at time scale 0, so a new reading has to set them going
    // again.
    for (const auto& hippo : speakingHippos)
        if (hippo) hippo->setTimeScale(1);
    for (const auto& hippo : animspeakingHippos)
        if (hippo) hippo->setTimeScale(1);

    words_ = WordTimingFile::SplitWords(InitString);
    setLabel({});
    const int wordCount = static_cast<int>(words_.size());
    const int stopCount = static_cast<int>(textHighlighterStopTimeList.size());
    // Every word is due at a time counted from this start, so the rounding of each wait to
    // whole frames never adds up: word i turns red on the first frame at or after
    // start + its predecessor's stop time.
    const double start = engine().time().time();
    double due = start;  // when the word being shown hands over to the next one
    int s = 0;
    for (const int n : sentancesCount) {
        // Clamped because the authored counts may add up to more words than the text has; a chunk
        // that starts past the end is then passed over.
        const int end = std::min(s + n, wordCount);
        for (int i = s; i < end; ++i) {
            line_.clear();
            for (int w = s; w < end; ++w) {
                if (w == i) {
                    line_ += kRedOpen;
                    line_ += words_[static_cast<std::size_t>(w)];
                    line_ += kRedClose;
                } else {
                    line_ += words_[static_cast<std::size_t>(w)];
                    line_ += ' ';
                }
            }
            setLabel(line_);
            highlighted_ = i;
            // With stop times 0.4 and 0.9, word 0 is red until start + 0.4 and word 1 until start
            // + 0.9. A third word without a stop time builds on the previous due time and lasts
            // until start + 1.2.
            due = i < stopCount ? start + textHighlighterStopTimeList[static_cast<std::size_t>(i)]
                                : due + kUntimedWordSeconds;
            // A word whose turn is already over (a stop time within the same frame) is
            // passed over at once.
            const double left = due - engine().time().time();
            if (left > kDueEpsilon) co_await platform::WaitForSeconds(static_cast<float>(left));
        }
        s += n;
    }
    finished_ = true;

    // Pages numbered 0 to 3 get their next button back once the reading is over; on later pages it
    // stays hidden.
    if (pageNO <= 3) {
        setActive(nextButton, true);
        platform::Log::Info("2345 Nextbutton set true");
    }
    StartRoutine(MuteHippos());
}

// Stops the characters one after another, each taking about 0.1 s, so three need about 0.3 s. A
// character is blended to the empty animation, given its old animation again from the start and
// then frozen, which leaves it in that animation's opening pose instead of in mid-speech.
platform::Routine HighlightTextOnTime::MuteHippos() {
    std::vector<platform::SkeletonPlayer*> characters;
    for (const auto& hippo : speakingHippos)
        if (hippo) characters.push_back(hippo.get());
    for (const auto& hippo : animspeakingHippos)
        if (hippo) characters.push_back(hippo.get());
    for (platform::SkeletonPlayer* character : characters) {
        // Copied into a string before the track is emptied, because the name is needed again after
        // the wait.
        const std::string playing(character->animationName(0));
        character->SetEmptyAnimation(0, kMuteMixSeconds);
        co_await platform::WaitForSeconds(kMuteWaitSeconds);
        character->SetAnimation(0, playing, true);
        character->setTimeScale(0);
    }
    // Reached after the last character, so the pulse does not start while one is still moving.
    // With no characters it happens at once.
    still_ = true;
    setPulse(true);
}

// With counts 6, 6 and 2, chunk 2 starts at word 12. An index past the last chunk gives the sum of
// all the counts.
int HighlightTextOnTime::chunkStart(int chunk) const {
    int s = 0;
    for (int k = 0; k < chunk && k < static_cast<int>(sentancesCount.size()); ++k)
        s += sentancesCount[static_cast<std::size_t>(k)];
    return s;
}

// The chunk must be a valid index into sentancesCount, which is read without a check; the end is
// clamped to the number of words.
void HighlightTextOnTime::showChunk(int chunk) {
    const int s = chunkStart(chunk);
    const int end = std::min(s + sentancesCount[static_cast<std::size_t>(chunk)], static_cast<int>(words_.size()));
    line_.clear();
    for (int w = s; w < end; ++w) {
        line_ += words_[static_cast<std::size_t>(w)];
        line_ += ' ';
    }
    setLabel(line_);
}

// The meaning of currentSentanceNo depends on goingNext. While it is true, the number is the chunk
// to show next; after a step back it is false and the number is the chunk on screen, so it must be
// raised by one first. After going back to chunk 0, for example, the next call shows chunk 1 and
// leaves the number at 2.
bool HighlightTextOnTime::NextText() {
    setActive(nextButton, true);
    int s = currentSentanceNo;
    if (!goingNext) {
        s = s + 1;
        currentSentanceNo = s;
    }
    const int chunks = static_cast<int>(sentancesCount.size());
    if (s >= chunks) return true;
    const int pageNO = StoryEffectsContext::pageNO();
    setActive(prevButton, s > 0 || pageNO != 0);
    // Must come after the button was switched on at the top: on pages numbered above 3 the last
    // chunk hides it again.
    if (currentSentanceNo >= chunks - 1 && pageNO > 3) setActive(nextButton, false);
    if (currentSentanceNo >= chunks - 1) finished_ = true;
    showChunk(currentSentanceNo);
    goingNext = true;
    ++currentSentanceNo;
    return false;
}

bool HighlightTextOnTime::PrevText() {
    // Going forward, the cursor is one past the chunk on screen, so the chunk before that is two
    // back: with chunk 1 shown the cursor is 2 and c is 0. After a step back the cursor is the
    // shown chunk itself, and one back is enough.
    const int c = currentSentanceNo - (goingNext ? 2 : 1);
    currentSentanceNo = c;
    if (c < 0) return true;
    if (c == 0 && StoryEffectsContext::pageNO() == 0) setActive(prevButton, false);
    showChunk(c);
    goingNext = false;
    // The last chunk of a later page may have hidden the next button; after a step back there is a
    // chunk ahead again.
    setActive(nextButton, true);
    return false;
}

}  // namespace Nomvale::UI::Story
