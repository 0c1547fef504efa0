// StartUp.h -- what the app does once the engine runs and before the first scene: load the game library
// and build the catalogue, so every scene finds the games (and a broken library is known at once), and send
// what an earlier run could not.
#pragma once

#include <string>

namespace qb::app {

// Loads libdozadud (--library, else the default search) and builds the catalogue, logging each step. When
// the library cannot be loaded, the loader's message becomes the critical-error text and no catalogue is
// built. Returns whether the library is loaded.
bool LoadLibraryAndCatalogue();

// The online work of every start: score posts that found no server in an earlier run go again.
void StartOnlineServices();

// --play: makes the game with this SKU current and asks for the play scene. An unknown SKU logs the SKUs
// there are and changes nothing, so the run goes on in its start scene. Returns whether play was asked for.
bool StartPlay(const std::string& sku);

}  // namespace qb::app
