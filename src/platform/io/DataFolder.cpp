// DataFolder.cpp -- name checks, the default folder, the guarded read, the temp-file-and-rename write and
// the move aside of damaged files.
#include "platform/io/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

namespace qb::platform::DataFolder {
namespace {

// Resolves plain names against one folder and reads, replaces, moves and deletes files there with
// POSIX calls. Path gives the folder for each operation, from g_path or worked out anew from the
// environment. Both guarded reads open a descriptor in their own way and share ReadRegularFile for
// the checks and the size cap. Both kinds of write fill a temporary file beside the target and
// rename it into place; WriteAllText also syncs the file before the rename and the folder after
// it, while RewrittenFile skips both syncs.
std::string g_path;  // set by SetPath; empty means the default

// Only the path is forgotten: a lock taken by LockForThisRun stays held on the folder it was taken
// for.
[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g_path.clear(); });

std::string DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would make the folder depend on the working
  // directory. With HOME unset or empty too, the result is "./.local/share/quillbox".
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quillbox";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/.local/share/quillbox";
}

bool CheckName(const std::string& name, const char* action) {
  if (IsPlainFileName(name)) return true;
  Log::Error(std::string("DATAFOLDER: Refused to ") + action + " '" + Log::Printable(name) + "': not a plain file name");
  return false;
}

bool EnsureFolder(const std::string& dir) {
  std::error_code ec;
  // An existing folder is no error here, so callers can run this before each write. The error_code
  // overload reports failure without throwing.
  std::filesystem::create_directories(dir, ec);
  if (!ec) return true;
  Log::Error("DATAFOLDER: Failed to create '" + dir + "': " + ec.message());
  return false;
}

// write may take fewer bytes than offered, so the loop goes on from done: of 10 bytes, 4 taken
// leaves 6 for the next call. On false, errno holds the reason; a write of 0 bytes sets none,
// hence the EIO.
bool WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes text into a new file and syncs it; 0, or the errno of the step that failed.
int WriteSynced(const std::string& path, const std::string& text) {
  // O_EXCL makes the open fail if the name already exists, so two writers can't share one
  // temporary file.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = WriteAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
  // close can report a write error of its own, but an earlier error is kept because it came first.
  // A failed file stays on disk for the caller to remove.
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// The rename is only durable once the folder's entry list is on disk too.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// What kind of thing a non-regular file is, for the refusal line.
const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

// Reads an open file whole when it is a regular file of at most maxBytes; "" on success, else why not.
// The size is checked again while reading, as a file can grow between the look and the read.
std::string ReadRegularFile(int fd, size_t maxBytes, std::string& out) {
  // fstat looks at the open descriptor, not the path, so the file checked is the very file read
  // even if the name is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::string("cannot be examined: ") + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return KindOf(st.st_mode);
  auto tooLarge = [maxBytes](long long size) {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
  };
  if (st.st_size > static_cast<off_t>(maxBytes)) return tooLarge(st.st_size);
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string("cannot be read: ") + std::strerror(errno);
    if (n == 0) return {};
    out.append(buf, static_cast<size_t>(n));
    // The check follows each append, so out can pass the cap by at most one buffer before the read
    // is refused. With a cap of 262144, sixteen full buffers of 16384 just fit and one more byte
    // is too many.
    if (out.size() > maxBytes) return tooLarge(static_cast<long long>(out.size()));
  }
}

// "YYYYMMDD-HHMMSS" in local time, for the names of files kept aside.
std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string Path() { return g_path.empty() ? DefaultPath() : g_path; }

bool SetPath(const std::string& dir) {
  // An empty dir fixes the default as it is now; later changes to the environment no longer move
  // the folder.
  g_path = dir.empty() ? DefaultPath() : dir;
  return EnsureFolder(g_path);
}

bool LockForThisRun() {
  static int held = -1;  // kept open for the rest of the process: closing it would drop the lock
  // A second call gives up the earlier lock first, then locks whatever folder Path names now.
  if (held >= 0) ::close(held);
  held = ::open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held < 0) {
    Log::Error("DATAFOLDER: Failed to open '" + Path() + "' to lock it: " + std::strerror(errno));
    return true;
  }
  if (::flock(held, LOCK_EX | LOCK_NB) == 0) return true;
  const bool taken = errno == EWOULDBLOCK;
  if (!taken) Log::Error("DATAFOLDER: Failed to lock '" + Path() + "': " + std::strerror(errno));
  ::close(held);
  held = -1;
  // False is kept for a lock someone else holds. Other flock failures are logged and the run goes
  // on unlocked.
  return !taken;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The unsigned char matters: where plain char is signed, UTF-8 bytes such as 0xC3 would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

ReadResult ReadStoredFile(const std::string& name, std::string& out, std::string& why, size_t maxBytes) {
  out.clear();
  why.clear();
  if (!IsPlainFileName(name)) {
    why = "is not a plain file name";
    return ReadResult::Refused;
  }
  const std::string path = Path() + "/" + name;
  // O_NOFOLLOW covers only the last part of the path, so the data folder itself may be reached
  // through a link. A link under the name fails with ELOOP, which is reported below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno);
    return ReadResult::Refused;
  }
  why = ReadRegularFile(fd, maxBytes, out);
  ::close(fd);
  if (why.empty()) return ReadResult::Read;
  // A read that failed midway has already put text into out; it is dropped so no caller sees half
  // a file.
  out.clear();
  return ReadResult::Refused;
}

// Unlike ReadStoredFile, this fills why for Missing as well, so a caller can report a wrong path
// in the same way.
ReadResult ReadFileAt(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  why.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return errno == ENOENT ? ReadResult::Missing : ReadResult::Refused;
  }
  why = ReadRegularFile(fd, maxBytes, out);
  ::close(fd);
  if (why.empty()) return ReadResult::Read;
  out.clear();
  return ReadResult::Refused;
}

bool ReadAllText(const std::string& name, std::string& out) {
  if (!CheckName(name, "read")) {
    out.clear();
    return false;
  }
  std::string why;
  const ReadResult result = ReadStoredFile(name, out, why);
  if (result == ReadResult::Refused) Log::Error("DATAFOLDER: Refused to read '" + Path() + "/" + name + "': it " + why);
  return result == ReadResult::Read;
}

std::string ReadAllText(const std::string& name) {
  std::string text;
  ReadAllText(name, text);
  return text;
}

bool WriteAllText(const std::string& name, const std::string& text) {
  if (!CheckName(name, "write")) return false;
  std::string dir = Path();
  if (!EnsureFolder(dir)) return false;
  static std::atomic<unsigned> counter{0};
  std::string path = dir + "/" + name;
  // The process id and the counter give each write its own temporary name, also across threads. It
  // lies in the same folder because rename can't cross file systems.
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int err = WriteSynced(temp, text);
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    Log::Error("DATAFOLDER: Failed to write '" + path + "': " + std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(dir);
#ifdef __EMSCRIPTEN__
  Browser::PersistDataFolderSoon();
#endif
  return true;
}

bool RewrittenFile::Open(const std::string& name) {
  // Cleared before the checks, so after a failed Open both Write and Erase return EINVAL instead
  // of touching the previous file.
  path_.clear();
  if (!CheckName(name, "write")) return false;
  const std::string dir = Path();
  if (!EnsureFolder(dir)) return false;
  path_ = dir + "/" + name;
  temp_ = path_ + ".tmp-" + std::to_string(::getpid());
  return true;
}

int RewrittenFile::Write(std::string_view bytes) {
  if (path_.empty()) return EINVAL;
  // The temporary name is the same for each write, so O_TRUNC reuses one left by a killed run
  // where O_EXCL would fail. Two objects open on the same name in one process would share it, so
  // their writes must not overlap.
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = WriteAll(fd, bytes) ? 0 : errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp_.c_str());
  return err;
}

int RewrittenFile::Erase() {
  if (path_.empty()) return EINVAL;
  return ::unlink(path_.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

std::string MoveAside(const std::string& path) {
  const std::string base = path + ".damaged-" + LocalStamp();
  std::string target = base;
  struct stat st {};
  // rename would silently replace an existing file, so a free name is looked for first. The stamp
  // counts whole seconds, so a second move within one gets "-2". lstat makes a dangling link count
  // as taken.
  for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n) target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error("DATAFOLDER: Failed to move '" + Log::Printable(path) + "' aside: " + std::strerror(errno));
    return {};
  }
  const size_t slash = path.rfind('/');
  SyncFolder(slash == std::string::npos ? "." : path.substr(0, slash));
  return target;
}

std::string NotRegularFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return KindOf(st.st_mode);
}

bool Exists(const std::string& name) {
  if (!CheckName(name, "look for")) return false;
  // access follows links, so a dangling link counts as absent, while a folder counts as present
  // although ReadStoredFile would refuse it.
  return ::access((Path() + "/" + name).c_str(), F_OK) == 0;
}

bool Delete(const std::string& name) {
  if (!CheckName(name, "delete")) return false;
  std::string path = Path() + "/" + name;
  // unlink removes a symbolic link itself, not its target. It fails on a folder, which is logged
  // and gives false.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("DATAFOLDER: Failed to delete '" + path + "': " + std::strerror(errno));
  return false;
}

}  // namespace qb::platform::DataFolder
