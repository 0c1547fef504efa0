// AllScoresPage.h -- the "getallum" page: every game's table of best scores as one HTML page, each stored
// text escaped so that what a client posted is shown as text and never runs as markup.
#pragma once

#include <string>
#include <vector>

#include "Store.h"

namespace qb::server {

std::string EscapeHtml(const std::string& text);  // & < > " ' as entities
std::string AllScoresPage(const std::vector<ScoreRow>& rows);  // rows by game, then place

}  // namespace qb::server
