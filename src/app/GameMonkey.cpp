/*
 * Gives random-event runs their knowledge of this game: which taps, drags and routes to favour,
 * which error lines to accept and which rules must hold. check is the centre. It calls observe,
 * which compares the state with what the last call stored and counts the changes, then runs the
 * panel, story, gobble, plate and time-scale checks and returns the first broken rule as text, or
 * nullopt. Managers and games are found through static instances that may be absent; the checks of
 * that part then pass. coverage turns what observe gathered into a report.
 */
#include "app/GameMonkey.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <sstream>

#include "collection/FoodMarbleInfoScreen.h"
#include "games/GobbleSession.h"
#include "games/MarbleMovement.h"
#include "games/MyPlateLearning.h"
#include "games/PlateHolder.h"
#include "platform/Engine.h"
#include "platform/core/Random.h"
#include "platform/localization/Localization.h"
#include "shell/ManagerFactory.h"
#include "shell/PanelManager.h"
#include "story/StoryBase.h"
#include "story/StoryManager.h"
#include "story/StoryScreen.h"

namespace Nomvale {
namespace {

using UI::FoodMarbleInfo::FoodMarbleInfoScreen;

// Error lines the game writes by design, each with its reason. All come from misuse of the
// back-key dispatcher or an unsupported locale, which play does not reach: a run that
// meets one still passes, as the game goes on after them.
struct AllowedError {
    std::string_view text;
    std::string_view reason;
};
// errorAllowed looks for text anywhere in a line, so each entry is a fixed part of a message
// without the names around it. A shorter text would let more errors pass.
constexpr std::array<AllowedError, 4> kAllowedErrors = {{
    {" has already been assigned to ", "a back-key listener registered at a taken priority"},
    {"Priority already assigned", "the failure that registration raises, logged by the engine"},
    {" is not assigned any listener", "a back-key listener removed from a free priority"},
    {"The game doesn't support this locale: ", "the failure of an unsupported selected locale"},
}};

// Forward steps of the story flow: a child who means to play taps them more.
constexpr std::array<std::string_view, 5> kForward = {"nextButton", "NextButton", "StartButton", "storyTitleButton",
                                                      "playButton"};

bool activeObject(const platform::GameObject* o) { return o && o->activeInHierarchy(); }

// Goes depth first from o itself, a parent before its children, with no test for being active. out
// is added to, not cleared.
template <class T>
void componentsUnder(const platform::GameObject& o, std::vector<const T*>& out) {
    if (const T* t = o.getComponent<T>()) out.push_back(t);
    for (const auto& child : o.children()) componentsUnder(*child, out);
}

// Panels a story shows over its pages and games: the pages themselves (every page is a
// story panel) and the food info screen (over the gobble session, the plate's checklist).
bool partOfStory(UI::PanelClass panelClass) {
    return panelClass == UI::PanelClass::Of<FoodMarbleInfoScreen>() ||
           panelClass == UI::PanelClass::Of<UI::Story::StoryBase>() ||
           panelClass == UI::PanelClass::Of<UI::Story::StoryScreen>();
}

// The panels drawn now, by class; `all` false leaves out those of a story.
std::string shownPanels(const UI::PanelManager& manager, bool all) {
    // An empty result means that no such panel is drawn, which checkStory relies on.
    std::string names;
    for (const auto& [panelClass, panel] : manager.panelTable)
        if (panel && panel->IsShown() && (all || !partOfStory(panelClass)))
            names += (names.empty() ? "" : " ") + std::string(panelClass.shortName());
    return names;
}

}  // namespace

// The settings routes start from home, or from a screen one tap away from it.
std::vector<platform::MonkeyGame::Route> GameMonkey::routes() const {
    // A single step with three choices, parted by |: the button that leads home from whichever of
    // these screens is open.
    const std::string home =
        "StorySelectionScreen/homeButton|FoodMarbleTableScreen/homeButton|CreditsScreen/BackButton";
    // Puts the two common steps in front, so the sound switch becomes four steps: home,
    // HomeScreen/settingsButton, SettingScreen/soundButton, SettingScreen/homeButton.
    const auto settings = [&home](std::initializer_list<std::string> steps) {
        std::vector<std::string> all = {home, "HomeScreen/settingsButton"};
        all.insert(all.end(), steps);
        return all;
    };
    // The keys for the parents' page are 1, 9, 8 and 2, which type the year 1982. The story route
    // has no step home first and begins at the play button of HomeScreen.
    return {
        {"sound switch", settings({"SettingScreen/soundButton", "SettingScreen/homeButton"}), 1},
        {"read-to-me switch", settings({"SettingScreen/readToMeButton", "SettingScreen/homeButton"}), 1},
        {"language switch", settings({"SettingScreen/languageButton", "SettingScreen/homeButton"}), 1.5},
        {"the age gate", settings({"SettingScreen/parentsPageButton"}), 0.5},
        // A grown-up who knows the way: a birth year of an adult, then the parents' page.
        {"the parents' page",
         settings({"SettingScreen/parentsPageButton", "AgeGateScreen/keyBoardButttons1",
                   "AgeGateScreen/keyBoardButttons9", "AgeGateScreen/keyBoardButttons8",
                   "AgeGateScreen/keyBoardButttons2"}),
         0.3},
        {"a story", {"HomeScreen/playButton", "storyTitleButton"}, 2},
        {"food groups", {home, "HomeScreen/marbleInfoButton"}, 0.5},
    };
}

// An object that no test matches weighs 1, and the first match decides. The order matters: the
// games' next buttons are compared as objects before the names in kForward, which would otherwise
// give one called nextButton 6 at all times.
double GameMonkey::tapWeight(const platform::GameObject& object) const {
    const std::string& name = object.name();
    // The games' next buttons show from the start: taps mostly wait for the end of play.
    const Games::GobbleSession* session = Games::GobbleSession::inst.get();
    // A session without a next button yields nullptr here, which equals no object's address.
    if (session && &object == (session->nextButton ? &session->nextButton->gameObject() : nullptr))
        return session->IsOver() ? 6 : 0.3;
    const Games::MyPlateLearning* plate = Games::MyPlateLearning::inst.get();
    // 2 while marbles are left in the tray, so that a run can also leave the plate early, and 6
    // once the tray is empty.
    if (plate && &object == (plate->nextButton ? &plate->nextButton->gameObject() : nullptr))
        return plate->marbles.empty() ? 6 : 2;
    if (std::find(kForward.begin(), kForward.end(), name) != kForward.end()) return 6;
    if (object.getComponent<Games::MarbleMovement>()) return 4;
    // The hippos: only their bites bring marbles to the plate game.
    if (name == "body" && object.parent() && object.parent()->name().starts_with("Hippo")) return 5;
    if (name == "homeButton" || name == "HomeButton") return 0.1;
    // A tally button pauses the pond for the info screen; its back button brings it back.
    if (object.parent() && object.parent()->name().starts_with("tally")) return 0.3;
    if (name == "BackButton" || name == "backButton") return 3;
    return 1;
}

// A plate marble goes, more often than not, to the section of its colour; sometimes to
// another section; else anywhere.
const platform::GameObject* GameMonkey::dragTarget(const platform::GameObject& object, platform::Random& random) const {
    const auto* marble = object.getComponent<Games::MarbleMovement>();
    const Games::MyPlateLearning* game = Games::MyPlateLearning::inst.get();
    if (!marble || !game || game->Plates.empty()) return nullptr;
    // range must leave out its upper end, as the index drawn up to Plates.size() below needs, so r
    // is 0 to 9. 6 in 10 draws look for the matching section, 2 in 10 take a random one, which may
    // be the marble's own, and 2 in 10 give nullptr. Objects turned away above draw no random
    // number.
    const int r = random.range(0, 10);
    if (r < 6) {
        // Plates and PlateTypes run in parallel, and the shorter one ends the loop. Without a
        // section of the marble's type the result is nullptr.
        for (std::size_t i = 0; i < game->Plates.size() && i < game->PlateTypes.size(); ++i)
            if (game->PlateTypes[i] == marble->marbleAsset.marbleInfo.type && game->Plates[i])
                return &game->Plates[i]->gameObject();
    } else if (r < 8) {
        const auto& plate = game->Plates[static_cast<std::size_t>(random.range(0, int(game->Plates.size())))];
        if (plate) return &plate->gameObject();
    }
    return nullptr;
}

// Fewer back presses inside a story, so that runs get through whole stories.
double GameMonkey::backKeyWeight() const {
    const auto* story = Utils::ManagerFactory::Get<StoryManager::StoryManager>();
    return story && story->IsInStory() ? 0.1 : 1;
}

bool GameMonkey::errorAllowed(std::string_view line) const {
    return std::any_of(kAllowedErrors.begin(), kAllowedErrors.end(),
                       [line](const AllowedError& e) { return line.find(e.text) != std::string_view::npos; });
}

// observe goes first so that the coverage also takes in the state in which a check fails.
// checkPanels has to run before checkStory, which reads the handedOver_ that it sets.
std::optional<std::string> GameMonkey::check() {
    observe();
    if (auto broken = checkPanels()) return broken;
    if (auto broken = checkStory()) return broken;
    if (auto broken = checkGobble()) return broken;
    if (auto broken = checkPlate()) return broken;
    return checkTimeScale();
}

// An empty stack is accepted at the start. The first stack with a panel sets handedOver_, and from
// then on an empty one is a failure, reported with the panels still drawn.
std::optional<std::string> GameMonkey::checkPanels() {
    const UI::PanelManager* manager = UI::PanelManager::instance.get();
    if (!manager) return std::nullopt;
    if (!manager->panelStack.empty()) handedOver_ = true;
    if (handedOver_ && manager->panelStack.empty())
        return "the panel stack is empty (screens drawn: " + shownPanels(*manager, true) + ")";
    return std::nullopt;
}

// At most one story page or mini-game may be active. While one is, no panel from outside the story
// may be drawn; while none is, something else must be on screen once handedOver_ is set.
std::optional<std::string> GameMonkey::checkStory() {
    const auto* story = Utils::ManagerFactory::Get<StoryManager::StoryManager>();
    const UI::PanelManager* manager = UI::PanelManager::instance.get();
    if (!story || !manager) return std::nullopt;
    std::vector<std::string> active;
    // Children 0 to kLastPage of a story's root are taken as its pages, and later children are not
    // looked at. The bound on children().size() covers a story with fewer.
    for (const auto& root : story->stories)
        if (root)
            for (std::size_t p = 0; p <= StoryManager::StoryManager::kLastPage && p < root->children().size(); ++p)
                if (root->children()[p]->activeInHierarchy()) active.push_back(root->children()[p]->path());
    // The mini-games join the same list as the pages, so a game left active beside a page breaks
    // the rule too.
    if (activeObject(story->game1Gobble.get())) active.push_back(story->game1Gobble->path());
    if (activeObject(story->game2MyPlate.get())) active.push_back(story->game2MyPlate->path());
    if (active.size() > 1) {
        std::string list;
        for (const auto& a : active) list += " " + a;
        return "more than one story page or mini-game is active:" + list;
    }
    const std::string drawn = shownPanels(*manager, false);
    if (active.size() == 1 && !drawn.empty()) return active.front() + " is active under the screen " + drawn;
    // Both panel lists must be empty: a story panel alone, such as the food info screen, still
    // counts as something on screen. A pending balanced meal is excused even when nothing is
    // drawn.
    if (active.empty() && handedOver_ && drawn.empty() && shownPanels(*manager, true).empty() &&
        !story->IsBalancedMealPending())
        return "no screen is drawn and no story page or mini-game is active";
    return std::nullopt;
}

// Eaten plus expired may stay below the limit, as play can still be going on, but the tallies must
// match at every moment. With 5 eaten and tallies of 2, 1 and 1, the sum of 4 gives the tally
// message. Only the first mismatch is written, and an empty stream means that none was found.
std::optional<std::string> GameMonkey::checkGobble() const {
    const Games::GobbleSession* session = Games::GobbleSession::inst.get();
    if (!session) return std::nullopt;
    const int eaten = Games::GobbleSession::eatenCnt;
    const int expired = Games::GobbleSession::destroyCnt;
    const int tallies = std::accumulate(session->tallyCount.begin(), session->tallyCount.end(), 0);
    std::ostringstream s;
    if (eaten + expired > GameSoundData::kPlayMarbleCount)
        s << "gobble session: " << eaten << " eaten plus " << expired << " expired is more than "
          << GameSoundData::kPlayMarbleCount;
    else if (tallies != eaten)
        s << "gobble session: the tallies sum to " << tallies << ", " << eaten << " eaten";
    // The plate game deals from gobbledMarbles once the session has closed.
    else if (session->gameObject().activeInHierarchy() &&
             session->gobbledMarbles.marbleAssets.size() != static_cast<std::size_t>(eaten))
        s << "gobble session: " << session->gobbledMarbles.marbleAssets.size() << " marbles in gobbledMarbles, "
          << eaten << " eaten";
    if (s.str().empty()) return std::nullopt;
    return s.str();
}

// Compares the marbles in the object tree with the two lists in both directions: each object
// stands in exactly one list, once, and each list entry is one of the objects. This must hold
// whether or not the game is active.
std::optional<std::string> GameMonkey::checkPlate() const {
    const Games::MyPlateLearning* game = Games::MyPlateLearning::inst.get();
    if (!game) return std::nullopt;
    std::vector<const Games::MarbleMovement*> objects;
    componentsUnder(game->gameObject(), objects);
    const auto countIn = [](const std::vector<platform::Ref<Games::MarbleMovement>>& list,
                            const Games::MarbleMovement* m) {
        return std::count_if(list.begin(), list.end(), [m](const auto& r) { return r.get() == m; });
    };
    for (const Games::MarbleMovement* m : objects) {
        const auto inTray = countIn(game->marbles, m);
        const auto moved = countIn(game->marblesMoved, m);
        // 0 and 0 is a lost marble, 1 and 1 is one that stands in both lists, and 2 and 0 is a
        // double entry.
        if (inTray + moved != 1) {
            std::ostringstream s;
            s << "plate game: " << m->gameObject().path() << " is " << inTray << " times in the tray and " << moved
              << " times in marblesMoved";
            return s.str();
        }
    }
    // The loop above starts from the objects, so it cannot see a null entry or a marble that is no
    // longer under the game. This one starts from the lists.
    for (const auto* list : {&game->marbles, &game->marblesMoved})
        for (const auto& r : *list)
            if (!r || std::find(objects.begin(), objects.end(), r.get()) == objects.end())
                return std::string("plate game: ") + (list == &game->marbles ? "marbles" : "marblesMoved") +
                       " holds a marble that is not one of the game's objects";
    // After the checks above the two sizes add up to the number of marble objects, so this tests
    // that enough of them exist. More than kPlayMarbleCount is accepted.
    if (game->marbles.size() + game->marblesMoved.size() < static_cast<std::size_t>(GameSoundData::kPlayMarbleCount))
        return "plate game: the tray and marblesMoved hold " +
               std::to_string(game->marbles.size() + game->marblesMoved.size()) + " marble objects, fewer than 16";
    return std::nullopt;
}

// A scale of 1 passes at once, whatever is shown. Any other is accepted only while the food info
// screen is drawn over an active gobble session. isGobbleSession alone would not do, as it is
// static and does not say whether the screen is shown.
std::optional<std::string> GameMonkey::checkTimeScale() const {
    const float scale = engine_.time().timeScale();
    if (scale == 1) return std::nullopt;
    const FoodMarbleInfoScreen* info =
        UI::PanelManager::instance ? UI::PanelManager::GetPanel<FoodMarbleInfoScreen>() : nullptr;
    const Games::GobbleSession* session = Games::GobbleSession::inst.get();
    const bool overGobble = info && info->IsShown() && FoodMarbleInfoScreen::isGobbleSession && session &&
                            session->gameObject().activeInHierarchy();
    if (overGobble) return std::nullopt;
    std::ostringstream s;
    s << "the game-time scale is " << scale << " with no food info screen over the gobble session";
    return s.str();
}

// Notes what the run reached: screens drawn, stories and pages opened, games entered and
// played, switches turned.
void GameMonkey::observe() {
    // Works on samples: something that changes and changes back between two calls is not counted.
    if (const UI::PanelManager* manager = UI::PanelManager::instance.get())
        for (const auto& [panelClass, panel] : manager->panelTable)
            if (panel && panel->IsShown()) screens_.insert(std::string(panelClass.shortName()));
    const auto* story = Utils::ManagerFactory::Get<StoryManager::StoryManager>();
    if (story)
        if (const platform::GameObject* page = story->CurrentPage(); page && page->activeInHierarchy()) {
            // Sets, so a story or page seen again adds nothing. storyNO counts from 0, and
            // coverage prints it plus 1.
            stories_.insert(story->storyNO);
            pages_.insert({story->storyNO, story->pageNO});
        }
    if (const Games::GobbleSession* session = Games::GobbleSession::inst.get()) {
        const bool active = session->gameObject().activeInHierarchy();
        // Entry means inactive at the last call and active now. Clearing gobbleOver_ here lets
        // each new session be counted to its end once, however many calls then see IsOver.
        if (active && !gobbleActive_) {
            ++counts_["gobble"];
            gobbleOver_ = false;
        }
        gobbleActive_ = active;
        if (active && session->IsOver() && !gobbleOver_) {
            gobbleOver_ = true;
            ++counts_["gobble to the end"];
        }
        const FoodMarbleInfoScreen* info =
            UI::PanelManager::instance ? UI::PanelManager::GetPanel<FoodMarbleInfoScreen>() : nullptr;
        const bool infoOver = active && info && info->IsShown() && FoodMarbleInfoScreen::isGobbleSession;
        if (infoOver && !gobbleInfoShown_) ++counts_["info over gobble"];
        gobbleInfoShown_ = infoOver;
    }
    if (const Games::MyPlateLearning* game = Games::MyPlateLearning::inst.get()) {
        const bool active = game->gameObject().activeInHierarchy();
        // Set back at entry, before the comparison below, so that a new game's count is measured
        // from 0 and not from the total of the last one.
        if (active && !plateActive_) lastPlaced_ = 0;
        // Adds only the growth: a marblesEatenCount of 3 and then 5 adds 3 and then 2.
        if (active && game->marblesEatenCount > lastPlaced_) {
            counts_["marbles placed"] += game->marblesEatenCount - lastPlaced_;
            lastPlaced_ = game->marblesEatenCount;
        }
        // Counted once its mode is known (the balanced-meal flag is set before activation).
        if (active && !plateActive_) ++counts_[game->isBalancedMeal ? "balanced meal" : "plate"];
        // Stays last in the block, because both tests for entry above need the value of the
        // previous call.
        plateActive_ = active;
    }
    const std::string language = platform::Localization::of(engine_).selectedLocale().code();
    // language_ is empty until a call has stored a code, so the starting language is not a change.
    if (!language_.empty() && language != language_) ++counts_["language changes"];
    language_ = language;
    for (const char* key : {"Sound", "Vocal"}) {
        // A setting not stored yet is skipped, and its first value is only remembered: Sound seen
        // as 1, then 0, then 0 again counts one change.
        if (!engine_.settings().HasKey(key)) continue;
        const float v = engine_.settings().GetFloat(key);
        if (const auto it = settings_.find(key); it != settings_.end() && it->second != v)
            ++counts_[std::string(key) + " changes"];
        settings_[key] = v;
    }
}

std::string GameMonkey::coverage() const {
    // Uses find because [] would insert the key, which a const method cannot do. A key that
    // observe has not counted reads 0, and so would a misspelt one, so the names must match those
    // in observe, including "Sound changes", which is put together there.
    const auto count = [this](const char* key) {
        const auto it = counts_.find(key);
        return it == counts_.end() ? 0L : it->second;
    };
    std::ostringstream s;
    s << "  screens reached:";
    for (const auto& name : screens_) s << " " << name;
    s << "\n  stories opened:";
    for (const int story : stories_) s << " " << story + 1;
    s << " (" << pages_.size() << " of 20 pages seen)\n";
    s << "  games played: gobble session " << count("gobble") << " (" << count("gobble to the end")
      << " to the end), plate game " << count("plate") << ", balanced meal " << count("balanced meal") << "; "
      << count("marbles placed") << " marbles placed\n";
    s << "  food info screen over the gobble session " << count("info over gobble") << " times; language changes "
      << count("language changes") << ", sound changes " << count("Sound changes") << ", read-to-me changes "
      << count("Vocal changes") << "\n";
    return s.str();
}

}  // namespace Nomvale
