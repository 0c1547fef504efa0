// Script.h -- scripted play for the game tests: starts a game as the shell does and feeds it lines of
// input in the form gamerun reads ("frames N keys=LEFT|FIRE1 text=ab enter intent=900 touch=x,y
// analog=1:0.75 cheat=L"), plus "until TEXT max=N ..." which repeats its input until an answer holds TEXT.
#pragma once

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/Dozadud.h"

namespace qb::gametest {

struct ScriptLine {
  int frames = 0;
  std::string until;  // with until: frames is the most steps to try
  int keys = 0;
  int touch = -1;
  std::vector<int> typed, cheats, analog;
  bool bad = false;
};

inline std::vector<ScriptLine> ParseScript(const std::string& text) {
  static const std::map<std::string, int> kKeys = {{"POWER", 1}, {"UP", 2},     {"DOWN", 4},  {"LEFT", 8},
                                                   {"RIGHT", 16}, {"FIRE2", 32}, {"FIRE1", 64}, {"CRADLE", 128}};
  std::vector<ScriptLine> lines;
  std::stringstream all(text);
  std::string raw;
  while (std::getline(all, raw)) {
    std::stringstream ss(raw);
    std::string word;
    if (!(ss >> word) || word[0] == '#') continue;
    ScriptLine line;
    if (word == "frames") {
      ss >> line.frames;
    } else if (word == "until") {
      ss >> line.until;
      line.frames = 3000;
    } else {
      line.bad = true;
    }
    while (ss >> word) {
      if (word.rfind("keys=", 0) == 0) {
        std::stringstream ks(word.substr(5));
        std::string k;
        while (std::getline(ks, k, '|')) {
          if (kKeys.count(k)) line.keys |= kKeys.at(k);
          else line.bad = true;
        }
      } else if (word.rfind("max=", 0) == 0) {
        line.frames = std::atoi(word.c_str() + 4);
      } else if (word.rfind("text=", 0) == 0) {
        for (unsigned char c : word.substr(5)) line.typed.push_back(c == '_' ? ' ' : c);
      } else if (word == "enter") {
        line.typed.push_back(13);
      } else if (word.rfind("intent=", 0) == 0) {
        line.typed.push_back(std::atoi(word.c_str() + 7));
      } else if (int x, y; std::sscanf(word.c_str(), "touch=%d,%d", &x, &y) == 2) {
        line.touch = x + 1000 * y;
      } else if (int ch; word.rfind("analog=", 0) == 0) {
        float v = 0.5f;
        if (std::sscanf(word.c_str() + 7, "%d:%f", &ch, &v) == 2) line.analog.push_back((ch << 24) | static_cast<int>(v * 100));
        else line.bad = true;
      } else if (word.rfind("cheat=", 0) == 0 && word.size() > 6) {
        line.cheats.push_back(static_cast<unsigned char>(word[6]));
      } else {
        line.bad = true;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The shell's start of play: controller test, orientation, game, resolution, reset, parameters, gain.
inline std::string StartPlay(Dozadud& lib, int gameNo, const std::vector<std::string>& params) {
  lib.Call2(TESTING1, "test1 is testing...");
  lib.Call1(SETLANDSCAPE, 0);
  lib.Call1(SETGAMENO, gameNo);
  lib.Call1(SETRESOLUTION, 0);
  lib.Call1(RESET, 1);
  lib.Call2(CLEAR_PARAMS, nullptr);
  for (const auto& p : params) lib.Call2(SET_PARAM, p.c_str());
  return lib.Call1(GAIN, 0);
}

inline const std::vector<std::string>& KeyboardParams() {
  static const std::vector<std::string> params = {
      "configure.pc=1",       "configure.tv=0",           "configure.ctrlr=0", "configure.touch=0",
      "configure.keyboard=1", "configure.showhowtoplay=1", "debug.enabled=0",  "debug.developer=0"};
  return params;
}

struct Played {
  std::vector<std::string> answers;  // one per ONEFRAME, in order
  bool reachedAll = true;            // every "until" found its text
  int frames = 0;

  // The first command in any answer that starts with prefix, or "".
  std::string Find(const std::string& prefix) const {
    for (const auto& a : answers) {
      std::stringstream ss(a);
      std::string cmd;
      while (std::getline(ss, cmd, ';'))
        if (cmd.rfind(prefix, 0) == 0) return cmd;
    }
    return "";
  }
};

// One game step as the shell sends it: typed codes and cheats, analog, touch, keys, then ONEFRAME.
inline std::string StepOnce(Dozadud& lib, const ScriptLine& line, bool first) {
  if (first) {
    for (int c : line.typed) lib.Call1(UNICODE, c);
    for (int c : line.cheats) lib.Call1(CHEATKEY, c);
  }
  for (int a : line.analog) lib.Call1(ANALOG, a);
  lib.Call1(TOUCHINFO, line.touch);
  lib.Call1(HARDKEYS, line.keys);
  return lib.Call1(ONEFRAME, 0);
}

inline Played PlayScript(Dozadud& lib, const std::vector<ScriptLine>& script) {
  Played played;
  for (const auto& line : script) {
    bool found = false;
    for (int i = 0; i < line.frames && !found; ++i) {
      played.answers.push_back(StepOnce(lib, line, i == 0));
      ++played.frames;
      found = !line.until.empty() && played.answers.back().find(line.until) != std::string::npos;
    }
    if (!line.until.empty() && !found) played.reachedAll = false;
  }
  return played;
}

}  // namespace qb::gametest
