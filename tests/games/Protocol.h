// Protocol.h -- the shell's reading of the library's texts, restated for the game tests: metadata items,
// resolution lists and frame-result commands, so a game that sends something the shell would drop or
// misread fails here first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qb::gametest {

// Cuts text at each sep and keeps empty parts, so "a;;b" gives "a", "", "b". Empty text gives no
// parts at all, not one empty part.
inline std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, sep)) parts.push_back(part);
  // getline yields nothing after a final separator, so the empty last part is added here: "3,"
  // must count as two parts for the size checks in CheckCommands.
  if (!text.empty() && text.back() == sep) parts.push_back("");
  return parts;
}

// True only when strtol consumes the whole string: "-5" passes, "12x" and "1.5" fail. Leading
// blanks pass too, as strtol skips them.
inline bool IsInt(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtol(s.c_str(), &end, 10);
  return *end == '\0';
}

// What ParseMeta read from one metadata line. hasContreq is kept apart from contreq because an
// empty "contreq:" is accepted while a missing one is a problem. datablocksize stays -1 when the
// item is absent or not an integer.
struct Meta {
  std::string name, sku, contreq, portrait, landscape;
  bool hasContreq = false;
  int datablocksize = -1, lateReveal = 0;
  std::vector<std::string> cheats, keywords;
  std::vector<std::string> problems;
};

inline const std::vector<std::string>& SchemeNames() {
  static const std::vector<std::string> names = {
      "absfull", "abshalf", "analog+2", "arcfull", "archalf", "dpad2", "dpad2+1", "dpad2+2", "dpad4",
      "dpad4+1", "dpad4+2", "dpad4big+2", "dpad8", "dpad8+1", "dpad8+2", "dpad8big+2", "edge2", "edge2+du",
      "edge2+ud", "f12vert", "horizud", "keypad", "keypad+1", "keypad+2", "keypadbig+2", "legacy", "lr",
      "lr1", "lr21", "lunar1", "lunar2", "none", "strk-lr", "strk-lr+1", "strk-lr+2", "tank1", "udonly",
      "v-analog", "vab8+1", "vab8+2", "vab8fullwidth", "versus3"};
  return names;
}

// The match is exact and case-sensitive, so an empty name counts as unknown.
inline bool KnownScheme(const std::string& name) {
  const auto& n = SchemeNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

// Reads every item and collects what is wrong in problems instead of stopping at the first fault.
// Split keeps a trailing empty part, so a line that ends in ';' reports an unknown empty item.
inline Meta ParseMeta(const std::string& line) {
  Meta m;
  auto bad = [&](const std::string& why) { m.problems.push_back(why); };
  for (const auto& item : Split(line, ';')) {
    auto after = [&](const char* prefix) { return item.substr(std::string(prefix).size()); };
    if (item.rfind("app:", 0) == 0) m.name = after("app:");
    else if (item.rfind("sku:", 0) == 0) m.sku = after("sku:");
    else if (item.rfind("contreq:", 0) == 0) m.contreq = after("contreq:"), m.hasContreq = true;
    else if (item.rfind("prefscheme:", 0) == 0) {
      auto names = Split(after("prefscheme:"), ',');
      // A single name serves both orientations: "lr" sets portrait and landscape to it, "lr,dpad4"
      // sets them apart. With none or three, both stay empty, and the scheme checks at the end
      // report them as well.
      if (names.empty() || names.size() > 2) bad("prefscheme needs one or two names: " + item);
      else m.portrait = names[0], m.landscape = names.size() == 2 ? names[1] : names[0];
    } else if (item.rfind("preflandscapezoom:", 0) == 0) {
      if (!IsInt(after("preflandscapezoom:"))) bad("zoom not an integer: " + item);
    } else if (item.rfind("cheatkeys:", 0) == 0) {
      for (const auto& c : Split(after("cheatkeys:"), ',')) {
        // The length test must come first, since c[1] is read after it. The shortest accepted
        // cheat is like "L+x"; a malformed one is reported but still stored.
        if (c.size() < 3 || (c[1] != '+' && c[1] != '-')) bad("cheat needs key, +/- and a description: " + c);
        m.cheats.push_back(c);
      }
    } else if (item.rfind("datablocksize:", 0) == 0) {
      if (IsInt(after("datablocksize:"))) m.datablocksize = std::atoi(after("datablocksize:").c_str());
      else bad("datablocksize not an integer");
    } else if (item.rfind("latereveal:", 0) == 0) {
      if (IsInt(after("latereveal:"))) m.lateReveal = std::atoi(after("latereveal:").c_str());
      else bad("latereveal not an integer");
    } else if (item.rfind("keywords:", 0) == 0) {
      for (const auto& k : Split(after("keywords:"), ','))
        if (!k.empty()) m.keywords.push_back(k);
    } else {
      bad("unknown item: " + item);
    }
  }
  if (m.name.empty()) bad("no app:");
  if (m.sku.empty()) bad("no sku:");
  if (!m.hasContreq) bad("no contreq:");
  for (char c : m.contreq)
    if (std::string("LRUD21axy").find(c) == std::string::npos) bad(std::string("unknown requirement letter ") + c);
  // These also catch a line without "prefscheme:", because both names are then still empty.
  if (!KnownScheme(m.portrait)) bad("unknown portrait scheme '" + m.portrait + "'");
  if (!KnownScheme(m.landscape)) bad("unknown landscape scheme '" + m.landscape + "'");
  return m;
}

struct Resolution {
  int w, h;
};

inline std::vector<Resolution> ParseResolutions(const std::string& list) {
  std::vector<Resolution> out;
  for (const auto& item : Split(list, ';')) {
    int w = 0, h = 0;
    char tail = 0;
    // The %c is there to fail: "res:320x200" converts two fields and is kept, "res:320x200x"
    // converts three and is dropped. Malformed items are skipped without a report.
    if (std::sscanf(item.c_str(), "res:%dx%d%c", &w, &h, &tail) == 2) out.push_back({w, h});
  }
  return out;
}

// Sizes the tiled surface shows without loss: any up to 256 x 256, 320 x 256 and 512 x 256.
inline bool TiledSize(Resolution r) {
  // Beyond 256 wide the height must be exactly 256, so 320 x 200 is refused although it is smaller
  // than 320 x 256.
  return (r.w <= 256 && r.h <= 256) || (r.w == 320 && r.h == 256) || (r.w == 512 && r.h == 256);
}

// The sound names a game folder's sounds.txt makes: plain names, and for a family "name#N" the members
// name1..nameN and the family request "name#".
inline std::set<std::string> ListedSounds(const std::string& gameFolder) {
  std::set<std::string> names;
  // A file that cannot be opened reads as no lines, which gives an empty set.
  std::ifstream in(gameFolder + "/sounds.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    // Only the first word of a line is used. The leading '#' test has to precede the search for a
    // family '#', or comment lines would be taken as families.
    if (!(words >> name) || name[0] == '#') continue;
    size_t hash = name.find('#');
    if (hash == std::string::npos) {
      names.insert(name);
      continue;
    }
    std::string base = name.substr(0, hash);
    names.insert(base + "#");
    // "pop#3" adds pop1, pop2 and pop3 beside "pop#"; without a number after the '#', atoi gives 0
    // and only "pop#" is added.
    for (int k = 1; k <= std::atoi(name.c_str() + hash + 1); ++k) names.insert(base + std::to_string(k));
  }
  return names;
}

// The "snd:" requests of an answer that no clip was made for: the shell would warn and stay silent.
inline std::vector<std::string> UnlistedSounds(const std::string& answer, const std::set<std::string>& listed) {
  std::vector<std::string> missing;
  for (const auto& cmd : Split(answer, ';')) {
    if (cmd.rfind("snd:", 0) != 0 || cmd == "snd:_") continue;
    // For "snd:hit:80" the colon is found at 7, so three characters are taken: "hit". Without a
    // second colon the count is huge and substr stops at the end of the string.
    std::string name = cmd.substr(4, cmd.find(':', 4) - 4);
    if (!listed.count(name)) missing.push_back(name);
  }
  return missing;
}

// Problems the shell would log or misread in one frame-results answer.
inline std::vector<std::string> CheckCommands(const std::string& answer) {
  // Each prefix ends in its colon, so "msg:" cannot match "msgy:" and at most one entry fits a
  // command, whatever the order.
  static const char* kPrefixes[] = {"snd:", "synth:", "keylabel:", "motion8:", "playing:", "url:", "appevent:",
                                    "fps:", "err:", "log:", "msg:", "msgy:", "camera:", "wait:", "setpalette:",
                                    "metaaction:", "drawtexture:", "userintent:"};
  std::vector<std::string> problems;
  if (answer.empty()) return problems;
  // An answer that ends in ';' yields an empty last command, which is reported as unknown. A ';'
  // inside a message likewise splits it in two.
  for (const auto& cmd : Split(answer, ';')) {
    const char* prefix = nullptr;
    for (const char* p : kPrefixes)
      if (cmd.rfind(p, 0) == 0) prefix = p;
    if (!prefix) {
      problems.push_back("unknown command '" + cmd + "'");
      continue;
    }
    std::string p = prefix, arg = cmd.substr(p.size());
    auto parts = Split(arg, ',');
    // Prefixes without a rule below, such as "msg:" or "url:", pass with any argument.
    bool ok = true;
    // The size test guards parts[0]. "3," passes with an empty label, but a comma within the label
    // makes three parts and fails.
    if (p == "keylabel:") ok = parts.size() == 2 && IsInt(parts[0]) && std::atoi(parts[0].c_str()) >= 0 && std::atoi(parts[0].c_str()) <= 5;
    else if (p == "motion8:") ok = arg.empty() || arg.size() == 8;
    else if (p == "playing:" || p == "fps:" || p == "wait:" || p == "msgy:" || p == "synth:") ok = IsInt(arg);
    else if (p == "camera:") ok = parts.size() >= 2 && parts.size() <= 3 && IsInt(parts[0]) && IsInt(parts[1]) && (parts.size() == 2 || IsInt(parts[2]));
    else if (p == "setpalette:") ok = arg.size() == 1536 && arg.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    else if (p == "drawtexture:" || p == "userintent:") ok = parts.size() == 3 && IsInt(parts[0]) && IsInt(parts[1]);
    // Testing ok first ensures that parts[2] exists. When it is false, control falls to the "snd:"
    // test, which cannot match, so the failure stands.
    if (ok && p == "userintent:") {
      // The shell draws a glyph only for these names; any other draws nothing.
      static const std::set<std::string> kGlyphs = {"accept", "cancel", "back", "action1", "action2", "action3",
                                                    "action4", "up", "down", "updown", "leftright", "dpad"};
      ok = kGlyphs.count(parts[2]) > 0;
    }
    else if (p == "snd:") {
      // "_" mutes; otherwise a name, "#" for a family, then optional ":volume[:pitch]" percentages.
      std::string name = arg.substr(0, arg.find(':'));
      // Only one '#' is removed, so "pop#" is checked as "pop", while a bare "#" leaves an empty
      // name and fails.
      if (!name.empty() && name.back() == '#') name.pop_back();
      ok = arg == "_" || (!name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos);
      // Starts at 1 to skip the name. "hit:80:" fails because its empty last part is no integer.
      for (size_t i = 1; ok && i < Split(arg, ':').size(); ++i) ok = IsInt(Split(arg, ':')[i]);
    }
    // Cut to 80 characters because a palette command can be over 1500 long.
    if (!ok) problems.push_back("malformed '" + cmd.substr(0, 80) + "'");
  }
  return problems;
}

// GETDATA's letters back to the block's bytes: "A".."P" the high nibble, "a".."p" the low.
inline std::vector<uint8_t> DecodeLetters(const std::string& letters) {
  std::vector<uint8_t> bytes;
  // Takes letters in pairs: "Bc" gives 1 << 4 | 2, or 0x12. An odd last letter is ignored, and
  // writing i + 1 < size() avoids the wraparound that size() - 1 would have on empty input.
  for (size_t i = 0; i + 1 < letters.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(((letters[i] - 'A') << 4) | (letters[i + 1] - 'a')));
  return bytes;
}

}  // namespace qb::gametest
