/*
 * Runs a table of addresses through openURL on a headless engine and compares the accepted ones
 * with what UrlOpener recorded and what the log holds. It ends by destroying the engine and
 * calling openURL once more.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/web/UrlOpener.h"
#include "platform/web/Web.h"

namespace {
using namespace platform;

using UrlOpenerTest = nvtest::EngineTest;

TEST_F(UrlOpenerTest, HeadlessRunsRecordAndLogWhatWouldOpenAndRefuseOtherSchemes) {
    PlatformConfig config;
    config.headless = true;
    installWeb(*engine, config);
    struct Case {
        const char* url;
        bool opens;
    };
    // Scheme case does not matter, but a scheme alone is not enough: http and https need a host,
    // mailto needs an address, and a space or line break refuses the whole string.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/Apps?id=1#top", true},
        {"mailto:hello@example.org", true},
        {"https://user@example.org/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=app", false},
        {"example.org", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n", false},
        {"mailto:", false},
    };
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        EXPECT_EQ(openURL(c.url), c.opens) << c.url;
        if (c.opens) opened.push_back(c.url);
    }
    // Accepted addresses must appear unchanged and in call order, and refused ones must leave no
    // entry.
    const auto requests = UrlOpener::of(*engine).requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.end()), opened);
    EXPECT_TRUE(Log::Contains("Open URL: https://example.org/privacy", LogLevel::Info));
    EXPECT_TRUE(Log::Contains("Refused to open \"javascript:alert(1)\"", LogLevel::Error));
    engine.reset();
    EXPECT_FALSE(openURL("https://example.org"));  // no engine, no web system
    EXPECT_TRUE(Log::Contains("the web system is not installed", LogLevel::Error));
}

}  // namespace
