// The authored scenes of the four stories (content/scenes/stories/), loaded with the
// managers and the content as the game holds them: every page wired to the story manager
// and to its read-along text, chunk counts that fit the page text, and the characters'
// timed loop change once a page is shown; every page a picture of its own with the hippos
// its text names, the closing page with its celebration; the read-along of every page keeping pace with its timing file
// at 60 and 30 frames a second, on the word being spoken.

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/ObjectDump.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "story/HighlightTextOnTime.h"
#include "story/SceneFileFixture.h"
#include "story/StoryBase.h"
#include "story/StoryManager.h"
#include "story/content/ContentSet.h"
#include "story/content/LoadedContent.h"
#include "story/content/WordTimingFile.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryCelebration.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::StoryBase;
using Nomvale::UI::Story::StoryCelebration;

class StorySceneTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGame("story.json"));
        frames(12);
    }
    platform::GameObject& Page(int s, int p) const {
        return At("Canvas/Story" + std::to_string(s + 1) + "/Page" + std::to_string(p));
    }

    // One frame of a voiced page: its game time, the index of the red word in the page
    // text (-1 before the first) and whether the next button is shown.
    struct Frame {
        double time;
        int red;
        bool next;
    };
    struct Played {
        std::vector<float> stops;
        std::vector<std::optional<Nomvale::WordTimingFile::Span>> spoken;
        std::vector<Frame> frames;
        double start = -1;  // game time of the frame that shows the first word red
    };

    // Opens page p of story s with the voice on and steps frames of `step` seconds until
    // well after its last stop time.
    Played Play(int s, int p, float step) {
        static_cast<platform::FixedClock&>(engine->clock()).setStep(step);
        StoryManager& manager = *StoryManager::instance.get();
        manager.storyNO = s;
        manager.pageNO = p;
        manager.OpenStoryPage();
        platform::GameObject& page = Page(s, p);
        const HighlightTextOnTime& text = *page.getComponent<HighlightTextOnTime>();
        Played played;
        played.stops = text.textHighlighterStopTimeList;
        const nlohmann::json timing = nlohmann::json::parse(text.textAsset->text);
        for (const nlohmann::json& element : timing)
            for (const nlohmann::json& w : element["words"])
                played.spoken.push_back(w.contains("spokenStart") ? std::optional(Nomvale::WordTimingFile::Span{
                                                                        w["spokenStart"], w["spokenEnd"]})
                                                                  : std::nullopt);
        const auto words = Nomvale::WordTimingFile::SplitWords(text.InitString);
        const platform::Label& label = *text.MeshText.get();
        const platform::GameObject& next = *text.nextButton.get();
        const double length = played.stops.empty() ? 0 : played.stops.back();
        std::size_t chunk = 0;
        int chunkStart = 0;
        while (played.start < 0 || engine->time().time() < played.start + length + 1.0) {
            engine->step();
            Frame f{engine->time().time(), -1, next.activeSelf()};
            const std::string& shown = label.text();
            if (const auto open = shown.find("<color=#FF0000>"); open != std::string::npos) {
                // The label holds one chunk, each word followed by a space: find which.
                std::string plain = shown;
                plain.erase(open, std::string_view("<color=#FF0000>").size());
                plain.erase(plain.find("</color>"), std::string_view("</color>").size());
                for (;; chunkStart += text.sentancesCount[chunk++]) {
                    EXPECT_LT(chunk, text.sentancesCount.size()) << "label " << shown;
                    if (chunk >= text.sentancesCount.size()) return played;
                    std::string expected;
                    for (int w = chunkStart; w < chunkStart + text.sentancesCount[chunk]; ++w)
                        expected += words[static_cast<std::size_t>(w)] + " ";
                    if (expected == plain) break;
                }
                f.red = chunkStart + static_cast<int>(std::count(shown.begin(), shown.begin() + open, ' '));
                if (played.start < 0) played.start = f.time;
            }
            played.frames.push_back(f);
        }
        page.setActive(false);
        return played;
    }
};

TEST_F(StorySceneTest, EveryPageIsWiredToTheStoryAndItsReadAlongText) {
    const auto& stories = Nomvale::LoadedContent::Of(*engine)->storyData.stories;
    ASSERT_EQ(stories.size(), 4u);
    for (int s = 0; s < 4; ++s) {
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE("story " + std::to_string(s + 1) + " page " + std::to_string(p));
            platform::GameObject& page = Page(s, p);
            EXPECT_FALSE(page.activeSelf());
            page.setActive(true);  // created on first activation
            const StoryBase* base = page.getComponent<StoryBase>();
            const HighlightTextOnTime* text = page.getComponent<HighlightTextOnTime>();
            ASSERT_TRUE(base && text);
            EXPECT_TRUE(base->homeButton && base->nextButton && base->previousButton && base->storyText &&
                        base->nextIcon);
            EXPECT_EQ(base->textSyncer.get(), text);
            EXPECT_EQ(text->MeshText.get(), base->storyText.get());
            ASSERT_TRUE(text->nextIcon);
            EXPECT_EQ(&text->nextIcon->gameObject(), base->nextIcon.get());
            EXPECT_EQ(text->prevButton.get(), &base->previousButton->gameObject());
            EXPECT_GE(text->speakingHippos.size(), p == 4 ? 4u : 1u);
            ASSERT_NE(text->textAsset, nullptr);
            // The authored sentence counts cover the English page text exactly.
            const Nomvale::StoryPageObject& record = stories[s].storyPages[p];
            const auto words = Nomvale::WordTimingFile::SplitWords(platform::localize(record.storyText));
            const int counted =
                std::accumulate(text->initialSentencesCount->begin(), text->initialSentencesCount->end(), 0);
            EXPECT_EQ(counted, static_cast<int>(words.size()));
            page.setActive(false);
        }
    }
}

TEST_F(StorySceneTest, FirstPageStartsWithoutPreviousAndNextLeadsToTheGobbleSession) {
    StoryManager& manager = *StoryManager::instance.get();
    manager.OpenStory(1);
    frames(2);
    platform::GameObject& previous = At("Canvas/Story2/Page0/previousButton");
    EXPECT_FALSE(previous.activeSelf());
    // Next leaves the page for the gobble session of game page 0.
    Page(1, 0).getComponent<StoryBase>()->nextButton->onClick().Raise();
    EXPECT_FALSE(Page(1, 0).activeSelf());
    EXPECT_TRUE(At("game1Gobble").activeSelf());
    EXPECT_EQ(manager.pageNO, 1);
}

TEST_F(StorySceneTest, ShownPageStopsTheHerosLoopAtItsTime) {
    StoryManager::instance->OpenStory(0);
    StoryBase& page = *Page(0, 0).getComponent<StoryBase>();
    platform::SkeletonGraphic* hero = At("Canvas/Story1/Page0/scene/Poppy").getComponent<platform::SkeletonGraphic>();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->loop());
    page.Show();
    for (int i = 0; i < 60 * 4 && page.IsTicking() + (i < 10); ++i) engine->step();
    EXPECT_FALSE(page.IsTicking());
    EXPECT_FALSE(hero->loop());
}

// Looking only at the pictures tells the pages apart: each page's scene (sky, props,
// foods, hippos) differs from every other page's of its story.
TEST_F(StorySceneTest, EveryPageOfAStoryHasAPictureOfItsOwn) {
    for (int s = 0; s < 4; ++s) {
        std::map<std::string, int> pictures;  // the scene as loaded, with the page's own path taken out
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE("story " + std::to_string(s + 1) + " page " + std::to_string(p));
            platform::GameObject& page = Page(s, p);
            const auto scene = std::find_if(page.children().begin(), page.children().end(),
                                            [](const auto& c) { return c->name() == "scene"; });
            ASSERT_NE(scene, page.children().end());
            ASSERT_GE((*scene)->childCount(), 2u);  // a sky and at least one hippo
            const std::string dump = platform::dumpObject(**scene).dump();
            const std::string picture = std::regex_replace(dump, std::regex(page.path() + "/"), "./");
            const auto [same, added] = pictures.emplace(picture, p);
            EXPECT_TRUE(added) << "the same picture as page " << same->second;
        }
    }
}

// The hippos a page's text names, in English and in French, are on that page's picture,
// shown when the page is.
TEST_F(StorySceneTest, EveryHippoThePageTextNamesIsOnThePage) {
    const std::map<std::string, std::string> skeletons = {
        {"Poppy", "hippo_pink"}, {"Bruno", "hippo_blue"}, {"Gigi", "hippo_green"}, {"Violet", "hippo_purple"}};
    auto& strings = platform::Localization::of(*engine);
    const auto& stories = Nomvale::LoadedContent::Of(*engine)->storyData.stories;
    for (int s = 0; s < 4; ++s) {
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE("story " + std::to_string(s + 1) + " page " + std::to_string(p));
            platform::GameObject& page = Page(s, p);
            page.setActive(true);
            std::set<std::string> shown;
            const auto look = [&shown](const platform::GameObject& o, const auto& self) -> void {
                if (const auto* hippo = o.getComponent<platform::SkeletonGraphic>();
                    hippo && hippo->skeletonData() && o.activeInHierarchy())
                    shown.insert(hippo->skeletonData()->name());
                for (const auto& child : o.children()) self(*child, self);
            };
            look(page, look);
            const platform::LocalizedString& entry = stories[s].storyPages[p].storyText;
            for (const char* language : {"en", "fr"}) {
                const std::string text =
                    strings.getString(entry.tableName, entry.entryKey, platform::LocaleIdentifier(language));
                ASSERT_FALSE(text.empty()) << language;
                for (const auto& [name, skeleton] : skeletons)
                    if (std::regex_search(text, std::regex("\\b" + name + "\\b")))
                        EXPECT_TRUE(shown.count(skeleton)) << name << " is named in " << language << " but not shown";
            }
            // The closing page gathers the four friends.
            if (p == 4) EXPECT_EQ(shown.size(), 4u);
            page.setActive(false);
        }
    }
}

// The closing page of every story ends with its celebration, on its own text and with
// every hippo of the page cheering; no other page has one.
TEST_F(StorySceneTest, EveryClosingPageEndsWithItsCelebrationOfTheWholeCast) {
    for (int s = 0; s < 4; ++s) {
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE("story " + std::to_string(s + 1) + " page " + std::to_string(p));
            platform::GameObject& page = Page(s, p);
            std::vector<const StoryCelebration*> celebrations;
            std::set<const platform::SkeletonGraphic*> cast;
            const auto look = [&](const platform::GameObject& o, const auto& self) -> void {
                if (const auto* c = o.getComponent<StoryCelebration>()) celebrations.push_back(c);
                if (const auto* h = o.getComponent<platform::SkeletonGraphic>()) cast.insert(h);
                for (const auto& child : o.children()) self(*child, self);
            };
            look(page, look);
            if (p < 4) {
                EXPECT_TRUE(celebrations.empty());
                continue;
            }
            ASSERT_EQ(celebrations.size(), 1u);
            const StoryCelebration& c = *celebrations.front();
            EXPECT_EQ(c.textSyncer.get(), page.getComponent<HighlightTextOnTime>());
            std::set<const platform::SkeletonGraphic*> cheering;
            for (const auto& h : c.cheeringHippos) cheering.insert(h.get());
            EXPECT_EQ(cheering, cast);
            EXPECT_EQ(cast.size(), 4u);
            EXPECT_TRUE(c.banner && c.replayButton && !c.stars.empty());
        }
    }
}

TEST_F(StorySceneTest, TheReadAlongKeepsPaceOnEveryPageAt60And30FramesASecond) {
    for (const int fps : {60, 30}) {
        const double frame = 1.0 / fps;
        for (int storyPage = 0; storyPage < 4 * 5; ++storyPage) {
            const int s = storyPage / 5, p = storyPage % 5;
            SCOPED_TRACE(std::to_string(fps) + " fps, story " + std::to_string(s + 1) + " page " + std::to_string(p));
            const Played played = Play(s, p, 1.0f / static_cast<float>(fps));
            ASSERT_GE(played.start, 0) << "no word was highlighted";
            ASSERT_FALSE(played.stops.empty());
            // Word i is due at start + stop time of word i - 1; it must turn red on the
            // first frame at or after that, and the next button come back at the last stop.
            double earliest = 0, latest = 0;
            std::size_t latestWord = 0;
            for (std::size_t i = 1; i <= played.stops.size(); ++i) {
                if (i == played.stops.size() && p > 3) break;  // the closing page keeps next hidden
                const double due = played.start + played.stops[i - 1];
                const auto reached = std::find_if(played.frames.begin(), played.frames.end(), [&](const Frame& f) {
                    return i < played.stops.size() ? f.red >= static_cast<int>(i) : f.next;
                });
                ASSERT_NE(reached, played.frames.end()) << "word " << i;
                earliest = std::min(earliest, reached->time - due);
                if (reached->time - due > latest) {
                    latest = reached->time - due;
                    latestWord = i;
                }
            }
            EXPECT_GE(earliest, -1e-6);
            EXPECT_LT(latest, frame + 1e-6) << "word " << latestWord << " of " << played.stops.size();
        }
    }
}

// Sampled every 10 ms, the red word is the word being heard, or in a pause the one just
// heard (before the first word: the first), within one frame.
TEST_F(StorySceneTest, TheRedWordIsTheWordBeingSpokenOnEveryPage) {
    constexpr double kFrame = 1.0 / 60;
    for (int s = 0; s < 4; ++s) {
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE("story " + std::to_string(s + 1) + " page " + std::to_string(p));
            const Played played = Play(s, p, static_cast<float>(kFrame));
            ASSERT_GE(played.start, 0);
            ASSERT_EQ(played.spoken.size(), played.stops.size());
            // The word heard at `t` seconds into the clip, or the last one heard.
            const auto heard = [&](double t) {
                int word = 0;
                for (std::size_t i = 0; i < played.spoken.size(); ++i)
                    if (played.spoken[i] && played.spoken[i]->start <= t) word = static_cast<int>(i);
                return word;
            };
            const auto red = [&](double t) {
                int word = -1;
                for (const Frame& f : played.frames)
                    if (f.time <= played.start + t + 1e-9) word = f.red;
                return word;
            };
            int mismatches = 0;
            for (double t = 0; t < played.stops.back(); t += 0.01) {
                const int shown = red(t);
                if (shown == heard(t) || shown == heard(t - kFrame - 1e-6)) continue;
                if (++mismatches <= 5)
                    ADD_FAILURE() << "at " << t << " s word " << shown << " is red while word " << heard(t)
                                  << " is heard";
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

}  // namespace
