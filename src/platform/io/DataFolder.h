// DataFolder.h -- the app's writable data folder and whole-file text in it (data blocks, device id, log).
// Start-up sets the folder from --data-dir; the preferences database and the log file live there too.
#pragma once

#include <string>
#include <string_view>

namespace qb::platform::DataFolder {

// The folder: what SetPath gave, else $XDG_DATA_HOME/quillbox, else ~/.local/share/quillbox. The default
// is created on the first write into it.
std::string Path();
// Uses dir from now on and creates it (with its parents). False and a "DATAFOLDER:" line when it cannot be
// created; the path is kept anyway, so later writes fail (and log) instead of landing somewhere else.
bool SetPath(const std::string& dir);

// Takes an exclusive lock on the folder for the rest of the process (the system drops it when the process ends,
// however it ends): two copies of the app on one folder would each write over the other's preferences, data
// blocks and queued scores. False when another process holds it. A folder that cannot even be opened is not
// refused (one "DATAFOLDER:" line): its writes fail and log on their own.
bool LockForThisRun();

// Names are plain file names inside the folder. Anything else (empty, ".", "..", a "/", control
// characters) is refused with a "DATAFOLDER:" line and never touches the file system.
bool IsPlainFileName(const std::string& name);

/*
 * Reading trusts nothing about what sits under a name: only a regular file is read, a symbolic link is not
 * followed, the open never blocks (a FIFO or a device answers at once, and is refused), and at most
 * kMaxReadBytes are taken (the largest data block the game library accepts is 128 KiB of text). Anything else
 * is refused and counts as absent, so a stray link, a folder or a huge file costs one log line, not the app.
 */
constexpr size_t kMaxReadBytes = 256 * 1024;

enum class ReadResult { Read, Missing, Refused };

// Whole file into out (cleared first). Missing: nothing under the name. Refused: why says what was found
// ("is a symbolic link", "is 104857600 bytes, more than ..."); nothing is logged, the caller decides. A file
// that may be larger than a data block (a run journal) names its own cap.
ReadResult ReadStoredFile(const std::string& name, std::string& out, std::string& why,
                          size_t maxBytes = kMaxReadBytes);

// The same guarded read of a file the user named (a --replay file) anywhere, links followed, with its own cap.
ReadResult ReadFileAt(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// Whole file into out; false when it is missing (silently) or refused or unreadable (one "DATAFOLDER:" line).
bool ReadAllText(const std::string& name, std::string& out);
std::string ReadAllText(const std::string& name);  // "" when there is nothing to read

// Replaces the file atomically: the text goes to a temporary file in the folder, is synced, and is renamed
// over the old one, so a reader (or a crash) sees either the old text or the new, never a mix.
bool WriteAllText(const std::string& name, const std::string& text);

// A file written again and again while the app runs (a kept round, once a second): cheap enough for the frame
// loop. Its paths are made once, by Open, so a write allocates nothing. A write goes to a temporary file that is
// renamed over the old one, so a kill leaves the old bytes or the new, never a mix; it is not synced (WriteAllText
// is), so a crash of the app loses nothing written, and only a power cut may lose the last writes.
class RewrittenFile {
 public:
  bool Open(const std::string& name);  // false (one "DATAFOLDER:" line) for a name that is not a plain file name
  int Write(std::string_view bytes);   // 0, or the errno of the step that failed
  int Erase();                         // 0 when the file is gone afterwards, else the errno
  const std::string& path() const { return path_; }  // "" until Open worked

 private:
  std::string path_, temp_;
};

// Keeps a damaged file for the user: whatever sits under the path (file, link, folder) is renamed to
// path + ".damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3" ... when that is taken), so a new one can be
// written without losing the old. Returns the new path, "" when the rename failed (one "DATAFOLDER:" line).
std::string MoveAside(const std::string& path);

// What sits under a path when it is not a regular file ("is a symbolic link", "is a FIFO", "is a folder",
// "is a device", ...), looked at without following a link; "" for a regular file or nothing at all.
std::string NotRegularFile(const std::string& path);

bool Exists(const std::string& name);
bool Delete(const std::string& name);  // true when the file is gone afterwards (also when it never was)

}  // namespace qb::platform::DataFolder
