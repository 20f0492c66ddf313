#include "app/GameSetup.h"

#include <charconv>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameContentCheck.h"
#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "collection/CollectionComponents.h"
#include "collection/FoodMarbleInfoScreen.h"
#include "collection/FoodMarbleTableScreen.h"
#include "collection/MarbleInfoCard.h"
#include "games/GamesComponents.h"
#include "games/GobbleSession.h"
#include "games/MarbleMovement.h"
#include "games/MyPlateLearning.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/web/UrlOpener.h"
#include "settings/GrownUpSettings.h"
#include "settings/SettingsComponents.h"
#include "settings/localization/LocalizedLabel.h"
#include "shell/ManagerFactory.h"
#include "shell/PanelManager.h"
#include "shell/ShellComponents.h"
#include "shell/home/HomeComponents.h"
#include "story/StoryComponents.h"
#include "story/StoryManager.h"
#include "story/carousel/CarouselComponents.h"
#include "story/content/ContentLoader.h"
#include "story/content/ContentProblem.h"
#include "story/content/ContentSet.h"
#include "story/content/LoadedContent.h"
#include "story/effects/EffectsComponents.h"

namespace Nomvale {
namespace {

// A mini-game's counter on the state line, under the name of the game's field: `read`
// gives its value (a number, or an array for tallyCount), or null while the game is not in
// the scene.
struct GameCounter {
    const char* key;
    std::function<nlohmann::json()> read;
};

// The names of a list of marbles.
nlohmann::json MarbleNames(const std::vector<MarbleAsset>& marbles) {
    nlohmann::json names = nlohmann::json::array();
    for (const MarbleAsset& m : marbles) names.push_back(m.marbleInfo.name);
    return names;
}

// A value of the gobble session, or null while there is none.
template <class Read>
GameCounter Gobble(const char* key, Read read) {
    return {key, [read] {
                const Games::GobbleSession* session = Games::GobbleSession::inst.get();
                return session ? nlohmann::json(read(*session)) : nlohmann::json(nullptr);
            }};
}

// A value of the plate game, or null while there is none.
template <class Read>
GameCounter Plate(const char* key, Read read) {
    return {key, [read] {
                const Games::MyPlateLearning* game = Games::MyPlateLearning::inst.get();
                return game ? nlohmann::json(read(*game)) : nlohmann::json(nullptr);
            }};
}

// The food names of a list of plate marbles.
nlohmann::json PlateMarbleNames(const std::vector<platform::Ref<Games::MarbleMovement>>& marbles) {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& m : marbles)
        if (m) names.push_back(m->marbleAsset.marbleInfo.name);
    return names;
}

// The mini-games' counters: of the gobble session eatenCnt, destroyCnt, tallyCount (per
// MarbleType), the marbles eaten (gobbledMarbles) and still to come (gobbleGameData) by
// name, the stars shown, whether the next arrow pulses (nextIcon) and which hippos may
// eat (canEat); of the plate game its state (plateState: Dealing, Playing, Done, Closed),
// the marbles placed (marblesEatenCount), the mode (isBalancedMeal), the tray (marbles, by
// food), the marbles placed in order (marblesAll, by food) and the marble objects out of
// the tray (marblesMoved, a count: placed ones and spares).
const std::vector<GameCounter>& GameCounters() {
    using Games::GobbleSession;
    using Games::MyPlateLearning;
    static const std::vector<GameCounter> counters = {
        Gobble("eatenCnt", [](const GobbleSession&) { return GobbleSession::eatenCnt; }),
        Gobble("destroyCnt", [](const GobbleSession&) { return GobbleSession::destroyCnt; }),
        Gobble("tallyCount", [](const GobbleSession& s) { return s.tallyCount; }),
        Gobble("gobbledMarbles", [](const GobbleSession& s) { return MarbleNames(s.gobbledMarbles.marbleAssets); }),
        Gobble("gobbleGameData", [](const GobbleSession& s) { return MarbleNames(s.gobbleGameData.marbleAssets); }),
        Gobble("stars", [](const GobbleSession& s) { return s.StarsShown(); }),
        Gobble("nextIcon", [](const GobbleSession& s) { return s.IsOver(); }),
        Gobble("canEat", [](const GobbleSession& s) { return s.canEat; }),
        Plate("plateState", [](const MyPlateLearning& p) { return std::string(p.StateName()); }),
        Plate("marblesEatenCount", [](const MyPlateLearning& p) { return p.marblesEatenCount; }),
        Plate("isBalancedMeal", [](const MyPlateLearning& p) { return p.isBalancedMeal; }),
        Plate("marbles", [](const MyPlateLearning& p) { return PlateMarbleNames(p.marbles); }),
        Plate("marblesAll", [](const MyPlateLearning& p) { return PlateMarbleNames(p.marblesAll); }),
        Plate("marblesMoved", [](const MyPlateLearning& p) { return p.marblesMoved.size(); }),
    };
    return counters;
}

// Where the story stands, by the story manager's field names: storyNO, pageNO and
// collectedMarble (the names collected so far, null while the list is absent); then the
// mini-games' counters. Nothing without a story manager.
void AddStoryState(nlohmann::json& state) {
    const auto* manager = Utils::ManagerFactory::Get<StoryManager::StoryManager>();
    if (!manager) return;
    state["storyNO"] = manager->storyNO;
    state["pageNO"] = manager->pageNO;
    nlohmann::json collected = nullptr;
    if (manager->collectedMarbles) {
        collected = nlohmann::json::array();
        for (const std::string& name : manager->collectedMarbles->names()) collected.push_back(name);
    }
    state["collectedMarble"] = std::move(collected);
    for (const GameCounter& counter : GameCounters()) state[counter.key] = counter.read();
}

// The food marble info screen while it is shown: its title and its cards in display
// order, each as "name" or "name ✓" once its check mark is full.
void AddCollectionState(nlohmann::json& state) {
    using UI::FoodMarbleInfo::FoodMarbleInfoScreen;
    const FoodMarbleInfoScreen* screen = UI::PanelManager::GetPanel<FoodMarbleInfoScreen>();
    if (!screen || !screen->IsShown() || !screen->parentCard) return;
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& child : screen->parentCard->children()) {
        const auto* card = child->getComponent<UI::FoodMarbleInfo::MarbleInfoCard>();
        if (!child->activeSelf() || !card || !card->MarbleName1) continue;
        const platform::Image* check = card->checkImage.get();
        const bool checked = check && check->gameObject().activeSelf() && check->fillAmount() >= 1;
        cards.push_back(card->MarbleName1->text() + (checked ? " \u2713" : ""));
    }
    state["foodInfoTitle"] = screen->titleTxt1 ? screen->titleTxt1->text() : "";
    state["foodInfoCards"] = std::move(cards);
}

}  // namespace

void DeclareGameSettings(platform::Engine& engine) {
    using Kind = platform::SettingDeclaration::Kind;
    constexpr float kYears = 9999;
    static const std::string kLocaleKey = platform::LocalizationOptions{}.settingsKey;
    static const platform::SettingDeclaration kSettings[] = {
        {.key = SoundManager::kSoundKey, .fallback = 1.0f},
        {.key = SoundManager::kVocalKey, .fallback = 1.0f},
        {.key = kLocaleKey, .kind = Kind::Text, .maxLength = 64},
        {.key = GrownUpSettings::kEarliestBirthYearKey,
         .maximum = kYears,
         .whole = true,
         .fallback = float(GrownUpSettings::kDefaultEarliestBirthYear)},
        {.key = GrownUpSettings::kAdultAgeKey,
         .maximum = kYears,
         .whole = true,
         .fallback = float(GrownUpSettings::kDefaultAdultAge)},
        {.key = GrownUpSettings::kPrivacyPolicyUrlKey, .kind = Kind::Text},
        {.key = GrownUpSettings::kContactUrlKey, .kind = Kind::Text},
        {.key = GrownUpSettings::kMoreAppsUrlKey, .kind = Kind::Text},
    };
    engine.settings().declare(kSettings);
}

void RegisterGameComponents() {
    UI::RegisterShellComponents();
    UI::RegisterHomeComponents();
    RegisterAudioComponents();
    RegisterSettingsComponents();
    RegisterStoryComponents();
    RegisterCarouselComponents();
    RegisterEffectsComponents();
    RegisterGamesComponents();
    RegisterCollectionComponents();
}

namespace {

// The collection screens reach the story manager's collected list, and the gobble
// session's tally buttons the info screen and the table's name clips, through these hooks.
void ConnectCollection() {
    using UI::FoodMarbleInfo::FoodMarbleInfoScreen;
    using UI::FoodMarbleInfo::FoodMarbleTableScreen;
    FoodMarbleInfoScreen::loadCollcetedMarbles = [] {
        if (auto* manager = Utils::ManagerFactory::Get<StoryManager::StoryManager>()) manager->LoadCollcetedMarbles();
    };
    FoodMarbleInfoScreen::collectedMarbles = []() -> const SaveSystem::CollectedMarbleList* {
        const auto* manager = Utils::ManagerFactory::Get<StoryManager::StoryManager>();
        return manager && manager->collectedMarbles ? &*manager->collectedMarbles : nullptr;
    };
    Games::GobbleSession::showFoodMarbleInfo = [](MarbleType type, MarbleCategory category) {
        FoodMarbleInfoScreen::isGobbleSession = true;
        FoodMarbleInfoScreen::categary = category;
        FoodMarbleInfoScreen::mType = type;
        UI::PanelManager::ShowPanel<FoodMarbleInfoScreen>(true);
    };
    Games::GobbleSession::foodGroupNameClip = &FoodMarbleTableScreen::NameClip;
}

}  // namespace

bool InstallGame(platform::Engine& engine, std::string& error) {
    RegisterGameComponents();
    ConnectCollection();
    std::vector<ContentProblem> problems;
    const std::filesystem::path strings = engine.assets().resolve("strings");
    GameContentCheck::CheckStringTables(strings, problems);
    try {
        ContentSet content = ContentLoader::Load(engine.assets());
        GameContentCheck::CheckRecordStrings(content, strings, problems);
        if (problems.empty()) engine.addSystem(std::make_unique<LoadedContent>(std::move(content)));
    } catch (const ContentError& e) {
        problems.insert(problems.end(), e.problems().begin(), e.problems().end());
    }
    if (problems.empty()) return true;
    error = "the content cannot be used:\n" + ContentError::Describe(problems);
    return false;
}

bool LoadGameScene(platform::Engine& engine, const std::filesystem::path& file,
                   std::vector<platform::FileProblem>& problems, std::set<std::string>* files, bool alone) {
    platform::SceneLoader loader(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    platform::Localization* strings = engine.system<platform::Localization>();
    loader.addCheck([strings, &engine](platform::Component& c, const platform::SceneLoader::Report& report) {
        const auto* label = dynamic_cast<const Localization::LocalizedLabel*>(&c);
        if (!label || !strings) return;
        if (label->entry.empty()) {
            report("entry", "names no entry of table " + label->table);
            return;
        }
        const platform::StringTable* table = strings->table(label->table);
        // A table that is there but broken is reported with its own lines.
        std::error_code ec;
        if (!table &&
            !std::filesystem::is_regular_file(engine.assets().resolve("strings/" + label->table + ".csv"), ec))
            report("table", "no string table \"" + label->table + "\" (strings/" + label->table + ".csv)");
        else if (table && !table->hasEntry(label->entry))
            report("entry", "no entry \"" + label->entry + "\" in string table \"" + label->table + "\"");
    });
    bool loaded = false;
    if (alone) {
        const nlohmann::json include = {{"include", file.generic_string()}};
        loaded =
            loader.loadDocument({{"objects", nlohmann::json::array({include})}}, "a scene of " + file.generic_string());
    } else {
        loaded = loader.load(file);
    }
    problems.insert(problems.end(), loader.problems().begin(), loader.problems().end());
    if (files) files->insert(loader.files().begin(), loader.files().end());
    return loaded;
}

void StartGame(platform::Engine& engine) {
    const ContentSet* content = LoadedContent::Of(engine);
    if (!content) return;
    if (SoundManager* sound = SoundManager::inst.get()) sound->UseContent(*content);
    if (auto* stories = Utils::ManagerFactory::Get<StoryManager::StoryManager>())
        stories->storyData = &content->storyData;
}

void AddGameAutomation(platform::AutomationDriver& driver, platform::Engine& engine) {
    driver.addCommand("stack", "stack", [](const platform::AutomationDriver::Args& args, std::ostream& out) {
        if (!args.empty()) throw platform::AutomationDriver::CommandError("usage: stack");
        std::string line;
        if (const UI::PanelManager* manager = UI::PanelManager::instance.get())
            for (const UI::PanelClass panelClass : manager->panelStack)
                line += (line.empty() ? "" : " ") + std::string(panelClass.shortName());
        out << line << "\n";
    });
    // Opens a page of a story as if the child had played up to it (screenshots of any page
    // without playing the games before it): the story opens, then its page PAGE.
    driver.addCommand("page", "page STORY PAGE (story 1..4, page 0..4)",
                      [](const platform::AutomationDriver::Args& args, std::ostream&) {
                          const auto number = [](const std::string& s, int& out) {
                              const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
                              return ec == std::errc() && end == s.data() + s.size();
                          };
                          int story = 0, page = -1;
                          if (args.size() != 2 || !number(args[0], story) || !number(args[1], page) || page < 0 ||
                              page > StoryManager::StoryManager::kLastPage)
                              throw platform::AutomationDriver::CommandError("usage: page STORY PAGE");
                          auto* manager = Utils::ManagerFactory::Get<StoryManager::StoryManager>();
                          if (!manager || story < 1 || story > static_cast<int>(manager->stories.size()))
                              throw platform::AutomationDriver::CommandError("no story " + args[0]);
                          manager->OpenStory(story - 1);
                          if (page == 0) return;
                          if (platform::GameObject* first = manager->CurrentPage()) first->setActive(false);
                          manager->pageNO = page;
                          manager->OpenStoryPage();
                      });
    driver.addStateProvider([&engine](nlohmann::json& state) {
        // The two stored sound settings (null until the sound manager first stores them).
        const platform::SettingsStore& s = engine.settings();
        for (const char* key : {"Sound", "Vocal"})
            state[key] = s.HasKey(key) ? nlohmann::json(s.GetFloat(key)) : nlohmann::json(nullptr);
        state["language"] = platform::Localization::of(engine).selectedLocale().code();
        nlohmann::json audio = nlohmann::json::object();
        if (auto* a = engine.system<platform::AudioSystem>())
            for (platform::AudioSource* source : a->sources()) audio[source->gameObject().path()] = source->describe();
        state["audio"] = audio;
        nlohmann::json urls = nlohmann::json::array();
        for (const std::string& url : platform::UrlOpener::of(engine).requests()) urls.push_back(url);
        state["openedUrls"] = urls;
        AddStoryState(state);
        AddCollectionState(state);
    });
}

}  // namespace Nomvale
