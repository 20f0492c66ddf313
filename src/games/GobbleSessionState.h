#pragma once
// The gobble session's part of the automation `state` line, under "gobble" once the
// session has first opened: the game's state ("Waiting", "Playing", "Over", or null while
// the session is closed), eatenCnt, destroyCnt, tallyCount (per MarbleType), the marbles
// eaten (gobbledMarbles), the marbles in the pond and still to come, the stars shown,
// whether the next arrow pulses (nextIcon) and which hippos can eat (canEat).

#include <nlohmann/json_fwd.hpp>

namespace Nomvale::Games {

void DescribeGobbleSession(nlohmann::json& state);

}  // namespace Nomvale::Games
