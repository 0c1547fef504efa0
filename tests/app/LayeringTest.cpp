// LayeringTest.cpp -- every source of the shell, the server and the test harness includes only its own folder and
// the folders cmake/layers.txt puts below it, however the include is written, so the tree stays a stack without
// cycles; a call that must run upward goes through the app's wiring instead. The build's link check reads the
// same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qb {
namespace {

namespace fs = std::filesystem;

// The order as cmake/layers.txt gives it: a stacked folder's line, or the base of a folder beside the stack.
struct Layers {
  std::map<std::string, int> rank;
  std::map<std::string, std::string> base;

  static Layers Read(const fs::path& file) {
    Layers layers;
    std::ifstream in(file);
    std::string line;
    for (int next = 0; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::vector<std::string> folders;
      for (std::string word; words >> word;) folders.push_back(word);
      if (folders.size() == 3 && folders[1] == ":") {
        layers.base[folders[0]] = folders[2];
        continue;
      }
      for (const std::string& folder : folders) layers.rank[folder] = next;
      ++next;
    }
    return layers;
  }

  // The folder of the order that holds path (relative to the tree's root), if any.
  std::optional<std::string> FolderOf(const fs::path& path) const {
    std::string found;
    auto consider = [&](const std::string& folder) {
      const std::string prefix = folder + "/";
      if (path.generic_string().starts_with(prefix) && folder.size() > found.size()) found = folder;
    };
    for (const auto& [folder, _] : rank) consider(folder);
    for (const auto& [folder, _] : base) consider(folder);
    if (found.empty()) return std::nullopt;
    return found;
  }

  bool MayUse(const std::string& from, const std::string& to) const {
    if (from == to) return true;
    if (!rank.contains(to)) return false;  // nothing uses a folder beside the stack
    if (base.contains(from)) return rank.at(to) <= rank.at(base.at(from));
    return rank.at(to) < rank.at(from);
  }
};

// The folders the targets put on the include path; a quoted include looks beside its file first.
const std::vector<fs::path> kIncludeRoots = {"src", "tests", "server/src"};

// The project file an include names, relative to root, or nothing for a system header.
std::optional<fs::path> Resolve(const fs::path& root, const fs::path& file, char opening, const std::string& name) {
  std::vector<fs::path> candidates;
  if (opening == '"') candidates.push_back(file.parent_path() / name);
  for (const fs::path& dir : kIncludeRoots) candidates.push_back(dir / name);
  for (const fs::path& candidate : candidates) {
    const fs::path normal = candidate.lexically_normal();
    if (fs::is_regular_file(root / normal)) return normal;
  }
  return std::nullopt;
}

// One line per include that leaves its folder for one the order does not put below it.
std::vector<std::string> UpwardIncludes(const fs::path& root, const Layers& layers) {
  const std::regex include(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
  std::vector<std::string> faults;
  std::vector<std::string> folders;
  for (const auto& [folder, _] : layers.rank) folders.push_back(folder);
  for (const auto& [folder, _] : layers.base) folders.push_back(folder);
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const fs::path file = fs::relative(entry.path(), root);
      if (layers.FolderOf(file) != folder) continue;  // a deeper folder of the order holds it
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::optional<fs::path> target = Resolve(root, file, m.str(1)[0], m.str(2));
        if (!target) continue;
        const std::optional<std::string> to = layers.FolderOf(*target);
        if (to && layers.MayUse(folder, *to)) continue;
        faults.push_back(file.generic_string() + ":" + std::to_string(number) + " includes " +
                         target->generic_string() + (to ? "" : ", which is in no layer"));
      }
    }
  }
  std::sort(faults.begin(), faults.end());
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const fs::path kSource = QB_SOURCE_DIR;

TEST(Layering, EveryIncludeRunsDownward) {
  const Layers layers = Layers::Read(kSource / "cmake/layers.txt");
  ASSERT_TRUE(layers.rank.contains("src/platform")) << "the order was not found under " << kSource;
  EXPECT_EQ(Lines(UpwardIncludes(kSource, layers)), "");
}

TEST(Layering, EverySourceFolderHasAPlace) {
  const Layers layers = Layers::Read(kSource / "cmake/layers.txt");
  for (const auto& entry : fs::directory_iterator(kSource / "src")) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(layers.FolderOf(fs::relative(entry.path(), kSource) / "x.h"))
        << "a new source folder needs a place in cmake/layers.txt: " << entry.path().filename();
  }
}

// A small tree with the same order, where each way of writing an include up, across or out is planted once.
TEST(Layering, FindsAnUpwardIncludeHoweverItIsWritten) {
  const fs::path root = fs::path(::testing::TempDir()) / "layering-tree";
  fs::remove_all(root);
  auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("layers.txt", "# order\nsrc/wire\nsrc/platform\nsrc/input src/ui\nsrc/play\ntests/support\nserver/src : src/wire\n");
  write("src/wire/Text.h", "");
  write("src/platform/Log.h", "#include \"wire/Text.h\"\n#include <vector>\n");
  write("src/play/STATE.h", "#include \"input/MyInput.h\"\n#include <ui/Style.h>\n");
  write("src/ui/Style.h", "");
  write("src/input/MyInput.h", "#include \"MyInput.h\"\n#include <string>\n");
  write("src/input/MyInput.cpp",
        "#include \"MyInput.h\"\n"
        "#include \"../play/STATE.h\"\n"
        "#include <play/STATE.h>\n"
        "  #  include \"play/STATE.h\"\n"
        "#include \"../ui/Style.h\"\n"
        "#include \"../../server/src/Store.h\"\n"
        "#include \"support/Harness.h\"\n");
  write("server/src/Store.h", "#include \"wire/Text.h\"\n");
  write("server/src/Store.cpp", "#include \"Store.h\"\n#include \"platform/Log.h\"\n");
  write("tests/support/Harness.h", "#include \"play/STATE.h\"\n#include \"Store.h\"\n");

  EXPECT_EQ(Lines(UpwardIncludes(root, Layers::Read(root / "layers.txt"))),
            "server/src/Store.cpp:2 includes src/platform/Log.h\n"
            "src/input/MyInput.cpp:2 includes src/play/STATE.h\n"
            "src/input/MyInput.cpp:3 includes src/play/STATE.h\n"
            "src/input/MyInput.cpp:4 includes src/play/STATE.h\n"
            "src/input/MyInput.cpp:5 includes src/ui/Style.h\n"
            "src/input/MyInput.cpp:6 includes server/src/Store.h\n"
            "src/input/MyInput.cpp:7 includes tests/support/Harness.h\n"
            "tests/support/Harness.h:2 includes server/src/Store.h\n");
  fs::remove_all(root);
}

}  // namespace
}  // namespace qb
