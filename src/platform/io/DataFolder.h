// DataFolder.h -- the app's writable data folder and whole-file text in it (data blocks, device id, log).
// Start-up sets the folder from --data-dir; the preferences database and the log file live there too.
#pragma once

#include <string>

namespace qb::platform::DataFolder {

// The folder: what SetPath gave, else $XDG_DATA_HOME/quillbox, else ~/.local/share/quillbox. The default
// is created on the first write into it.
std::string Path();
// Uses dir from now on and creates it (with its parents). False and a "DATAFOLDER:" line when it cannot be
// created; the path is kept anyway, so later writes fail (and log) instead of landing somewhere else.
bool SetPath(const std::string& dir);

// Names are plain file names inside the folder. Anything else (empty, ".", "..", a "/", control
// characters) is refused with a "DATAFOLDER:" line and never touches the file system.
bool IsPlainFileName(const std::string& name);

// Whole file into out; false when it is missing (silently) or unreadable (logged). out is cleared first.
bool ReadAllText(const std::string& name, std::string& out);
std::string ReadAllText(const std::string& name);  // "" when there is nothing to read

// Replaces the file atomically: the text goes to a temporary file in the folder, is synced, and is renamed
// over the old one, so a reader (or a crash) sees either the old text or the new, never a mix.
bool WriteAllText(const std::string& name, const std::string& text);

bool Exists(const std::string& name);
bool Delete(const std::string& name);  // true when the file is gone afterwards (also when it never was)

}  // namespace qb::platform::DataFolder
