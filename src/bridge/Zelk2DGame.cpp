// Zelk2DGame.cpp -- the game record's properties, per-game keys, data block file and details texts.
#include "bridge/Zelk2DGame.h"

#include <algorithm>
#include <cstdio>

#include "bridge/ControlSchemes.h"
#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "persistence/Statistics.h"
#include "platform/device/Screen.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace qb {

namespace Prefs = platform::Prefs;
namespace Log = platform::Log;

namespace {

// Scheme names whose layouts are symmetric or single-sided, so swapping hands changes nothing.
constexpr std::string_view kNoSouthpawSchemes[] = {"absfull", "arcfull",  "dpad2", "dpad2+1", "dpad2+2",
                                                    "edge2",   "edge2+ud", "edge2+du", "none", "versus3"};

// Why text is not a block as the library writes it: two letters a byte, "A".."P" then "a".."p". "" when
// it is one. An empty text is a block only for a game that announced none.
std::string DamageIn(const std::string& text, int announcedSize) {
  // An announced size above 0 makes an empty text damage; otherwise it passes as a block with no
  // bytes.
  if (text.empty()) return announcedSize > 0 ? "is empty" : "";
  if (text.size() % 2) return "has an odd length (" + std::to_string(text.size()) + " characters)";
  for (size_t i = 0; i < text.size(); ++i) {
    // Even positions take capitals and odd ones small letters, so a lost or shifted character
    // shows up. "AaPp" passes; in "AaQb" the Q is past "P" and is reported as character 3, counted
    // from 1.
    const char first = i % 2 ? 'a' : 'A';
    if (text[i] < first || text[i] > first + 15)
      return "is not a letter-coded block (character " + std::to_string(i + 1) + " is out of place)";
  }
  return {};
}

bool IsSafeSku(const std::string& sku) {
  if (sku.find('/') != std::string::npos || sku.find('\\') != std::string::npos) return false;
  if (sku.find("..") != std::string::npos) return false;
  // The character is taken as unsigned so that bytes of 0x80 and above, as in UTF-8 names, do not
  // turn negative and count as control characters.
  return std::none_of(sku.begin(), sku.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

// The zoom default is worked out once, here. A device record that appears later does not change it
// for games already made.
Zelk2DGame::Zelk2DGame(int gameno) : preferred_zoom_level(DEFAULT_LANDSCAPE_ZOOM_LEVEL()), gameno_(gameno) {}

std::string Zelk2DGame::Orientation() {
  // A square screen counts as portrait. The answer is part of the preference keys below, so
  // turning the screen switches to the other set of stored choices.
  return platform::Screen::width() > platform::Screen::height() ? "landscape" : "portrait";
}

const std::string& Zelk2DGame::preferred_control_scheme() const {
  return Orientation() == "landscape" ? preferred_control_scheme_landscape : preferred_control_scheme_portrait;
}

int Zelk2DGame::DEFAULT_LANDSCAPE_ZOOM_LEVEL() {
  const configure* device = configure::Instance();
  // Without a device record the answer is 2, the same as for a device that is no monitor.
  return device && device->Monitor() ? 0 : 2;
}

const Palette& Zelk2DGame::current_palette() const {
  if (palette_) return *palette_;
  return dpe_palette::color_data;
}

// A value outside the range is not pulled to the nearer end: one below MinimumFPS also gives
// MaximumFPS, so a game that never set a rate does not run at the slowest one.
int Zelk2DGame::fps() const { return fps_ < MinimumFPS || fps_ >= MaximumFPS ? MaximumFPS : fps_; }

void Zelk2DGame::set_whichResolution(int index) {
  // An index past the end, or any from 0 up while the list is empty, falls back to 0. The cast
  // keeps the comparison signed.
  whichResolution_ = index < static_cast<int>(resolutions.size()) ? index : 0;
}

// These strings name entries in players' stored preferences, so changing one loses the choice kept
// under it. Scheme and hand are kept per orientation; zoom and camera following are kept once per
// game.
std::string Zelk2DGame::ControlSchemeKey() const { return "ControlSchemeNo_" + Orientation() + "_" + appsku; }
std::string Zelk2DGame::SouthpawKey() const { return "SouthpawPrefsString_" + Orientation() + "_" + appsku; }
std::string Zelk2DGame::ZoomKey() const { return "landscape_zoom_size_key3:" + appsku; }
std::string Zelk2DGame::CameraFollowingKey() const { return "enable_camera_following_key:" + appsku; }

int Zelk2DGame::CurrentControlSchemeNo() const {
  const int preferred = ControlSchemes::FindControlScheme(preferred_control_scheme());
  // The clamp covers the stored number and the preferred one alike: with 8 schemes, a stored 9
  // gives 7. It needs at least one scheme, since std::clamp is undefined when the upper bound lies
  // below the lower.
  return std::clamp(Prefs::GetInt(ControlSchemeKey(), preferred), 0, ControlSchemes::Count() - 1);
}

void Zelk2DGame::SetCurrentControlSchemeNo(int no) {
  const int count = ControlSchemes::Count();
  // Stepping past either end wraps round, so callers can pass the current number plus or minus
  // one. With 8 schemes, -1 becomes 7 and 8 becomes 0.
  if (no < 0) no = count - 1;
  if (no >= count) no = 0;
  Prefs::SetInt(ControlSchemeKey(), no);
}

bool Zelk2DGame::CanSouthPaw() const {
  const std::string name = ControlSchemes::GetName(CurrentControlSchemeNo());
  return std::find(std::begin(kNoSouthpawSchemes), std::end(kNoSouthpawSchemes), name) == std::end(kNoSouthpawSchemes);
}

// The stored choice is masked, not erased, by a scheme that cannot swap hands, and it applies
// again once another scheme is chosen.
bool Zelk2DGame::SouthPaw() const { return CanSouthPaw() && Prefs::GetInt(SouthpawKey(), 0) != 0; }
void Zelk2DGame::SetSouthPaw(bool on) { Prefs::SetInt(SouthpawKey(), on ? 1 : 0); }
void Zelk2DGame::ToggleSouthpaw() { SetSouthPaw(!SouthPaw()); }

int Zelk2DGame::LandscapeZoomSize() const { return Prefs::GetInt(ZoomKey(), preferred_zoom_level); }
void Zelk2DGame::SetLandscapeZoomSize(int size) { Prefs::SetInt(ZoomKey(), size); }
bool Zelk2DGame::EnableCameraFollowing() const { return Prefs::GetInt(CameraFollowingKey(), 1) != 0; }
void Zelk2DGame::SetEnableCameraFollowing(bool on) { Prefs::SetInt(CameraFollowingKey(), on ? 1 : 0); }

std::string Zelk2DGame::DataBlockFileName() const {
  const std::string name = s_DataBlockPrefix + appsku + ".txt";
  // The SKU becomes part of a path, so it is checked before any file is touched. Callers take the
  // empty name as "no file" and stop.
  if (!IsSafeSku(appsku) || !platform::DataFolder::IsPlainFileName(name)) {
    Log::Error("GAME: SKU '" + Log::Printable(appsku) + "' cannot name a data block file; the block is not kept");
    return {};
  }
  return name;
}

// A sound file is returned and remembered in lastBlock_. A damaged or refused one is moved aside,
// and then, as with a missing file, the old preferences entry is the last resort. nullopt means
// that none of these gave a block.
std::optional<std::string> Zelk2DGame::GetDataBlock() {
  if (appsku.empty()) return std::nullopt;
  const std::string file = DataBlockFileName();
  if (file.empty()) return std::nullopt;
  std::string text, why;
  switch (platform::DataFolder::ReadStoredFile(file, text, why)) {
    case platform::DataFolder::ReadResult::Read:
      // why is reused for the verdict on the contents: being readable is not enough, and an empty
      // reason means the block is sound.
      why = DamageIn(text, datablocksize);
      if (why.empty()) {
        lastBlock_ = text;
        return text;
      }
      KeepDamagedDataBlock(why);
      break;
    case platform::DataFolder::ReadResult::Refused: KeepDamagedDataBlock(why); break;
    // What every first start of a game finds, so it is only noted.
    case platform::DataFolder::ReadResult::Missing: Log::Info("GAME: no data block file '" + file + "'"); break;
  }
  return FromOldPreferencesEntry(file);
}

// Step 4 of the read: a block kept in the preferences store by earlier versions moves into the file.
std::optional<std::string> Zelk2DGame::FromOldPreferencesEntry(const std::string& file) {
  const std::string oldKey = s_DataBlockPrefix + appsku;
  if (!Prefs::HasKey(oldKey)) return std::nullopt;
  std::string text = Prefs::GetString(oldKey, "");
  Log::Info("GetDataBlock(): upgrading from Prefbank to file...");
  // The old entry goes only once the file holds the block, so a failed write loses nothing.
  if (platform::DataFolder::WriteAllText(file, text)) {
    Prefs::DeleteKey(oldKey);
    // lastBlock_ stands for what the file holds, so it is set only after a successful write. After
    // a failed one the next save does not mistake this text for one already on disk.
    lastBlock_ = text;
  } else {
    Log::Error("GAME: could not write the data block file '" + file + "'; the old entry is kept");
  }
  return text;
}

void Zelk2DGame::SetDataBlock(const std::string& text) {
  if (appsku.empty()) return;
  // Dropped before anything can fail, so the next details text is worked out afresh and not taken
  // from the earlier block.
  readabledb_.reset();
  const std::string file = DataBlockFileName();
  if (file.empty()) return;
  if (platform::DataFolder::WriteAllText(file, text)) {
    lastBlock_ = text;
    // A successful write settles any earlier failure, so nothing is held back from
    // SaveChangedDataBlock afterwards.
    unwrittenBlock_.reset();
    return;
  }
  // Remembered so that SaveChangedDataBlock does not try the same failing write, and log the same
  // error, over and over. lastBlock_ keeps its value, because the file was not replaced by this
  // text.
  unwrittenBlock_ = text;
  Log::Error("GAME: could not write the data block file '" + file + "'");
}

bool Zelk2DGame::SaveDataBlockNow() { return SaveDataBlock(false); }
bool Zelk2DGame::SaveChangedDataBlock() { return SaveDataBlock(true); }

// True means that a changed block was handed to SetDataBlock, not that the write succeeded. Both
// public saves come here; they differ only in whether a block that already failed to write is
// tried again.
bool Zelk2DGame::SaveDataBlock(bool skipUnwritten) {
  if (appsku.empty()) return false;
  // The answer is compared where it lies, and copied only when it is to be written.
  const std::string_view block = dispatcher1::entrypoint1View(D1OP1::GETDATA, 0);
  // With no remembered block there is nothing to compare with, so the library's block counts as
  // changed.
  if (lastBlock_ && *lastBlock_ == block) return false;
  // SaveDataBlockNow skips this test and so retries a failed block. A block that has changed since
  // the failure is tried by both.
  if (skipUnwritten && unwrittenBlock_ && *unwrittenBlock_ == block) return false;
  SetDataBlock(std::string(block));
  return true;
}

void Zelk2DGame::KeepDamagedDataBlock(const std::string& why) {
  const std::string file = DataBlockFileName();
  if (file.empty()) return;
  readabledb_.reset();
  // The remembered block no longer describes the file. If it stayed, an equal block from the
  // library would be taken as saved already and no new file would be written.
  lastBlock_.reset();
  const std::string kept = platform::DataFolder::MoveAside(platform::DataFolder::Path() + "/" + file);
  if (kept.empty()) {
    Log::Error("GAME: data block file '" + file + "' " + why + "; it could not be moved aside");
    return;
  }
  // Only the bare file name is logged. Without a slash rfind gives npos, and npos + 1 wraps to 0,
  // so the whole name is shown.
  Log::Error("GAME: data block file '" + file + "' " + why + "; kept as '" + kept.substr(kept.rfind('/') + 1) +
             "', and " + appsku + " starts with a fresh one");
}

// Worked out on first use and kept until the block is set or found damaged. The first call goes
// through GetDataBlock, so asking for this text can move a damaged file aside or bring over an old
// entry.
const std::string& Zelk2DGame::readabledb() {
  if (!readabledb_) {
    const std::optional<std::string> block = GetDataBlock();
    if (!block || block->size() <= 1)
      readabledb_ = "Datastore: None";
    else
      readabledb_ = "Datastore size: " + std::to_string(block->size() / 2);
  }
  return *readabledb_;
}

std::string Zelk2DGame::appdetailtext() {
  std::string text = "Game details:\n\n" + appname + "\n";
  text += "  SKU:" + appsku + " (#" + std::to_string(gameno_) + ")\n\n";
  if (controls_required) text += "Controls Required:\n  " + *controls_required + "\n";
  if (!preferred_control_scheme().empty()) text += "Preferred Controls:\n  " + preferred_control_scheme() + "\n";
  if (cheatKeys) {
    text += "Cheat Keys:\n";
    for (const CheatKey& cheat : *cheatKeys) text += std::string("  ") + cheat.key + ": " + cheat.description + "\n";
  }
  // Appended last, and possibly the first read of the data block file for this game.
  return text + readabledb();
}

std::string Zelk2DGame::statistics1() const {
  return "Stats:\n" + std::to_string(GetNumLaunches()) + "/" + std::to_string(GetNumGameStarts()) + "\n" +
         Statistics::TimeFormatter(GetSecondsPlayed());
}

int Zelk2DGame::GetNumLaunches() const { return Statistics::GetNumLaunches(appsku); }
int Zelk2DGame::GetNumGameStarts() const { return Statistics::GetNumStarts(appsku); }
int Zelk2DGame::GetNumGameOvers() const { return Statistics::GetNumGameOvers(appsku); }
float Zelk2DGame::GetSecondsPlayed() const { return Statistics::GetSecondsPlayed(appsku); }
void Zelk2DGame::IncrementGameStart() const { Statistics::TallySingleGameStart(appsku); }
void Zelk2DGame::IncrementGameOver() const { Statistics::TallySingleGameOver(appsku); }

std::string Zelk2DGame::AggregatedAppStatistics() {
  dispatcher1::AllEnabledGames();  // makes sure the catalogue exists
  std::vector<const Zelk2DGame*> games;
  for (const auto& game : dispatcher1::AllGamesOnChip()) games.push_back(game.get());
  if (games.empty()) return {};
  std::vector<std::pair<float, const Zelk2DGame*>> bySeconds;
  // The play time is fetched once per game and sorted as a plain number, so the sort does not go
  // back to the statistics at each comparison.
  for (const Zelk2DGame* game : games) bySeconds.emplace_back(game->GetSecondsPlayed(), game);
  // Longest played first. The stable sort leaves games with equal times in catalogue order, so the
  // text does not vary between calls.
  std::stable_sort(bySeconds.begin(), bySeconds.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string text = "sku,launches,starts,gameovers,playtime";
  for (const auto& [seconds, game] : bySeconds) {
    // Games never launched are left out, so the result can be the heading alone. An empty
    // catalogue gives an empty text without even that.
    if (game->GetNumLaunches() < 1) continue;
    char played[32];
    std::snprintf(played, sizeof played, "%.1f", static_cast<double>(seconds));
    // Each game adds one "/"-led entry in the heading's order: 3 launches, 5 starts, 4 game overs
    // and 12.34 seconds of SKU abc give "/abc:3,5,4,12.3".
    text += "/" + game->appsku + ":" + std::to_string(game->GetNumLaunches()) + "," +
            std::to_string(game->GetNumGameStarts()) + "," + std::to_string(game->GetNumGameOvers()) + "," + played;
  }
  return text;
}

std::string Zelk2DGame::ToString() const {
  return "[Zelk2DGame: gameno=" + std::to_string(gameno_) + ", name=" + appname + ", sku=" + appsku;
}

}  // namespace qb
