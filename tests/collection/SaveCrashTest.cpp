// Saving survives being killed at any moment: a child process saves collections of growing
// size through the game's save call, one after another, and is killed (SIGKILL) after a
// random delay, at least 500 times. After each kill the save file must read as the last
// collection whose save completed or the one being saved: never missing, empty or corrupt,
// and never moved aside as unreadable.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "collection/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace NomvaleTest {
namespace {

namespace fs = std::filesystem;
using Nomvale::SaveSystem::CollectedMarbleList;
using Nomvale::SaveSystem::SaveSystem;

// The collection of the save numbered `index`: 1 to 800 names, growing, then again.
SaveData collectionOf(long index) {
    CollectedMarbleList list;
    const long size = 1 + index % 800;
    for (long i = 0; i < size; ++i) list.Add("food-" + std::to_string(i) + (i % 3 ? "" : " crème brûlée"));
    return SaveData{list};
}

// The child: saves collections from `first` on in `folder` until killed, writing 0 to `done`
// when it is ready and then the number of each completed save.
[[noreturn]] void saveUntilKilled(const fs::path& folder, long first, int done) {
    platform::Log::SetEcho(false);
    platform::EngineOptions o;
    o.volatileSettings = true;
    o.dataDir = folder;
    platform::Engine engine(o, std::make_unique<platform::FixedClock>());
    const long ready = 0;
    if (::write(done, &ready, sizeof ready) != sizeof ready) ::_exit(3);
    for (long index = first;; ++index) {
        SaveSystem::SaveDataToFile(collectionOf(index));
        if (::write(done, &index, sizeof index) != sizeof index) ::_exit(3);
    }
}

TEST(SaveCrashTest, AKilledSaveLeavesThePreviousOrTheNewCollection) {
    const fs::path folder = fs::temp_directory_path() / ("nomvale-save-crash-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder.string() + SaveSystem::kFileName;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 4000);

    // At least 500 kills, and on until the collections have grown past 150 names (a loaded
    // machine saves more slowly).
    constexpr int kKills = 500;
    long completed = 0;  // the last save known to have finished (0: none yet)
    int tempLeft = 0;    // kills that left a half-written temporary file beside the save file
    int kill = 0;
    for (; kill < kKills || (completed < 150 && kill < 20 * kKills); ++kill) {
        int done[2];
        ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            saveUntilKilled(folder, completed + 1, done[1]);
        }
        ::close(done[1]);
        long ready = -1;
        ASSERT_EQ(::read(done[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
        for (long index = 0; ::read(done[0], &index, sizeof index) == sizeof index;) completed = index;
        ::close(done[0]);

        std::string why;
        const auto read = SaveSystem::ReadFile(file, &why);
        if (completed == 0 && !read) continue;  // killed before the first save finished
        ASSERT_TRUE(read) << "kill " << kill << " after save " << completed << ": " << why;
        const bool previous = *read == collectionOf(completed);
        const bool next = *read == collectionOf(completed + 1);
        ASSERT_TRUE(previous || next) << "kill " << kill << ": the file holds "
                                      << (read->collectedMarble ? read->collectedMarble->size() : 0)
                                      << " names, neither save " << completed << " nor the next";
        if (next) completed += 1;  // renamed in place, killed before it said so
        std::error_code ec;
        if (fs::exists(file.string() + ".tmp", ec)) {
            ++tempLeft;
            fs::remove(file.string() + ".tmp", ec);
        }
        ASSERT_FALSE(fs::exists(SaveSystem::UnreadableCopy(file))) << "kill " << kill;
    }
    // The kills must land inside saves, not only between them.
    EXPECT_GT(tempLeft, kKills / 10) << "kills during a write";
    EXPECT_GE(completed, 150) << "the collections should grow past 150 names";
    std::cout << kill << " kills, " << tempLeft << " during a write, " << completed << " saves completed\n";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace NomvaleTest
