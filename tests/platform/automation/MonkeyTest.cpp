// The monkey's events, its checks and its reports, on a small screen of buttons.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/automation/AutomationDriver.h"
#include "platform/automation/Monkey.h"
#include "platform/automation/MonkeyGame.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFixture.h"

namespace {
using namespace platform;

// Counts the clicks of each button; fails or crashes on demand once Play was tapped
// `failAt` times.
struct FakeGame final : MonkeyGame {
    std::map<std::string, int> clicks;
    // 0 means the game never fails, whatever the clicks.
    int failAt = 0;
    bool crash = false;
    // The second step names an object that the scene does not have, so the route cannot be
    // completed; runs that take it are still expected to pass.
    std::vector<Route> routes() const override { return {{"play then nowhere", {"Canvas/Play", "Nowhere"}, 1}}; }
    bool errorAllowed(std::string_view line) const override { return line.starts_with("allowed"); }
    std::optional<std::string> check() override {
        // The threshold is tested before the crash flag, so `crash` has no effect while failAt is
        // 0. An empty result tells the monkey that all is well; a text ends the run and appears in
        // its report.
        if (failAt == 0 || clicks["Play"] < failAt) return std::nullopt;
        if (crash) std::abort();
        return "Play was tapped " + std::to_string(clicks["Play"]) + " times";
    }
    std::string coverage() const override { return "  coverage line\n"; }
};

class MonkeyTest : public nvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        build();
    }
    // Play in the middle; Covered under a blocking picture; Off not interactable.
    void build() {
        GameObject& ui = canvas("Canvas");
        button(ui, "Play", {0, 0});
        button(ui, "Covered", {-400, 0});
        // Created after the button at the same spot and larger than it, 300 by 200 against 200 by
        // 100, so no part of Covered is left to tap.
        image("Cover", ui, {-400, 0}, {300, 200});
        button(ui, "Off", {400, 0}).setInteractable(false);
        frames(1);
    }
    Button& button(GameObject& ui, const std::string& name, Vec2 at) {
        Button& b = image(name, ui, at, {200, 100}).addComponent<Button>();
        // `name` is captured by copy because the parameter is gone when a click comes. `errorLine`
        // is read at the click instead, so a test can set it after the buttons are built.
        b.onClick().Add(&game, [this, name] {
            ++game.clicks[name];
            if (!errorLine.empty()) Log::Error(errorLine);
        });
        return b;
    }
    // Runs `events` events with `seed`; the event script in `script`.
    bool run(std::uint64_t seed, long events, const std::filesystem::path& script = {}) {
        // Driver and monkey are new for each run, but the click counts and both streams belong to
        // the fixture and carry over from run to run.
        AutomationDriver driver(*engine, out, err);
        Monkey monkey(*engine, driver, game, {seed, events, script}, out, err);
        return monkey.run();
    }
    // Gives an empty string for a file that cannot be opened.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    FakeGame game;
    std::string errorLine;
    std::ostringstream out, err;
};

TEST_F(MonkeyTest, ASeedGivesTheSameEventsAndOnlyReachableControlsAreTapped) {
    const auto dir = engine->dataFolder();
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(run(11, 400, dir / "a.nvs")) << err.str();
    EXPECT_GT(game.clicks["Play"], 20);
    EXPECT_EQ(game.clicks["Covered"], 0);
    EXPECT_EQ(game.clicks["Off"], 0);
    EXPECT_NE(out.str().find("monkey: seed 11, 400 events to frame "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  coverage line\n"), std::string::npos);

    // A new engine and the same scene: the same events; another seed: others.
    ASSERT_NO_FATAL_FAILURE(SetUp());
    ASSERT_TRUE(run(11, 400, dir / "b.nvs"));
    ASSERT_TRUE(run(12, 400, dir / "c.nvs"));
    const std::string a = read(dir / "a.nvs");
    // Also shows that the script was really written: two unreadable files would both read as empty
    // and pass the comparison below.
    EXPECT_NE(a.find("route play then nowhere"), std::string::npos);
    EXPECT_EQ(a, read(dir / "b.nvs"));
    EXPECT_NE(a, read(dir / "c.nvs"));
}

TEST_F(MonkeyTest, ABrokenInvariantReportsTheSeedTheEventAndTheLastTwentyEvents) {
    game.failAt = 15;
    // The event count is only an upper limit; the fifteenth tap on Play is expected to end the run
    // long before it.
    EXPECT_FALSE(run(5, 100000));
    const std::string report = err.str();
    const auto at = report.find("monkey: seed 5, event ");
    ASSERT_NE(at, std::string::npos) << report;
    // 22 is the length of "monkey: seed 5, event ", so the number starts right there, and stol
    // stops at the first character that is not a digit. A seed with more digits would need another
    // offset.
    const long event = std::stol(report.substr(at + 22));
    EXPECT_NE(report.find("): Play was tapped 15 times\nlast events:\n"), std::string::npos) << report;
    std::istringstream lines(report.substr(report.find("last events:\n") + 13));
    std::vector<std::string> listed;
    // Reading stops at the first line that is not an event, so other text after the list is not
    // counted.
    for (std::string line; std::getline(lines, line) && line.starts_with("  #");) listed.push_back(line);
    ASSERT_EQ(listed.size(), Monkey::kHistory);
    EXPECT_TRUE(listed.back().starts_with("  #" + std::to_string(event) + " ")) << listed.back();
    // Twenty entries ending with the failing event start 19 before it: a failure at event 50 lists
    // 31 to 50.
    EXPECT_TRUE(listed.front().starts_with("  #" + std::to_string(event - 19) + " ")) << listed.front();
    EXPECT_NE(out.str().find("stopped at a failure"), std::string::npos);
}

TEST_F(MonkeyTest, ErrorLinesFailTheRunUnlessTheGameAllowsThem) {
    struct Case {
        const char* line;
        bool passes;
    };
    // Both cases use the same seed and number of events, so the text logged by the buttons is what
    // decides between pass and failure.
    for (const Case c : {Case{"allowed: by design", true}, Case{"something broke", false}}) {
        errorLine = c.line;
        err.str("");
        EXPECT_EQ(run(3, 300), c.passes) << c.line;
        if (!c.passes) {
            EXPECT_NE(err.str().find("an error line: something broke"), std::string::npos) << err.str();
        }
    }
}

TEST_F(MonkeyTest, ACrashPrintsTheSeedTheEventAndTheLastEvents) {
    game.failAt = 2;
    game.crash = true;
    // The run happens in a child process, so the abort does not end the test program. The pattern
    // is matched against the child's standard error, not the fixture's `err`, so the crash report
    // has to be written there directly.
    EXPECT_DEATH(run(9, 100000), "monkey: crash \\(SIGABRT\\) at seed 9, event [0-9]+\nlast events:\n#[0-9]+ ");
}

}  // namespace
