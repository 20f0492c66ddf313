/*
 * Adds a "gobble" object with the session's counters, eaten marble names, pond and stars to a JSON
 * state, reading the session through GobbleSession::inst. Without a session the JSON is left
 * untouched; with an inactive one "state" is null while the other values are still written.
 */
#include "games/GobbleSessionState.h"

#include <nlohmann/json.hpp>

#include "games/GobbleSession.h"
#include "games/Marble.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"

namespace Nomvale::Games {

void DescribeGobbleSession(nlohmann::json& state) {
    const GobbleSession* session = GobbleSession::inst.get();
    if (!session) return;
    nlohmann::json gobble = nlohmann::json::object();
    const bool open = session->gameObject().activeInHierarchy();
    gobble["state"] = open ? nlohmann::json(session->StateName()) : nlohmann::json(nullptr);
    gobble["eatenCnt"] = GobbleSession::eatenCnt;
    gobble["destroyCnt"] = GobbleSession::destroyCnt;
    {
        gobble["tallyCount"] = session->tallyCount;
        nlohmann::json eaten = nlohmann::json::array();
        for (const MarbleAsset& m : session->gobbledMarbles.marbleAssets) eaten.push_back(m.marbleInfo.name);
        gobble["gobbledMarbles"] = eaten;
        int inPond = 0;
        // The pond's parent also holds the stars, which carry a Marble component too, so isStar
        // separates them.
        if (const platform::Transform* parent = session->parentMarble.get())
            for (const auto& child : parent->gameObject().children())
                if (const Marble* m = child->getComponent<Marble>(); m && !m->isStar && !child->isDestroying())
                    ++inPond;
        gobble["marblesInPond"] = inPond;
        // Marbles still in the pool; GetRandomSprite takes one out at each drop.
        gobble["marblesToCome"] = session->gobbleGameData.marbleAssets.size();
        gobble["stars"] = session->StarsShown();
        gobble["nextIcon"] = session->IsOver();
        gobble["canEat"] = session->canEat;
    }
    state["gobble"] = gobble;
}

}  // namespace Nomvale::Games
