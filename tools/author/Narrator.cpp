/*
 * Turns a text into speech samples and, for each written word, the time at which the reading moves
 * on from it. Speak() splits the text into words, has SpokenPieces() cut each word into pieces
 * that flite should read as one token each, and remembers which word each piece came from. After
 * the synthesis it walks flite's tokens in the same order and carries their times back to the
 * words. Built without flite, the class can still cut words into pieces, but Speak() throws.
 */
#include "Narrator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

#include "story/content/WordTimingFile.h"

#ifdef NOMVALE_HAVE_FLITE
#include <flite/flite.h>
// flite's main header does not declare the voices, so this one is declared here, with C linkage to
// match the library.
extern "C" cst_voice* register_cmu_us_slt(const char* voxdir);
#endif

namespace Nomvale::Author {
namespace {

// Plain ASCII on purpose of the ranges given: it does not depend on the locale, and the bytes of a
// UTF-8 mark do not count as letters.
bool isAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Typographic marks mapped to what flite's English front end understands.
std::string normalise(std::string_view word) {
    // Dashes and ellipses get spaces around them, so they come apart from the words they join: a
    // dash between "wait" and "what" yields three parts.
    static const std::pair<std::string_view, std::string_view> kMap[] = {
        {"\xE2\x80\x99", "'"},
        {"\xE2\x80\x98", "'"},
        {"\xE2\x80\x9C", "\""},
        {"\xE2\x80\x9D", "\""},
        {"\xC2\xAB", "\""},
        {"\xC2\xBB", "\""},
        {"\xE2\x80\x94", " - "},
        {"\xE2\x80\x93", " - "},
        {"\xE2\x80\xA6", " ... "},
        {"\xC2\xA0", " "},
        {"\t", " "},
        {"\n", " "},
        {"\r", " "},
    };
    std::string out;
    // Walks the bytes and copies those that start no listed mark. No mark in the table begins with
    // another, so the order of the entries does not matter.
    for (std::size_t i = 0; i < word.size();) {
        bool mapped = false;
        for (const auto& [from, to] : kMap)
            if (word.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                mapped = true;
                break;
            }
        if (!mapped) out += word[i++];
    }
    return out;
}

#ifdef NOMVALE_HAVE_FLITE
cst_voice* voice() {
    // Registered once, at the first call, and shared from then on. A failed registration stays
    // null, which the constructor turns into an exception.
    static cst_voice* v = [] {
        flite_init();
        return register_cmu_us_slt(nullptr);
    }();
    return v;
}

using Span = WordTimingFile::Span;

// Start (end of the segment before its first phone) and end of a word's phones.
std::optional<Span> wordSpan(const cst_item* word) {
    // Goes down from the word to its syllables and from those to their phones, taking the first
    // phone of the first syllable and the last of the last. A word without phones has no span.
    const cst_item* syl = item_as(word, "SylStructure");
    if (!syl || !item_daughter(syl) || !item_last_daughter(syl)) return std::nullopt;
    const cst_item* first = item_daughter(item_daughter(syl));
    const cst_item* last = item_last_daughter(item_last_daughter(syl));
    if (!first || !last) return std::nullopt;
    const cst_item* firstSeg = item_as(first, "Segment");
    const cst_item* lastSeg = item_as(last, "Segment");
    if (!firstSeg || !lastSeg) return std::nullopt;
    // Segments carry only their end time, so a start is the end of the segment before. The very
    // first segment has none before it and starts at 0.
    const cst_item* before = item_prev(firstSeg);
    return Span{before ? item_feat_float(before, "end") : 0.0f, item_feat_float(lastSeg, "end")};
}

struct UttDeleter {
    void operator()(cst_utterance* u) const { delete_utterance(u); }
};
#endif

}  // namespace

Narrator::Narrator() {
#ifdef NOMVALE_HAVE_FLITE
    if (!voice()) throw std::runtime_error("flite: cannot register the cmu_us_slt voice");
#endif
}

std::vector<std::string> Narrator::SpokenPieces(std::string_view word) {
    std::vector<std::string> pieces;
    // A word with a dash inside becomes several pieces, and the dash lives on as a comma: "wait",
    // a dash and "what" give "wait," and "what". If the piece before already ends in punctuation,
    // as in "wait!", no comma is added.
    const std::string text = normalise(word);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        // Reached when only spaces were left, so no piece is ever empty and back() below has a
        // character to return.
        if (end == i) break;
        const std::string piece = text.substr(i, end - i);
        i = end;
        if (std::any_of(piece.begin(), piece.end(), [](char c) { return isAlnum(static_cast<unsigned char>(c)); })) {
            pieces.push_back(piece);
        } else if (!pieces.empty() &&
                   (piece.find('-') != std::string::npos || piece.find("...") != std::string::npos)) {
            const char lastChar = pieces.back().back();
            if (std::string_view(".,;:!?").find(lastChar) == std::string_view::npos) pieces.back() += ',';
        }
    }
    return pieces;
}

Narration Narrator::Speak(std::string_view text) {
#ifndef NOMVALE_HAVE_FLITE
    (void)text;
    throw std::runtime_error("nomvale-author was built without flite (install flite1-dev and rebuild)");
#else
    Narration n;
    n.words = WordTimingFile::SplitWords(text);

    // The flite input, and for every flite token the text word it belongs to.
    std::string input;
    // Entry t is the index of the word that token t belongs to. A first word cut into two pieces
    // gives 0, 0.
    std::vector<std::size_t> tokenWord;
    for (std::size_t w = 0; w < n.words.size(); ++w) {
        std::vector<std::string> pieces = SpokenPieces(n.words[w]);
        // Such a word has no token of its own, so the comma goes to the end of the text so far:
        // "Stop - go" is read as "Stop, go". The test of tokenWord comes first because
        // input.back() needs a non-empty input.
        if (pieces.empty() && !tokenWord.empty() && normalise(n.words[w]).find_first_of("-.") != std::string::npos &&
            std::string_view(".,;:!?").find(input.back()) == std::string_view::npos)
            input += ',';  // a free-standing dash or ellipsis keeps its pause
        for (const std::string& piece : pieces) {
            input += (input.empty() ? "" : " ") + piece;
            tokenWord.push_back(w);
        }
    }
    if (tokenWord.empty()) throw std::runtime_error("nothing to say in \"" + std::string(text) + "\"");

    std::unique_ptr<cst_utterance, UttDeleter> utt(flite_synth_text(input.c_str(), voice()));
    if (!utt) throw std::runtime_error("flite could not synthesise \"" + input + "\"");
    // The wave belongs to the utterance and is freed with it, which is why the samples are copied
    // out before returning.
    const cst_wave* wave = utt_wave(utt.get());
    if (!wave || wave->num_samples <= 0) throw std::runtime_error("flite produced no sound for \"" + input + "\"");

    std::vector<std::optional<Span> > spans(n.words.size());
    std::size_t t = 0;
    for (const cst_item* token = relation_head(utt_relation(utt.get(), "Token")); token;
         token = item_next(token), ++t) {
        if (t >= tokenWord.size()) break;
        // One token can be read as several words, as a number is. Their spans are joined, from the
        // first start to the latest end, and pieces of the same written word are joined in the
        // same way.
        for (const cst_item* word = item_daughter(token); word; word = item_next(word)) {
            const std::optional<Span> s = wordSpan(word);
            if (!s) continue;
            std::optional<Span>& span = spans[tokenWord[t]];
            span = span ? Span{span->start, std::max(span->end, s->end)} : *s;
        }
    }
    if (t != tokenWord.size())
        throw std::runtime_error("flite read " + std::to_string(t) + " tokens where " +
                                 std::to_string(tokenWord.size()) + " were given, in \"" + input + "\"");

    // A word lasts until the next spoken word starts, and the last one until its own sound ends.
    // With spans 0.2 to 0.6, none, and 0.9 to 1.3, the stops are 0.9, 0.9 and 1.3: the silent word
    // takes no time. `previous` keeps the stops from ever running backwards.
    float previous = 0;
    for (std::size_t w = 0; w < n.words.size(); ++w) {
        std::size_t next = w + 1;
        while (next < n.words.size() && !spans[next]) ++next;
        float stop = previous;
        if (next < n.words.size())
            stop = spans[next]->start;
        else if (spans[w])
            stop = spans[w]->end;
        stop = std::max(stop, previous);
        n.stopTimes.push_back(stop);
        previous = stop;
    }

    n.spoken = std::move(spans);
    n.sampleRate = wave->sample_rate;
    n.samples.reserve(static_cast<std::size_t>(wave->num_samples));
    // Steps over whole frames and takes the first channel, so the result is mono. Dividing by
    // 32768 brings 16-bit samples into the range from -1 to just under 1.
    for (int i = 0; i < wave->num_samples * wave->num_channels; i += wave->num_channels)
        n.samples.push_back(static_cast<float>(wave->samples[i]) / 32768.0f);
    return n;
#endif
}

}  // namespace Nomvale::Author
