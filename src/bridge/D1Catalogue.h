// D1Catalogue.h -- dispatcher1's catalogue of games: the version handshake, one record per game built from
// the library's answers, the enabled list with late reveal, and the current game. Used through dispatcher1
// by the loading screen, the menus, the play screen, the attract demo and the frame results.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/Zelk2DGame.h"
#include "platform/Types.h"

namespace qb {

struct D1Catalogue {
  using GameList = std::vector<std::shared_ptr<Zelk2DGame>>;

  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back.
  struct State {
    std::optional<GameList> allEnabledGames;  // built by AllEnabledGames when absent; dropped by ReloadGameList
    GameList allGamesOnChip;                  // filled with allEnabledGames
    int currentGameIndex = -1;                // read from the store on first use; set by set_currentgameindex
    // "Reading lib version..." until the version handshake replaces it with the library's answer.
    std::string libtest1_version = "Reading lib version...";
    // The text the critical-error screen shows after a failed version handshake; "" while all is well.
    std::string criticalErrorMessage;
  };
  static State state;

  static constexpr std::string& libtest1_version = state.libtest1_version;
  static constexpr std::string& criticalErrorMessage = state.criticalErrorMessage;

  // Built on the first read of AllEnabledGames (or by ReloadGameList): the library's version handshake,
  // then one record per game from its metadata line, resolution list and data block, every step logged
  // with fixed texts. The records are shared: a rebuild makes new ones, and a record taken from the old
  // lists stays valid only while something holds its shared_ptr.
  // A library may claim any number of games; only the first MaxCatalogueGames are read (one error line says
  // so), which is far more than a library holds and keeps a bad answer from stalling start-up.
  static constexpr int MaxCatalogueGames = 256;
  static const GameList& AllEnabledGames();  // sorted by name; builds the catalogue when needed
  static const GameList& AllGamesOnChip();   // library order; empty until built
  static void ReloadGameList();
  static Zelk2DGame* GetGameByIndex(int i);  // null when out of range
  static int MaxGames();                     // number of enabled games

  // The current game: an index into AllEnabledGames kept under "Dispatcher1CurrentGameIndex". With no
  // enabled game there is no current game: currentgame() is null, the name and SKU are "".
  static int currentgameindex();
  static void set_currentgameindex(int index);  // clamped; refused (logged) while there is no game
  static Zelk2DGame* currentgame();             // valid until the next rebuild
  static std::string currentgamename();
  static std::string currentgamesku();
  static int currentframerate();                     // the current game's fps(); 30 without a game
  static platform::Vector2 currentgameresolution();  // 160 x 160 when the game has no valid resolution

  // The parsers of the build, public for their tests.
  static void ParseMetadataLine(Zelk2DGame& game, const std::string& line);
  static int ParseResolutions(Zelk2DGame& game, const std::string& answer);  // returns the number added
  // Holds back the enabled games that wait for their reveal and lets at most one of them in.
  static void ApplyLateReveal(GameList& enabled);
  // Replaces the catalogue by these records, all enabled in the given order, without asking the library;
  // for tests of code that needs a current game.
  static void UseGamesForTests(GameList games);
};

}  // namespace qb
