// ContentFiles.cpp -- the checks on a content path and the read of the file it names.
#include "ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace qb::server {
namespace {

// Turns a request path into a body and a content type, or into nullopt whenever any step refuses
// or fails. The constructor fixes the root once; Read then checks the path's text, opens the file,
// compares the real path of what it opened, and only after that sizes and fills the body. Reads
// change no member.
struct TypeOfExtension {
  const char* extension;
  const char* type;
};
constexpr TypeOfExtension kTypes[] = {{".txt", "text/plain; charset=utf-8"},
                                      {".png", "image/png"},
                                      {".jpg", "image/jpeg"},
                                      {".jpeg", "image/jpeg"},
                                      {".html", "text/html; charset=utf-8"},
                                      {".js", "text/javascript"},
                                      {".wasm", "application/wasm"}};

// The match is case-sensitive, so "a.PNG" falls through to the default type.
std::string TypeOf(const std::string& name) {
  for (const auto& t : kTypes)
    if (name.ends_with(t.extension)) return t.type;
  return "application/octet-stream";
}

// Parts separated by single slashes, none empty, "." or "..", and no control byte anywhere.
bool IsPlainPath(std::string_view path) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
  // would be refused.
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  size_t start = 0;
  for (;;) {
    // In "a//b" the second search starts at 2 and finds the slash there, so the part is empty; in
    // "a/" start equals the length, which substr allows, and the last part is empty.
    const size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Closes the descriptor when the read ends, however it ends.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

ContentFiles::ContentFiles(const std::string& contentDir) {
  std::error_code error;
  // Links in the folder's own path are resolved here, because Read compares real paths against
  // root_ as text.
  if (!contentDir.empty()) root_ = std::filesystem::canonical(contentDir, error).string();
  if (error) root_.clear();
}

std::optional<ContentFile> ContentFiles::Read(const std::string& folder, const std::string& name) const {
  if (!IsPlainPath(folder)) return std::nullopt;
  return Read(folder + "/" + name);
}

std::optional<ContentFile> ContentFiles::Read(const std::string& name) const {
  if (root_.empty() || !IsPlainPath(name)) return std::nullopt;
  const std::string path = root_ + "/" + name;
  // O_NOFOLLOW covers only the last part; links in earlier parts show up in the comparison below.
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
  const OpenFile file{open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) return std::nullopt;
  std::error_code error;
  const auto real = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file.fd), error);
  struct stat info {};
  if (error || real.string() != path || fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) > kMaxFileBytes)
    return std::nullopt;
  ContentFile content{std::string(static_cast<size_t>(info.st_size), '\0'), TypeOf(path)};
  size_t done = 0;
  while (done < content.body.size()) {
    const ssize_t n = ::read(file.fd, content.body.data() + done, content.body.size() - done);
    // A file that shrank after fstat ends here instead of being served with a tail of zeros.
    if (n <= 0) return std::nullopt;
    done += static_cast<size_t>(n);
  }
  return content;
}

}  // namespace qb::server
