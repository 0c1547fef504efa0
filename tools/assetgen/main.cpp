// main.cpp -- assetgen: writes the app's generated resources (pictures, the text-mode font atlas, sounds) into a
// resource folder; the build runs it whenever the tool, the fonts or a game's sounds.txt change.
//
//   assetgen --out build/resources [--fonts DIR] [--stamp FILE] games/*/sounds.txt
//   assetgen --contact-sheet sheet.png [--waveforms waves.png] games/*/sounds.txt   (previews only)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "ContactSheet.h"
#include "FontAtlas.h"
#include "Pictures.h"
#include "Sounds.h"

namespace qb::assetgen {
namespace {

constexpr const char* kAtlasPath = "TextMode/font_cp437";

struct Options {
  std::string out, fontDir = "/usr/share/fonts/truetype/dejavu", stamp, contactSheet, waveforms;
  std::vector<std::string> soundFiles;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--out" || a == "--fonts" || a == "--stamp" || a == "--contact-sheet" || a == "--waveforms") {
      std::string& into = a == "--out" ? o.out : a == "--fonts" ? o.fontDir : a == "--stamp" ? o.stamp
                          : a == "--contact-sheet" ? o.contactSheet : o.waveforms;
      if (!value(into)) return false;
    } else if (a.rfind("--", 0) == 0) {
      return false;
    } else {
      o.soundFiles.push_back(a);
    }
  }
  return !o.out.empty() || !o.contactSheet.empty() || !o.waveforms.empty();
}

// Renders every picture of the table, spread over the machine's cores; the order of the result is the table's.
std::vector<Image> RenderAll(const Fonts& fonts) {
  const auto& table = PictureTable();
  std::vector<Image> images(table.size(), Image(1, 1));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < table.size();) images[i] = Render(table[i], fonts);
  };
  std::vector<std::thread> threads(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  for (auto& t : threads) t = std::thread(work);
  for (auto& t : threads) t.join();
  return images;
}

// Every sound to write, by resource path without ".wav": the shell's own and each game's recipes. A name that
// two games define differently keeps the first definition (files in the order given) and is reported.
std::map<std::string, std::vector<float>> AllSounds(const std::vector<std::string>& files, int& problems) {
  std::map<std::string, std::vector<float>> sounds;
  sounds["Sounds/ackbeep"] = AcceptBeep();
  sounds["Sounds/20140901_yeah"] = Jingle();
  sounds["Synth/synth_click_1"] = Click();
  std::map<std::string, Recipe> seen;
  std::vector<std::string> notes;
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) {
      notes.push_back(file + ": cannot read");
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    for (const Recipe& r : ParseRecipes(text.str(), file, notes)) {
      auto [it, added] = seen.emplace(r.name, r);
      if (added) {
        sounds["Sounds/" + r.name] = Synthesize(r);
      } else if (!SameSound(it->second, r)) {
        notes.push_back(r.origin + ": '" + r.name + "' differs from " + it->second.origin + "; keeping that one");
      }
    }
  }
  for (const auto& n : notes) std::fprintf(stderr, "assetgen: warning: %s\n", n.c_str());
  problems += int(notes.size());
  return sounds;
}

// Lists what this run wrote in <out>/assetgen.files and deletes what the previous run wrote that is gone now
// (a sound a game renamed), so the sound player's folder listing holds no leftovers. Only files this tool
// made are ever removed.
bool ReplaceManifest(const std::string& out, const std::vector<std::string>& written) {
  const std::string manifest = out + "/assetgen.files";
  const std::set<std::string> now(written.begin(), written.end());
  std::ifstream old(manifest);
  for (std::string line; std::getline(old, line);) {
    if (line.empty() || now.count(line) || line.find("..") != std::string::npos) continue;
    std::error_code ec;
    std::filesystem::remove(out + "/" + line, ec);
  }
  std::string text;
  for (const auto& w : now) text += w + "\n";
  return WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end()));
}

// The atlas pixel for pixel, enlarged on a text-mode blue, to check the strokes and the joins of box drawing.
Image Magnified(const Image& img, int k) {
  Image out(img.width() * k, img.height() * k);
  out.FillAll({0, 0, 0.6f, 1});
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) out.FillRect(x * k, y * k, k, k, img.At(x, y));
  return out;
}

int Run(const Options& o) {
  const Fonts fonts{o.fontDir + "/DejaVuSans.ttf", o.fontDir + "/DejaVuSans-Bold.ttf", o.fontDir + "/DejaVuSansMono.ttf"};
  bool ok = true;
  Image atlas(kAtlasSize, kAtlasSize);
  ok = DrawFontAtlas(fonts.mono, atlas) && ok;
  const std::vector<Image> images = RenderAll(fonts);
  int problems = 0;
  const auto sounds = AllSounds(o.soundFiles, problems);

  const auto& table = PictureTable();
  if (!o.out.empty()) {
    std::vector<std::string> written;
    for (size_t i = 0; i < table.size(); ++i) written.push_back(table[i].path + ".png");
    written.push_back(std::string(kAtlasPath) + ".png");
    for (size_t i = 0; i < table.size(); ++i) ok = images[i].SavePng(o.out + "/" + written[i]) && ok;
    ok = atlas.SavePng(o.out + "/" + written.back()) && ok;
    for (const auto& [path, samples] : sounds) {
      written.push_back(path + ".wav");
      ok = WriteFile(o.out + "/" + written.back(), WavBytes(samples, kSoundRate)) && ok;
    }
    ok = ReplaceManifest(o.out, written) && ok;
  }
  if (!o.contactSheet.empty()) {
    std::vector<Labelled> all;
    for (size_t i = 0; i < table.size(); ++i) all.push_back({table[i].path, images[i]});
    all.push_back({kAtlasPath, atlas});
    for (auto& pad : ComposedPads([&](const std::string& path) -> const Image& {
           for (size_t i = 0; i < table.size(); ++i)
             if (table[i].path == path) return images[i];
           return images[0];
         }))
      all.push_back(std::move(pad));
    ok = ContactSheet(all, fonts.sans).SavePng(o.contactSheet) && ok;
    ok = Magnified(atlas, 4).SavePng(o.contactSheet.substr(0, o.contactSheet.rfind('.')) + "_atlas.png") && ok;
  }
  if (!o.waveforms.empty()) {
    std::vector<Waveform> waves;
    for (const auto& [path, samples] : sounds) waves.push_back({path.substr(path.find('/') + 1), samples});
    ok = WaveformSheet(waves, fonts.sans).SavePng(o.waveforms) && ok;
  }
  if (ok && !o.stamp.empty()) {
    std::ostringstream s;
    s << table.size() + 1 << " pictures, " << sounds.size() << " sounds, " << problems << " warnings\n";
    const std::string text = s.str();
    ok = WriteFile(o.stamp, std::vector<uint8_t>(text.begin(), text.end()));
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace qb::assetgen

int main(int argc, char** argv) {
  qb::assetgen::Options options;
  if (!qb::assetgen::ParseArgs(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: assetgen [--out DIR] [--fonts DIR] [--stamp FILE] [--contact-sheet PNG] [--waveforms PNG] "
                 "[sounds.txt ...]\n");
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "assetgen: TTF_Init failed: %s\n", TTF_GetError());
    return 1;
  }
  // No TTF_Quit: the per-thread font caches close their fonts as the threads end, the main thread's after main.
  return qb::assetgen::Run(options);
}
