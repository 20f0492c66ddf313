#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "settings/CreditsScreen.h"

namespace {
using Nomvale::UI::Credits::CreditsScreen;
using platform::Log;
using platform::LogLevel;

// A broken credit is left out with its problem logged; the others are shown.
TEST(CreditsScreen, ParseLeavesOutBrokenCreditsAndSaysWhy) {
    const char* text = R"([
        {"asset": "Hippo", "source": "Studio", "author": "A. Artist", "licence": "CC-BY 4.0", "url": "https://x"},
        {"asset": "Pond", "source": "Studio", "licence": "CC0", "url": "https://y"},
        {"asset": "Reed", "source": "Studio", "author": "B", "licence": "CC0", "url": "https://z", "autor": "B"},
        "Frog"])";
    const std::vector<CreditsScreen::Entry> entries = CreditsScreen::Parse(text, "credits.json");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].author, "A. Artist");
    EXPECT_TRUE(Log::Contains("credits.json: [1].author: missing; the credit is left out", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("credits.json: [2].autor: unknown field; the credit is left out", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("credits.json: [3]: expected an object; the credit is left out", LogLevel::Error));

    EXPECT_TRUE(CreditsScreen::Parse(R"({"asset": "Hippo"})", "credits.json").empty());
    EXPECT_TRUE(Log::Contains("credits.json: expected a list of credits; no credits are shown", LogLevel::Error));
}

}  // namespace
