#pragma once
// Speaks English text with flite's us_slt voice and times every word from the
// synthesizer's own segments. The text's words are the read-along's words: the text split
// at every space. Each word is given to flite as one or more whitespace-free tokens (its
// pieces with letters or digits; pure punctuation such as a dash is not spoken), so every
// flite token maps back to exactly one text word, and numbers ("21", "3rd") are timed as
// the one text word they are written as.
//
// Stop time of word i (seconds from the clip's start): when the next spoken word starts to
// be heard, so a pause after a word stays with it; for the last spoken word, when it ends.
// A word that is not spoken (a free-standing dash) gets no time of its own: its stop time
// equals the one before it.
//
// One Narrator per process (flite's voice registration is global); not thread-safe.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/content/WordTimingFile.h"

namespace Nomvale::Author {

struct Narration {
    std::vector<float> samples;  // mono, -1..1
    int sampleRate = 0;          // Hz
    std::vector<std::string> words;
    std::vector<float> stopTimes;  // seconds, one per word
    // When each word is heard (seconds from the clip's start, from its first phone to the
    // end of its last), one per word; empty for a word that is not spoken.
    std::vector<std::optional<WordTimingFile::Span>> spoken;
};

class Narrator {
public:
    Narrator();
    // Throws std::runtime_error when flite is not available or produced nothing usable.
    Narration Speak(std::string_view text);

    // The whitespace-free pieces of one text word that flite is given (normalised
    // quotes/apostrophes, punctuation-only pieces dropped; a dropped dash or ellipsis
    // leaves a comma on the piece before it so the pause is kept).
    static std::vector<std::string> SpokenPieces(std::string_view word);
};

}  // namespace Nomvale::Author
