// QuitSignals.h -- SIGINT and SIGTERM as the request to quit that closing the window makes. The handler only raises
// a flag; the engine turns it into Quit at its next frame, and long start-up work (the catalogue) stops at it.
// main installs the handlers before anything else.
#pragma once

namespace qb::platform::QuitSignals {

// Installs the handlers, whatever the signals' dispositions were (a shell starts background jobs with SIGINT
// ignored), and tells SDL to leave both signals alone.
void Install();
bool Received();  // a signal came since Install (or since the last static-state reset)

}  // namespace qb::platform::QuitSignals
