// RecordingFormat.cpp -- the words of each recorded line, written and read through the same tables.
#include "platform/input/RecordingFormat.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "wire/Text.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/KeyCode.h"

namespace qb::platform {
namespace {

using Words = std::vector<std::string>;

// Events that are their words alone; window events are told apart by their window event id.
struct FixedEvent {
  // Compared with the output of Join and also written to the file as it stands, so the words must
  // be parted by single spaces.
  const char* words;
  Uint32 type;
  // Looked at by FormatEvent only when type is SDL_WINDOWEVENT; the other rows carry 0.
  Uint8 windowEvent;
};
// "window size" has no row because it carries two numbers; ReadFixedEvent and FormatEvent each
// treat it apart from this table.
constexpr FixedEvent kFixedEvents[] = {
    {"window focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
    {"window focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
    {"window minimized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
    {"window restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
    {"app background", SDL_APP_WILLENTERBACKGROUND, 0},
    {"app foreground", SDL_APP_DIDENTERFOREGROUND, 0},
    {"quit", SDL_QUIT, 0},
};

struct MouseButtonName {
  const char* name;
  Uint8 button;
};
// A button without a row here has no name in the file: FormatEvent writes no line for it and
// ReadMouseEvent refuses it.
constexpr MouseButtonName kMouseButtons[] = {
    {"left", SDL_BUTTON_LEFT}, {"right", SDL_BUTTON_RIGHT}, {"middle", SDL_BUTTON_MIDDLE},
    {"x1", SDL_BUTTON_X1},     {"x2", SDL_BUTTON_X2},
};

struct FingerPhase {
  const char* name;
  Uint32 type;
};
constexpr FingerPhase kFingerPhases[] = {{"down", SDL_FINGERDOWN}, {"move", SDL_FINGERMOTION}, {"up", SDL_FINGERUP}};

// Puts split words back together with one space between them, so the spacing used in the file does
// not matter when ReadFixedEvent compares the result with kFixedEvents.
std::string Join(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Text in double quotes; quotes, backslashes and control bytes are escaped, other bytes (UTF-8) kept.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  // Taken as unsigned so that UTF-8 bytes from 0x80 up are not negative, which would make them
  // pass the test for control bytes below 0x20.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      // A raw newline could not be kept even inside quotes, since ParseRecording cuts the text at
      // newlines before it looks at any quote.
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      // Room for a backslash, the x, two digits and the closing NUL: byte 0x1b becomes \x1b.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// Reads the quoted word that starts at line[i] (a '"'), leaving i past its closing quote.
bool ReadQuoted(std::string_view line, size_t& i, std::string& word, std::string& error) {
  // Starts one past the opening quote. Characters are added to word, so the caller passes it in
  // empty.
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      word += c;
      continue;
    }
    // A backslash as the last character has nothing to escape; it leaves the loop and is reported
    // as a missing closing quote.
    if (++i >= line.size()) break;
    switch (line[i]) {
      case 'n': word += '\n'; break;
      case 'r': word += '\r'; break;
      case 't': word += '\t'; break;
      case '"': word += '"'; break;
      case '\\': word += '\\'; break;
      case 'x': {
        // Each digit's place is checked against the end of the line first, so a line cut short
        // after \x gives -1 and the error below instead of a read past the end.
        const int hi = i + 1 < line.size() ? wire::HexDigit(line[i + 1]) : -1;
        const int lo = i + 2 < line.size() ? wire::HexDigit(line[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
          error = "\\x needs two hex digits";
          return false;
        }
        word += char(hi * 16 + lo);
        // i stands on the x; this moves it to the second digit, and the loop's own step then
        // passes that. For \x1b the byte added is 1 * 16 + 11 = 27.
        i += 2;
        break;
      }
      default: error = std::string("unknown escape \\") + line[i]; return false;
    }
  }
  error = "the quoted text has no closing quote";
  return false;
}

// Splits a line into words at spaces and tabs; a word in double quotes may hold spaces and escapes, and a
// '#' where a word would start begins a comment to the end of the line.
bool SplitWords(std::string_view line, Words& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    // Reached only where a word would start, so "a#b" stays one word and a '#' inside quotes is
    // text.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      if (!ReadQuoted(line, i, word, error)) return false;
      // Without this test, "a"b would quietly be taken as two words. ReadQuoted has left i just
      // past the closing quote, or at the end of the line.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        error = "a space must follow the closing quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    // An empty quoted word is pushed as well and counts towards the number of words that the
    // readers check.
    words.push_back(std::move(word));
  }
  return true;
}

// The type of out sets the range that is accepted: int for coordinates, the wider SDL finger id,
// uint64_t for the seed. When the word is refused, out keeps its value.
template <typename Int>
bool ReadInt(const std::string& word, Int& out) {
  const std::optional<Int> value = wire::ReadInteger<Int>(word);
  if (value) out = *value;
  return value.has_value();
}

bool ReadFloat(const std::string& word, float& out) {
  const std::optional<float> value = wire::ReadFloat(word);
  // Infinity and NaN are refused here, so the code that uses the value, such as the clamp and
  // rounding of a controller axis, gets a finite number.
  if (!value || !std::isfinite(*value)) return false;
  out = *value;
  return true;
}

// The key number, or a name as KeyCodeFromName reads it; only keys a keyboard sends.
bool ReadKey(const std::string& word, SDL_Keycode& sym) {
  int code = 0;
  const bool digits = std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Digits are taken as a key code first, unlike in KeyCodeFromName, which tries names first: "key
  // down 8" is Backspace (code 8), and the key with the character 8 is "key down 56". This fits
  // FormatEvent, which writes codes. Digits too large for an int fall through to the name lookup
  // and find nothing.
  if (!digits || !ReadInt(word, code)) code = static_cast<int>(KeyCodeFromName(word));
  sym = SdlKeycodeFor(code);
  return sym != SDLK_UNKNOWN;
}

// The bounds --size takes: the headless surface is allocated whole.
bool IsScreenSide(int pixels) { return pixels >= 1 && pixels <= kMaxScreenSide; }

// Needs at least one word, which ParseRecording ensures by skipping blank lines. Values go
// straight into header, even some that are then refused; ParseRecording clears the header on such
// a failure. When a key is given twice, the later line wins.
bool ReadHeaderLine(const Words& w, RecordingHeader& header, std::string& error) {
  const std::string& key = w[0];
  if (w.size() != 2) {
    error = "header line '" + key + "' takes one value";
    return false;
  }
  const std::string& value = w[1];
  if (key == "size") {
    // Splits at the first x: "1280x720" gives width 1280 and height 720. A second x stays in the
    // height part.
    const size_t x = value.find('x');
    if (x != std::string::npos && ReadInt(value.substr(0, x), header.width) &&
        ReadInt(value.substr(x + 1), header.height) && IsScreenSide(header.width) && IsScreenSide(header.height))
      return true;
    error = "size must be WxH with each side 1 to " + std::to_string(kMaxScreenSide) + ", e.g. 1280x720";
    return false;
  }
  if (key == "device") {
    header.device = value;
    if (value == "tv" || value == "pc" || value == "touch") return true;
    error = "device must be tv, pc or touch";
    return false;
  }
  if (key == "platform") {
    // Used only to check the word; the header keeps the platform as text.
    PlatformKind kind;
    header.platform = value;
    if (Device::ParsePlatformKind(value, kind)) return true;
    error = "unknown platform '" + value + "'";
    return false;
  }
  if (key == "seed") {
    uint64_t seed = 0;
    // Assigning makes the optional hold a value, so a seed of 0 is still a given seed and differs
    // from no seed line.
    if (ReadInt(value, seed)) return header.seed = seed, true;
    error = "seed must be a whole number from 0 to 18446744073709551615";
    return false;
  }
  // Scene and play are taken as they are; whether they name something that exists is not checked
  // here.
  if (key == "scene") return header.scene = value, true;
  if (key == "play") return header.play = value, true;
  error = "unknown header line '" + key + "'";
  return false;
}

// The readers below get the words after "frame N": w[0] names the input.
bool ReadKeyEvent(const Words& w, SDL_Event& e, std::string& error) {
  // The word count is tested first, so w[1] and w[2] are read only when they exist. ReadKey stores
  // the SDL keycode straight into the event.
  if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "repeat") || !ReadKey(w[2], e.key.keysym.sym)) {
    error = "expected 'key down|up|repeat KEY' with a keyboard key's number or name";
    return false;
  }
  e.type = w[1] == "up" ? SDL_KEYUP : SDL_KEYDOWN;
  e.key.state = w[1] == "up" ? SDL_RELEASED : SDL_PRESSED;
  // A repeat is a key-down event with this flag set, as SDL reports a held key; FormatEvent turns
  // the pair back into the word "repeat".
  e.key.repeat = w[1] == "repeat";
  return true;
}

bool ReadMouseEvent(const Words& w, SDL_Event& e, std::string& error) {
  // The numbers are written into the event before the line is known to be good. That does no harm,
  // as ReadFrameLine adds the event only on success.
  if (w.size() == 4 && w[1] == "move" && ReadInt(w[2], e.motion.x) && ReadInt(w[3], e.motion.y)) {
    e.type = SDL_MOUSEMOTION;
    return true;
  }
  if (w.size() == 5 && (w[1] == "down" || w[1] == "up") && ReadInt(w[3], e.button.x) && ReadInt(w[4], e.button.y)) {
    for (const MouseButtonName& b : kMouseButtons) {
      // A button name that matches no row leaves the loop and ends in the same error as a wrong
      // word count.
      if (w[2] != b.name) continue;
      e.type = w[1] == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = b.button;
      e.button.state = w[1] == "down" ? SDL_PRESSED : SDL_RELEASED;
      return true;
    }
  }
  error = "expected 'mouse move X Y' or 'mouse down|up left|right|middle|x1|x2 X Y' in whole pixels";
  return false;
}

bool ReadFingerEvent(const Words& w, SDL_Event& e, std::string& error) {
  // The event holds pixels at this point, where SDL's own finger events hold fractions of the
  // window. FingerNormalised must be applied with the current screen size before the event is
  // treated as a live one.
  if (w.size() == 5 && ReadInt(w[2], e.tfinger.fingerId) && ReadFloat(w[3], e.tfinger.x) &&
      ReadFloat(w[4], e.tfinger.y)) {
    for (const FingerPhase& p : kFingerPhases) {
      if (w[1] != p.name) continue;
      e.type = p.type;
      return true;
    }
  }
  error = "expected 'finger down|move|up ID X Y' with X and Y in pixels";
  return false;
}

// Takes the whole RecordedLine and not just its event, because a connect is stored as a kind of
// its own, with the controller id and name beside the event.
bool ReadControllerLine(const Words& w, RecordedLine& line, std::string& error) {
  SDL_Event& e = line.event;
  int id = 0;
  if (w.size() >= 3 && ReadInt(w[1], id)) {
    const std::string& what = w[2];
    if (what == "connect" && w.size() == 4) {
      line.kind = RecordedLine::Kind::ControllerConnect;
      line.controller = id;
      line.name = w[3];
      return true;
    }
    if (what == "disconnect" && w.size() == 3) {
      e.type = SDL_CONTROLLERDEVICEREMOVED;
      e.cdevice.which = id;
      return true;
    }
    // w[3] and w[4] exist only with five words. With any other count both lookups give INVALID,
    // and the tests below then stop before they touch w[4].
    const bool named = w.size() == 5;
    // The names are SDL's own, the same ones FormatEvent gets from SDL when it writes the line.
    const auto button = named ? SDL_GameControllerGetButtonFromString(w[3].c_str()) : SDL_CONTROLLER_BUTTON_INVALID;
    if (what == "button" && button != SDL_CONTROLLER_BUTTON_INVALID && (w[4] == "down" || w[4] == "up")) {
      e.type = w[4] == "down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.which = id;
      e.cbutton.button = static_cast<Uint8>(button);
      e.cbutton.state = w[4] == "down" ? SDL_PRESSED : SDL_RELEASED;
      return true;
    }
    const auto axis = named ? SDL_GameControllerGetAxisFromString(w[3].c_str()) : SDL_CONTROLLER_AXIS_INVALID;
    float value = 0;
    if (what == "axis" && axis != SDL_CONTROLLER_AXIS_INVALID && ReadFloat(w[4], value)) {
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.which = id;
      e.caxis.axis = static_cast<Uint8>(axis);
      // Maps -1..1 onto -32767..32767, so 0.5 becomes 16384. The clamp keeps the result inside
      // Sint16. An axis at -32768 is written as slightly below -1 and so comes back as -32767.
      e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
      return true;
    }
  }
  error = "expected 'controller ID connect \"NAME\"', 'controller ID disconnect', "
          "'controller ID button NAME down|up' or 'controller ID axis NAME VALUE'";
  return false;
}

// Leaves error empty when the words are simply unknown, so that ReadFrameLine can name them; it
// sets an error itself only for a malformed "window size".
bool ReadFixedEvent(const Words& w, SDL_Event& e, std::string& error) {
  const std::string words = Join(w);
  for (const FixedEvent& f : kFixedEvents) {
    if (words != f.words) continue;
    e.type = f.type;
    e.window.event = f.windowEvent;
    return true;
  }
  if (w.size() == 4 && w[0] == "window" && w[1] == "size" && ReadInt(w[2], e.window.data1) &&
      ReadInt(w[3], e.window.data2) && IsScreenSide(e.window.data1) && IsScreenSide(e.window.data2)) {
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    return true;
  }
  if (w.size() >= 2 && w[0] == "window" && w[1] == "size")
    error = "expected 'window size W H' with each side 1 to " + std::to_string(kMaxScreenSide);
  return false;
}

// SDL hands typed text over in pieces of at most 31 bytes, cut on character bounds and each ending in a NUL; a
// replay does the same. The text is well-formed UTF-8, so a cut always finds a character bound.
void AddTextEvents(std::string_view utf8, const RecordedLine& base, std::vector<RecordedLine>& out) {
  while (!utf8.empty()) {
    // Takes the largest piece that fits, then steps back while the byte after the cut is a
    // continuation byte. With 32 bytes that end in a two-byte character, n goes from 31 to 30 and
    // that character moves whole into the next event.
    size_t n = std::min(utf8.size(), sizeof(SDL_TextInputEvent::text) - 1);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    // Each piece copies base and so keeps its frame and line number: long text is spread over
    // several events but stays in one frame.
    RecordedLine line = base;
    line.event.type = SDL_TEXTINPUT;
    utf8.copy(line.event.text.text, n);
    line.event.text.text[n] = '\0';
    out.push_back(line);
    utf8.remove_prefix(n);
  }
}

// Reads the words after "frame N" into one or more lines (typed text may take several events).
bool ReadFrameLine(const Words& w, RecordedLine base, std::vector<RecordedLine>& out, std::string& error) {
  // w has at least one word, since ParseRecording demands three words on a frame line.
  const std::string& what = w[0];
  bool ok = false;
  if (what == "dt") {
    base.kind = RecordedLine::Kind::Step;
    ok = w.size() == 2 && ReadFloat(w[1], base.step) && base.step > 0;
    if (!ok) error = "expected 'dt SECONDS' with SECONDS above 0";
  } else if (what == "key") {
    ok = ReadKeyEvent(w, base.event, error);
  } else if (what == "text") {
    // The quoted form can produce a NUL through \x00, and the event's text is NUL-terminated, so
    // the rest would be lost. Well-formed UTF-8 is what AddTextEvents needs to find its cuts.
    ok = w.size() == 2 && !w[1].empty() && w[1].find('\0') == std::string::npos && wire::IsWellFormedUtf8(w[1]);
    if (!ok) error = "expected 'text \"TYPED\"' with TYPED well-formed UTF-8 and no NUL";
    if (ok) AddTextEvents(w[1], base, out);
    // Returns here because AddTextEvents has already added its lines; the shared push_back below
    // would add base once more, without any text.
    return ok;
  } else if (what == "mouse") {
    ok = ReadMouseEvent(w, base.event, error);
  } else if (what == "finger") {
    ok = ReadFingerEvent(w, base.event, error);
  } else if (what == "controller") {
    ok = ReadControllerLine(w, base, error);
  } else {
    ok = ReadFixedEvent(w, base.event, error);
    // An error that is already set, as for a bad "window size", is more exact and is kept.
    if (!ok && error.empty()) error = "unknown input '" + Join(w) + "'";
  }
  if (ok) out.push_back(std::move(base));
  return ok;
}

// The '\r' is dropped at the end so that files with CRLF line ends read the same as those with LF.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

}  // namespace

// Reads in three stages: the version line, then header lines, then frame lines, with no way back.
// At the first bad line it stops and returns what it has, so the lines before that one can still
// be played and error says where reading ended.
ParsedRecording ParseRecording(std::string_view text) {
  ParsedRecording out;
  bool sawVersion = false;
  // Starts at 1, the lowest frame allowed, so the first frame line passes the order check.
  int lineNumber = 0, lastFrame = 1;
  auto fail = [&](const std::string& why) {
    out.error = "line " + std::to_string(lineNumber) + ": " + why;
    if (!out.headerRead) out.header = {};  // a header that did not read to its end is not applied
    return out;
  };
  while (!text.empty()) {
    // find gives npos when no newline is left; the min turns that into the end of the text, so a
    // last line without a newline is read too.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counts blank and comment lines as well, so the number in an error is the line's place in the
    // file.
    ++lineNumber;
    Words words;
    std::string error;
    if (!SplitWords(line, words, error)) return fail(error);
    if (words.empty()) continue;
    if (!sawVersion) {
      if (words.size() != 2 || words[0] != kRecordingMagic)
        return fail("a recording starts with '" + std::string(kRecordingMagic) + " " +
                    std::to_string(kRecordingVersion) + "'");
      if (words[1] != std::to_string(kRecordingVersion))
        return fail("version " + words[1] + " is not one this build reads (" + std::to_string(kRecordingVersion) + ")");
      sawVersion = true;
      continue;
    }
    if (words[0] != "frame") {
      if (out.headerRead) return fail("expected 'frame N ...'");
      if (!ReadHeaderLine(words, out.header, error)) return fail(error);
      continue;
    }
    // Set before the frame line itself is checked: when the first frame line is bad, the header
    // was still read to its end and is kept.
    out.headerRead = true;
    RecordedLine base;
    base.lineNumber = lineNumber;
    if (words.size() < 3 || !ReadInt(words[1], base.frame) || base.frame < 1)
      return fail("expected 'frame N ...' with N from 1");
    // Equal numbers are fine, as a frame may have many lines, and gaps are too: 5, 5, 9 is
    // accepted, while 9 followed by 5 is an error.
    if (base.frame < lastFrame)
      return fail("frame " + words[1] + " comes after frame " + std::to_string(lastFrame));
    lastFrame = base.frame;
    if (!ReadFrameLine(Words(words.begin() + 2, words.end()), base, out.lines, error)) return fail(error);
  }
  // Also the outcome for a file that holds only blank lines and comments.
  if (!sawVersion) {
    out.error = "the file is empty";
    return out;
  }
  // A recording without frame lines is valid; its header ended with the text.
  out.headerRead = true;
  return out;
}

// Fields that were not set are left out, so reading the text back leaves them at their defaults.
// The version line must come first, as ParseRecording accepts nothing but blank lines and comments
// before it.
std::string FormatHeader(const RecordingHeader& h) {
  std::string text = std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion) + "\n";
  if (h.width > 0 && h.height > 0) text += "size " + std::to_string(h.width) + "x" + std::to_string(h.height) + "\n";
  if (!h.device.empty()) text += "device " + h.device + "\n";
  if (!h.platform.empty()) text += "platform " + h.platform + "\n";
  if (h.seed) text += "seed " + std::to_string(*h.seed) + "\n";
  if (!h.scene.empty()) text += "scene " + h.scene + "\n";
  if (!h.play.empty()) text += "play " + h.play + "\n";
  return text;
}

// seconds must be finite and above 0, since ReadFrameLine refuses any other step.
std::string FormatStep(int frame, float seconds) {
  return "frame " + std::to_string(frame) + " dt " + wire::ShortestDecimal(seconds) + "\n";
}

// The name is quoted because it may hold spaces; an empty name becomes "" and still counts as the
// fourth word that ReadControllerLine expects.
std::string FormatControllerConnect(int frame, int id, std::string_view name) {
  return "frame " + std::to_string(frame) + " controller " + std::to_string(id) + " connect " + Quoted(name) + "\n";
}

// Gives the whole line with its newline, or an empty string when the format has no words for the
// event. Each case leaves what empty to say so.
std::string FormatEvent(int frame, const SDL_Event& e) {
  std::string what;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = static_cast<int>(KeyCodeFromSdl(e.key.keysym.sym));
      // A key outside the key table could not be named when read back, so it gets no line.
      if (code == 0) break;
      const char* action = e.type == SDL_KEYUP ? "up" : e.key.repeat ? "repeat" : "down";
      what = std::string("key ") + action + " " + std::to_string(code);
      break;
    }
    case SDL_TEXTINPUT: what = "text " + Quoted(e.text.text); break;
    case SDL_MOUSEMOTION:
      // Mouse events SDL makes up from touches are not kept: Input drops them, the finger events stay.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      what = "mouse move " + std::to_string(e.motion.x) + " " + std::to_string(e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      for (const MouseButtonName& b : kMouseButtons) {
        if (b.button != e.button.button) continue;
        what = std::string("mouse ") + (e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") + b.name + " " +
               std::to_string(e.button.x) + " " + std::to_string(e.button.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      for (const FingerPhase& p : kFingerPhases) {
        if (p.type != e.type) continue;
        // Writes the coordinates as they are, so the caller must have passed the event through
        // FingerInPixels for the file to hold pixels.
        what = std::string("finger ") + p.name + " " + std::to_string(e.tfinger.fingerId) + " " +
               wire::ShortestDecimal(e.tfinger.x) + " " + wire::ShortestDecimal(e.tfinger.y);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: what = "controller " + std::to_string(e.cdevice.which) + " disconnect"; break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL returns null for an axis it has no name for, and the event then gets no line; buttons
      // are treated the same way below.
      if (const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis)))
        what = "controller " + std::to_string(e.caxis.which) + " axis " + name + " " +
               wire::ShortestDecimal(float(e.caxis.value) / 32767.0f);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button)))
        what = "controller " + std::to_string(e.cbutton.which) + " button " + name +
               (e.type == SDL_CONTROLLERBUTTONDOWN ? " down" : " up");
      break;
    default:
      // Handled before the table is searched because the new size has to be written along with the
      // words.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        what = "window size " + std::to_string(e.window.data1) + " " + std::to_string(e.window.data2);
        break;
      }
      for (const FixedEvent& f : kFixedEvents) {
        // The window event id is compared only for window events; for the others the type alone
        // decides.
        if (f.type == e.type && (e.type != SDL_WINDOWEVENT || f.windowEvent == e.window.event)) what = f.words;
      }
      break;
  }
  return what.empty() ? what : "frame " + std::to_string(frame) + " " + what + "\n";
}

// Takes the event by value, so the caller's own event keeps its fractions: x 0.5 on a screen 1280
// wide gives 640 in the copy.
SDL_Event FingerInPixels(SDL_Event e, int w, int h) {
  e.tfinger.x *= float(w);
  e.tfinger.y *= float(h);
  return e;
}

// The reverse of FingerInPixels: 640 on a screen 1280 wide gives 0.5. Both sides must be above 0.
// With a screen of another size than the recorded one, the same pixel becomes a different
// fraction.
SDL_Event FingerNormalised(SDL_Event e, int w, int h) {
  e.tfinger.x /= float(w);
  e.tfinger.y /= float(h);
  return e;
}

}  // namespace qb::platform
