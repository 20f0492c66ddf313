/*
 * Feeds short scripts and object paths to an automation driver on a small scene, and checks what
 * it prints, what it rejects and how far it moves the clock. The scene has two screens that each
 * hold a homeButton, so a bare name is ambiguous while a longer path singles one out. Scripts
 * enter through run(); answers collect in `out` and complaints in `err`, which keep their text
 * from one run to the next within a test.
 */
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/automation/AutomationDriver.h"

namespace {
using namespace platform;
using nvtest::EngineTest;

struct DriverTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& canvas = scene().createObject("Canvas");
        GameObject& settings = scene().createObject("SettingScreen", &canvas);
        GameObject& panel = scene().createObject("panel", &settings);
        scene().createObject("homeButton", &panel);
        GameObject& home = scene().createObject("HomeScreen", &canvas);
        scene().createObject("homeButton", &home);
        driver = std::make_unique<AutomationDriver>(*engine, out, err);
    }
    // "test.nvs" is only the label that error messages carry; the script is read from memory. The
    // result is false when a line fails.
    bool run(const std::string& script) {
        std::istringstream in(script);
        return driver->run(in, "test.nvs");
    }
    // Declared before the driver, which is given both streams, so that they are destroyed after
    // it.
    std::ostringstream out, err;
    std::unique_ptr<AutomationDriver> driver;
};

TEST_F(DriverTest, ShortPathsMatchNamesInOrderAlongTheAncestry) {
    // The path leaves out "panel": levels may be skipped, but the names given must follow the
    // order from ancestor to child.
    EXPECT_EQ(driver->resolve("SettingScreen/homeButton").path(), "Canvas/SettingScreen/panel/homeButton");
    EXPECT_EQ(driver->resolve("Canvas/HomeScreen/homeButton").path(), "Canvas/HomeScreen/homeButton");
    EXPECT_EQ(driver->matches("homeButton").size(), 2u);
    EXPECT_TRUE(driver->matches("panel/SettingScreen").empty());  // wrong order
    // With two matches resolve() throws instead of picking one, and its message has to list both
    // full paths so that a script's author can lengthen the name.
    try {
        driver->resolve("homeButton");
        FAIL();
    } catch (const AutomationDriver::CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("Canvas/SettingScreen/panel/homeButton"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Canvas/HomeScreen/homeButton"), std::string::npos);
    }
}

TEST_F(DriverTest, BadLinesReportTheirLineNumberAndStopTheRun) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"# comment\n\nfly away\n", "test.nvs:3: unknown command \"fly\""},
        {"frames 2\nactive Nowhere\n", "test.nvs:2: no object matches \"Nowhere\""},
        {"wait soon\n", "test.nvs:1: SECONDS must be a number, not \"soon\""},
        {"frames 1 2\n", "test.nvs:1: usage: frames N"},
        {"expect active HomeScreen = false\n",
         "test.nvs:1: expected \"false\" from \"active HomeScreen\", got \"true\""},
        {"active homeButton\n", "test.nvs:1: \"homeButton\" matches 2 objects:"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier script could satisfy the search for a later
        // one.
        err.str("");
        EXPECT_FALSE(run(c.script)) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(DriverTest, QueriesPrintOneLineEachAndWaitsStepTheClock) {
    // The last line would fail the run if it were read, so a true result also shows that nothing
    // after "quit" is carried out.
    EXPECT_TRUE(run("active HomeScreen\nwait 0.5\nframes 3\nfind homeButton\nquit\nactive Nowhere\n"));
    EXPECT_EQ(out.str(), "true\nCanvas/SettingScreen/panel/homeButton\nCanvas/HomeScreen/homeButton\n");
    // Half a second is 30 frames of 1/60 s, and the 3 explicit ones make 33; the two queries take
    // no frame.
    EXPECT_EQ(engine->time().frameCount(), 33u);
    EXPECT_TRUE(driver->quitRequested());
}

TEST_F(DriverTest, ScreenshotsOfRelativeFilesGoUnderTheDataFolder) {
    const auto drawing = AutomationDriver::hooks().screenshot;
    std::vector<std::string> files;
    AutomationDriver::hooks().screenshot = [&files](const std::string& file, std::string&) {
        files.push_back(file);
        return true;
    };
    const std::filesystem::path absolute = std::filesystem::temp_directory_path() / "shot.png";
    const bool ran = run("screenshot home.png\nscreenshot shots/story.png\nscreenshot " + absolute.string() + "\n");
    // Restored before the assertion: a failed ASSERT leaves the function at once and would leave
    // behind a hook that refers to the destroyed `files`.
    AutomationDriver::hooks().screenshot = drawing;
    ASSERT_TRUE(ran) << err.str();
    const std::filesystem::path data = engine->dataFolder();
    EXPECT_EQ(files, (std::vector<std::string>{(data / "home.png").string(), (data / "shots/story.png").string(),
                                               absolute.string()}));
}

}  // namespace
