// D1Catalogue.cpp -- building the game records from the library's answers, the enabled list with late
// reveal, sorting, and the current game.
#include "bridge/D1Catalogue.h"

#include <algorithm>
#include <locale>

#include "bridge/ControlSchemes.h"
#include "bridge/ProductConfiguration.h"
#include "wire/ProtocolText.h"
#include "bridge/dispatcher1.h"
#include "persistence/Statistics.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/QuitSignals.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

namespace qb {

namespace Log = platform::Log;
namespace Prefs = platform::Prefs;

namespace {

using protocol::ParseInt;
using protocol::Split;

constexpr const char* kCurrentGameIndexKey = "Dispatcher1CurrentGameIndex";
constexpr const char* kLastRevealHourKey = "LastRevealHour";
constexpr const char* kLastRevealDayKey = "LastRevealDayOfMonth";
constexpr int kFallbackResolution = 160;

constexpr D1Catalogue::State& catalogue = D1Catalogue::state;

std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) out += (i ? separator : "") + words[i];
  return out;
}

// "cheatkeys:" items: key character, "+" to resume play after the cheat (anything else does not), text.
void ParseCheats(Zelk2DGame& game, const std::string& list) {
  if (!game.cheatKeys) game.cheatKeys.emplace();
  for (const std::string& cheat : Split(list, ',')) {
    if (cheat.empty()) continue;  // "cheatkeys:" alone, or a trailing comma
    if (cheat.size() < 2) {
      Log::Warning("CATALOGUE: cheat '" + cheat + "' has no flag; skipped");
      continue;
    }
    game.cheatKeys->push_back(CheatKey{cheat[0], cheat.substr(2), cheat[1] == '+'});
  }
}

void ParsePreferredSchemes(Zelk2DGame& game, const std::string& value) {
  Log::Info("Parsed prefscheme: as " + value);
  const size_t comma = value.find(',');
  const std::string portrait = comma == std::string::npos ? value : value.substr(0, comma);
  std::string landscape = comma == std::string::npos ? value : value.substr(comma + 1);
  game.preferred_control_scheme_portrait = ControlSchemes::CheckForTallScreenRemaps(portrait);
  game.preferred_control_scheme_landscape = landscape;
}

// Each metadata item is matched against every prefix; none begins another, so at most one applies.
struct MetadataItem {
  std::string_view prefix;
  void (*apply)(Zelk2DGame& game, const std::string& value);
};

const MetadataItem kMetadataItems[] = {
    {"app:",
     [](Zelk2DGame& g, const std::string& v) {
       g.appname = v;
       Log::Info("Parsed name as " + v);
     }},
    {"sku:",
     [](Zelk2DGame& g, const std::string& v) {
       g.appsku = v;
       Log::Info("Parsed sku as " + v);
     }},
    {"contreq:",
     [](Zelk2DGame& g, const std::string& v) {
       g.controls_required = v;
       Log::Info("Parsed contreq: as " + v);
     }},
    {"prefscheme:", ParsePreferredSchemes},
    {"preflandscapezoom:",
     [](Zelk2DGame& g, const std::string& v) {
       Log::Info("Parsed preflandscapezoom: as '" + v + "'");
       if (auto zoom = ParseInt(v)) g.preferred_zoom_level = *zoom;
     }},
    {"cheatkeys:", ParseCheats},
    {"datablocksize:",
     [](Zelk2DGame& g, const std::string& v) {
       if (auto size = ParseInt(v)) g.datablocksize = *size;
     }},
    {"latereveal:",
     [](Zelk2DGame& g, const std::string& v) {
       auto order = ParseInt(v);
       g.late_reveal = order.value_or(0);
       if (order) Log::Info("Parsed latereveal as " + v);
     }},
    {"keywords:",
     [](Zelk2DGame& g, const std::string& v) {
       for (const std::string& word : Split(v, ','))
         if (!word.empty()) g.keywords.push_back(word);
       Log::Info("Parsed keywords as:" + Join(g.keywords, "\n"));
     }},
};

// Logs one missing field with the record and the raw line, as the build reports every missing field.
void ReportMissing(const Zelk2DGame& game, const std::string& line, const std::string& what) {
  Log::Error(what);
  Log::Error(game.ToString());
  Log::Error("Raw:'" + line + "'");
}

void CheckRecord(const Zelk2DGame& game, const std::string& line) {
  if (game.appname.empty()) ReportMissing(game, line, "Failed to parse name (appname).");
  if (game.appsku.empty()) ReportMissing(game, line, "Failed to parse sku (appsku).");
  if (!game.controls_required) ReportMissing(game, line, "Failed to parse contreq (controls_required).");
  if (game.preferred_control_scheme().empty())
    ReportMissing(game, line, "Failed to parse prefscheme (preferred_control_scheme).");
}

// Stores the critical-error text and moves to the critical-error screen (when it is registered).
void VersionFailure(const std::string& text, const char* version) {
  dispatcher1::criticalErrorMessage = text;
  dispatcher1::libtest1_version = version;
  if (platform::SceneRegistry::Contains("criticalerror")) platform::SceneManager::LoadScene("criticalerror");
}

// False after a fatal "err:" answer: a library that refuses our opcode table is asked nothing more, and the
// first refusal is the one the critical-error screen shows.
bool QueryVersions() {
  const std::string v1 = dispatcher1::entrypoint1(D1OP1::GETVERSION, static_cast<int>(D1OP1::MAXIMUM));
  Log::Info("D1OP1.GETVERSION returned '" + v1 + "'");
  if (v1.starts_with("err:")) {
    VersionFailure("D1OP1.GETVERSION FAILED\n" + v1, "invalid (opcode1)");
    return false;
  }
  if (v1.starts_with("ver:")) dispatcher1::libtest1_version = v1.substr(4);
  const std::string v2 =
      dispatcher1::entrypoint2(D1OP2::GETVERSION, std::to_string(static_cast<int>(D1OP2::MAXIMUM)));
  Log::Info("D1OP2.GETVERSION returned '" + v2 + "'");
  if (v2.starts_with("err:")) {
    VersionFailure("D1OP2.GETVERSION FAILED\n" + v2, "invalid (opcode2)");
    return false;
  }
  return true;
}

int QueryMaxGames() {
  Log::Info("Querying library maxgames...");
  const std::string answer = dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0);
  std::optional<int> count = answer.starts_with("max:") ? ParseInt(std::string_view(answer).substr(4)) : std::nullopt;
  if (!count || *count < 0) {
    Log::Error("Failed to parse maxgames");
    return 0;
  }
  Log::Info("Parsed maxgames as " + std::to_string(*count));
  if (*count > dispatcher1::MaxCatalogueGames) {
    Log::Error("CATALOGUE: the library claims " + std::to_string(*count) + " games; only the first " +
               std::to_string(dispatcher1::MaxCatalogueGames) + " are read");
    return dispatcher1::MaxCatalogueGames;
  }
  return *count;
}

void QueryResolutions(Zelk2DGame& game) {
  const int added = dispatcher1::ParseResolutions(game, dispatcher1::entrypoint1(D1OP1::GETRESOLUTIONS, 0));
  if (added > 0)
    Log::Info("Resolutions discovered:");
  else
    Log::Error("Failed to parse 'res:' string into resolutions x,y");
  if (game.resolutions.empty()) {
    Log::Error("Failed to parse (and accept) resolutions for that game.");
    return;
  }
  for (const platform::Vector2& r : game.resolutions)
    Log::Info(" ---> " + std::to_string(static_cast<int>(r.x)) + "x" + std::to_string(static_cast<int>(r.y)));
}

// Sorting by name with the platform's default culture-aware comparison: the user's locale collation when
// the environment names one, else plain character order.
bool NameLess(const std::shared_ptr<Zelk2DGame>& a, const std::shared_ptr<Zelk2DGame>& b) {
  static const std::locale culture = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  const auto& collate = std::use_facet<std::collate<char>>(culture);
  const std::string& x = a->appname;
  const std::string& y = b->appname;
  return collate.compare(x.data(), x.data() + x.size(), y.data(), y.data() + y.size()) < 0;
}

void BuildCatalogue() {
  catalogue.allEnabledGames.emplace();
  catalogue.allGamesOnChip.clear();
  if (!QueryVersions()) return;  // an empty catalogue behind the critical-error screen
  dispatcher1::entrypoint1(D1OP1::SETPLATFORM, static_cast<int>(dispatcher1::PlatformCode()));
  const int count = QueryMaxGames();
  long long totalDataBlockSize = 0;
  for (int n = 0; n < count; ++n) {
    if (platform::QuitSignals::Received()) {  // the app is closing: the games left would only slow its going
      Log::Info("Quit requested: the catalogue stops after " + std::to_string(n) + " of " + std::to_string(count) + " games");
      return;
    }
    Log::Info("Getting info for game " + std::to_string(n) + "...");
    auto game = std::make_shared<Zelk2DGame>(n);
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, n);
    const std::string metadata = dispatcher1::entrypoint1(D1OP1::GETAPPNAME, 0);
    dispatcher1::ParseMetadataLine(*game, metadata);
    CheckRecord(*game, metadata);
    QueryResolutions(*game);
    const size_t blockSize = dispatcher1::entrypoint1(D1OP1::GETDATA, 0).size() / 2;
    Log::Info("datablock size is " + std::to_string(blockSize));
    totalDataBlockSize += static_cast<long long>(blockSize);
    catalogue.allGamesOnChip.push_back(game);
    if (ProductConfiguration::CheckSKUEnabled(game->appsku)) {
      Log::Info("Adding game '" + game->appsku + "' into allgames list.");
      catalogue.allEnabledGames->push_back(game);
    } else {
      Log::Info("NOT adding game '" + game->appsku + "': not SKU-enabled");
    }
  }
  Log::Info("totalDataBlockSize = " + std::to_string(totalDataBlockSize) +
            " (twice that much is actually used for serialization)");
  if (!ProductConfiguration::EnableAllApps) dispatcher1::ApplyLateReveal(*catalogue.allEnabledGames);
  std::stable_sort(catalogue.allEnabledGames->begin(), catalogue.allEnabledGames->end(), NameLess);
}

}  // namespace

D1Catalogue::State D1Catalogue::state;

void D1Catalogue::ParseMetadataLine(Zelk2DGame& game, const std::string& line) {
  for (const std::string& item : Split(line, ';'))
    for (const MetadataItem& known : kMetadataItems)
      if (std::string_view(item).starts_with(known.prefix)) known.apply(game, item.substr(known.prefix.size()));
}

int D1Catalogue::ParseResolutions(Zelk2DGame& game, const std::string& answer) {
  int added = 0;
  for (const std::string& item : Split(answer, ';')) {
    if (!item.starts_with("res:")) continue;
    const std::string size = item.substr(4);
    const size_t x = size.find('x');
    if (x == std::string::npos) continue;
    auto w = ParseInt(std::string_view(size).substr(0, x));
    auto h = ParseInt(std::string_view(size).substr(x + 1));
    if (!w || !h) continue;
    game.resolutions.push_back({static_cast<float>(*w), static_cast<float>(*h)});
    ++added;
  }
  return added;
}

/*
 * Late reveal. Games announcing "latereveal:N" (N > 0) wait outside the list until launched once. At
 * most one waiting game comes in per build, and only when the local clock's hour or day differs from the
 * last reveal and every game already shown has been launched; so games appear one a clock hour, in
 * reveal order, as the player tries what is there. A revealed game that is not launched before a rebuild
 * in the same hour goes back to waiting, because the clock check fails then.
 */
void D1Catalogue::ApplyLateReveal(GameList& enabled) {
  GameList waiting;
  std::erase_if(enabled, [&](const std::shared_ptr<Zelk2DGame>& game) {
    if (game->late_reveal <= 0 || game->GetNumLaunches() != 0) return false;
    if (game->appsku == ProductConfiguration::PlayedThisRun) return false;
    waiting.push_back(game);
    return true;
  });
  std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
    if (a->late_reveal != b->late_reveal) return a->late_reveal < b->late_reveal;
    return NameLess(a, b);
  });
  const platform::DateTime now = platform::Time::Now();
  const bool timePassed =
      now.hour != Prefs::GetInt(kLastRevealHourKey, 0) || now.day != Prefs::GetInt(kLastRevealDayKey, 0);
  if (!timePassed) return;
  if (std::any_of(enabled.begin(), enabled.end(), [](const auto& game) { return game->GetNumLaunches() == 0; }))
    return;
  if (waiting.empty()) return;
  enabled.push_back(waiting.front());
  Prefs::SetInt(kLastRevealHourKey, now.hour);
  Prefs::SetInt(kLastRevealDayKey, now.day);
}

const D1Catalogue::GameList& D1Catalogue::AllEnabledGames() {
  if (!catalogue.allEnabledGames) BuildCatalogue();
  return *catalogue.allEnabledGames;
}

const D1Catalogue::GameList& D1Catalogue::AllGamesOnChip() { return catalogue.allGamesOnChip; }

void D1Catalogue::ReloadGameList() {
  catalogue.allEnabledGames.reset();
  AllEnabledGames();
}

void D1Catalogue::UseGamesForTests(GameList games) {
  catalogue.allGamesOnChip = games;
  catalogue.allEnabledGames = std::move(games);
  catalogue.currentGameIndex = -1;
}

int D1Catalogue::MaxGames() { return static_cast<int>(AllEnabledGames().size()); }

Zelk2DGame* D1Catalogue::GetGameByIndex(int i) {
  const GameList& games = AllEnabledGames();
  return i >= 0 && i < static_cast<int>(games.size()) ? games[static_cast<size_t>(i)].get() : nullptr;
}

int D1Catalogue::currentgameindex() {
  // A negative stored index (a store written by hand) counts as the first game.
  if (catalogue.currentGameIndex < 0) catalogue.currentGameIndex = std::max(Prefs::GetInt(kCurrentGameIndexKey, 0), 0);
  if (catalogue.currentGameIndex > MaxGames() - 1) catalogue.currentGameIndex = MaxGames() - 1;
  return catalogue.currentGameIndex;
}

void D1Catalogue::set_currentgameindex(int index) {
  const int max = MaxGames();
  if (max == 0) {
    Log::Warning("GameNo.set(): dispatcher1.MaxGames is still zero!");
    return;
  }
  catalogue.currentGameIndex = std::clamp(index, 0, max - 1);
  Prefs::SetInt(kCurrentGameIndexKey, catalogue.currentGameIndex);
}

Zelk2DGame* D1Catalogue::currentgame() { return GetGameByIndex(currentgameindex()); }

std::string D1Catalogue::currentgamename() {
  const Zelk2DGame* game = currentgame();
  return game ? game->appname : std::string();
}

std::string D1Catalogue::currentgamesku() {
  const Zelk2DGame* game = currentgame();
  return game ? game->appsku : std::string();
}

int D1Catalogue::currentframerate() {
  const Zelk2DGame* game = currentgame();
  return game ? game->fps() : Zelk2DGame::MaximumFPS;
}

platform::Vector2 D1Catalogue::currentgameresolution() {
  Zelk2DGame* game = currentgame();
  if (!game) return {kFallbackResolution, kFallbackResolution};
  const int which = game->whichResolution();
  if (which >= 0 && which < static_cast<int>(game->resolutions.size()))
    return game->resolutions[static_cast<size_t>(which)];
  game->set_whichResolution(0);
  return {kFallbackResolution, kFallbackResolution};
}

}  // namespace qb
