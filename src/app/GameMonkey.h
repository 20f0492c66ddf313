#pragma once
// The game's side of the monkey run (platform/automation/Monkey.h): where a child's
// fingers go most (forward buttons, story cards, hippos, marbles onto their plate
// section), the routes through the settings screen (sound, read-to-me voice, language,
// the age gate, and a grown-up's way through it to the parents' page) and into a story, the error lines the game
// writes by design, and the invariants checked after every event:
//   - the panel stack is never empty once the splash has handed over to home;
//   - at most one story page or mini-game is active; while one is, no screen but the food
//     info screen (over the gobble session or as the plate game's checklist) is drawn;
//     with nothing drawn, one of them is (but for the balanced-meal game's hand-over);
//   - the gobble session: eaten plus expired at most 16; the tallies sum to the eaten count,
//     which is the number of marbles in gobbledMarbles;
//   - the plate game: every marble object is in exactly one of the tray (marbles) and the
//     moved list (marblesMoved), the two together holding at least 16;
//   - the game-time scale is 1 unless the food info screen is open over the gobble session.
// It also notes what the run reached, for the closing summary. Lives for one run.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/MonkeyGame.h"

namespace platform {
class Engine;
}

namespace Nomvale {

class GameMonkey final : public platform::MonkeyGame {
public:
    explicit GameMonkey(platform::Engine& engine) : engine_(engine) {}

    std::vector<Route> routes() const override;
    double tapWeight(const platform::GameObject& object) const override;
    const platform::GameObject* dragTarget(const platform::GameObject& object, platform::Random& random) const override;
    double backKeyWeight() const override;
    bool errorAllowed(std::string_view line) const override;
    std::optional<std::string> check() override;
    std::string coverage() const override;

private:
    std::optional<std::string> checkPanels();
    std::optional<std::string> checkStory();
    std::optional<std::string> checkGobble() const;
    std::optional<std::string> checkPlate() const;
    std::optional<std::string> checkTimeScale() const;
    void observe();

    platform::Engine& engine_;
    bool handedOver_ = false;
    // Coverage.
    std::set<std::string> screens_;
    std::set<int> stories_;
    std::set<std::pair<int, int>> pages_;
    std::map<std::string, long> counts_;
    bool gobbleActive_ = false;
    bool plateActive_ = false;
    bool gobbleInfoShown_ = false;
    bool gobbleOver_ = false;
    int lastPlaced_ = 0;
    std::string language_;
    std::map<std::string, float> settings_;
};

}  // namespace Nomvale
