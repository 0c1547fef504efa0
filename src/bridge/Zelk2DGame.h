// Zelk2DGame.h -- the shell's record of one game of the library: what its metadata said, the per-game
// settings kept by SKU, its data block file, palette and step rate, and the texts of the details panel.
// Made only by the catalogue (dispatcher1); read by play, the menus, the touch layouts and the presentation.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/CheatKey.h"
#include "bridge/dpe_palette.h"
#include "platform/Types.h"

namespace qb {


/*
 * Settings and counters are never cached here: every property reads or writes the preferences store (or
 * the statistics) by SKU, so two records of one SKU, made by two catalogue builds, always agree. Only the
 * palette, the step rate and the camera flag live in the record, and they start over at a rebuild.
 *
 * The data block is kept in the data folder as "appprefs_datablock_" + SKU + ".txt". The SKU comes from
 * the game, so it is checked before it becomes part of a file name: a SKU with "/", "\", "..", or a
 * control character is refused with a "GAME:" error line and its block is neither read nor written.
 *
 * The block holds the player's high scores, so a damaged one is kept, never written over: a file the data
 * folder refuses (a link, a FIFO, a folder, too large), text that is not two letters a byte, or an empty file
 * where the game announced a block, is moved aside as "...txt.damaged-YYYYMMDD-HHMMSS" with one "GAME:" line
 * and reads as absent. Play does the same with a block the game did not take back as stored (its checksum
 * failed). The game's block is saved as it changes (SaveChangedDataBlock, once a second of play), at a game
 * over and when play ends (SaveDataBlockNow); a block counts as saved only once its write worked.
 */
class Zelk2DGame {
 public:
  static constexpr int MinimumFPS = 5;
  static constexpr int MaximumFPS = 30;
  static constexpr const char* s_DataBlockPrefix = "appprefs_datablock_";

  explicit Zelk2DGame(int gameno);

  int gameno() const { return gameno_; }

  // What the catalogue parsed; "" means the metadata did not say.
  std::string appname;
  std::string appsku;
  std::vector<platform::Vector2> resolutions;  // (width, height)
  std::optional<std::vector<CheatKey>> cheatKeys;  // nullopt: the game offers no cheats
  std::optional<std::string> controls_required;  // "" is a real answer: the game needs no controls
  int datablocksize = -1;
  int late_reveal = 0;  // 0: shown from the start
  std::vector<std::string> keywords;
  std::string preferred_control_scheme_landscape;
  std::string preferred_control_scheme_portrait;
  int preferred_zoom_level;
  bool UsesCameraFollowCommands = false;  // set by the game's first "camera:" command


  static std::string Orientation();             // "landscape" when the screen is wider than tall
  const std::string& preferred_control_scheme() const;  // for the current screen shape
  static int DEFAULT_LANDSCAPE_ZOOM_LEVEL();    // 0 on a monitor device (TV or PC), else 2
  bool usesTextMode() const { return appsku == "qdx"; }

  const Palette& current_palette() const;  // the game's own, else dpe_palette; valid until set again
  void set_current_palette(const Palette& palette) { palette_ = palette; }
  int fps() const;  // 30 when the stored rate is below MinimumFPS or MaximumFPS and above
  void set_fps(int rate) { fps_ = rate; }
  int whichResolution() const { return whichResolution_; }
  void set_whichResolution(int index);  // 0 when index is not below the number of resolutions

  // Per-game settings in the preferences store.
  std::string ControlSchemeKey() const;  // "ControlSchemeNo_{orientation}_{sku}"
  std::string SouthpawKey() const;       // "SouthpawPrefsString_{orientation}_{sku}"
  std::string ZoomKey() const;           // "landscape_zoom_size_key3:{sku}"
  std::string CameraFollowingKey() const;  // "enable_camera_following_key:{sku}"
  // The stored scheme number (ControlSchemes), by default the preferred scheme's, clamped to the catalogue.
  int CurrentControlSchemeNo() const;
  void SetCurrentControlSchemeNo(int no);  // wraps: below 0 stores the last, count or more stores 0
  bool CanSouthPaw() const;
  bool SouthPaw() const;
  void SetSouthPaw(bool on);
  void ToggleSouthpaw();
  int LandscapeZoomSize() const;
  void SetLandscapeZoomSize(int size);
  bool EnableCameraFollowing() const;
  void SetEnableCameraFollowing(bool on);

  // The data block (see above). GetDataBlock moves a block found under the old preferences key into the file.
  std::string DataBlockFileName() const;  // "" (and an error line) when the SKU is refused
  std::optional<std::string> GetDataBlock();
  void SetDataBlock(const std::string& text);
  // Asks the library for the block (GETDATA: the library's current game, so call it for the current game)
  // and writes it when it is not the block on disk (last read or written). True when it had changed. A game
  // over and the end of play call it, so a block whose write failed (a full disk) is tried again then.
  bool SaveDataBlockNow();
  // The same, once a second during play, except that a block whose write failed is not tried again until it
  // changes: a folder that cannot be written costs one failure per change, not one a second.
  bool SaveChangedDataBlock();
  // Moves the block file aside as damaged; why ends the log line ("was not taken back by the game").
  void KeepDamagedDataBlock(const std::string& why);
  const std::string& readabledb();  // cached until the next SetDataBlock

  std::string appdetailtext();
  std::string statistics1() const;

  int GetNumLaunches() const;
  int GetNumGameStarts() const;
  int GetNumGameOvers() const;
  float GetSecondsPlayed() const;
  void IncrementGameStart() const;
  void IncrementGameOver() const;

  // "sku,launches,starts,gameovers,playtime" and one "/sku:l,s,g,t" per launched game, most played first;
  // "" when the library has no game. Builds the catalogue when needed.
  static std::string AggregatedAppStatistics();

  std::string ToString() const;  // "[Zelk2DGame: gameno=.., name=.., sku=.." (no closing bracket)

 private:
  std::optional<std::string> FromOldPreferencesEntry(const std::string& file);
  bool SaveDataBlock(bool skipUnwritten);

  int gameno_;
  std::optional<Palette> palette_;
  int fps_ = 0;
  int whichResolution_ = 0;
  std::optional<std::string> readabledb_;
  std::optional<std::string> lastBlock_;  // the block on disk: last read, or last written with success
  std::optional<std::string> unwrittenBlock_;  // the block whose write failed last; cleared by a write that works
};

}  // namespace qb
