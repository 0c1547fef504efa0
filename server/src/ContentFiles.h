// ContentFiles.h -- the files of the content folder that clients may fetch (motd/, promos/, quillbox/): which
// request paths name one, and reading it. ReferenceServer's content routes use it.
#pragma once

#include <optional>
#include <string>

namespace qb::server {

struct ContentFile {
  std::string body;
  std::string type;  // the Content-Type for its extension
};

/*
 * A request names a file by its path below one of the served folders. Only a regular file whose real path is
 * that very path is read: no symbolic link anywhere below the content folder is followed (the real path is read
 * from the opened file, so the check and the read see the same file), and a name with a NUL or another control
 * byte, an empty, "." or ".." part is refused before the file system is asked.
 */
class ContentFiles {
 public:
  static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

  explicit ContentFiles(const std::string& contentDir);  // "" serves nothing

  std::optional<ContentFile> Read(const std::string& folder, const std::string& name) const;  // nullopt: 404
  std::optional<ContentFile> Read(const std::string& name) const;  // a path below the folder itself

 private:
  std::string root_;  // the content folder's real path, "" when there is none
};

}  // namespace qb::server
