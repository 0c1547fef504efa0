// DataFolder.cpp -- name checks, the default folder, and the temp-file-and-rename write.
#include "platform/io/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::DataFolder {
namespace {

std::string g_path;  // set by SetPath; empty means the default

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g_path.clear(); });

std::string DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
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
  std::filesystem::create_directories(dir, ec);
  if (!ec) return true;
  Log::Error("DATAFOLDER: Failed to create '" + dir + "': " + ec.message());
  return false;
}

bool WriteAll(int fd, const std::string& text) {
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
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = WriteAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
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

}  // namespace

std::string Path() { return g_path.empty() ? DefaultPath() : g_path; }

bool SetPath(const std::string& dir) {
  g_path = dir.empty() ? DefaultPath() : dir;
  return EnsureFolder(g_path);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

bool ReadAllText(const std::string& name, std::string& out) {
  out.clear();
  if (!CheckName(name, "read")) return false;
  std::string path = Path() + "/" + name;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error("DATAFOLDER: Failed to read '" + path + "': " + std::strerror(errno));
    return false;
  }
  char buf[16384];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Log::Error("DATAFOLDER: Failed to read '" + path + "': " + std::strerror(errno));
      ::close(fd);
      out.clear();
      return false;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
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
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int err = WriteSynced(temp, text);
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    Log::Error("DATAFOLDER: Failed to write '" + path + "': " + std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(dir);
  return true;
}

bool Exists(const std::string& name) {
  if (!CheckName(name, "look for")) return false;
  return ::access((Path() + "/" + name).c_str(), F_OK) == 0;
}

bool Delete(const std::string& name) {
  if (!CheckName(name, "delete")) return false;
  std::string path = Path() + "/" + name;
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("DATAFOLDER: Failed to delete '" + path + "': " + std::strerror(errno));
  return false;
}

}  // namespace qb::platform::DataFolder
