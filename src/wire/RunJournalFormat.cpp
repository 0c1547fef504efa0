// RunJournalFormat.cpp -- the journal's varints, texts and checksum, its reader and its replay.
#include "wire/RunJournalFormat.h"

#include <algorithm>
#include <cstdio>

#include "wire/FinishEvent.h"
#include "wire/ProtocolText.h"

namespace qb::journal {
namespace {

// Packs a run into a compact byte string, reads it back and replays it. A journal is built in
// order: HeaderBytes, one PutRecord for each step, then Finished, which adds an end mark and a
// checksum. Parse tests size, magic, version and checksum before a Cursor decodes the body into
// steps of calls. Replay feeds those calls to a library and gathers the score, wave, frame and
// cheat counts and a picture hash in a RunOutcome.
int Unzigzag(uint64_t v) { return static_cast<int>(static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1)); }

// Reads the journal's bytes front to back; any read past the end marks it truncated.
struct Cursor {
  // The part still unread. A failed read sets truncated for good, so a caller may do several reads
  // and test once.
  std::string_view bytes;
  bool truncated = false;
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (bytes.empty()) break;
      const auto c = static_cast<unsigned char>(bytes.front());
      bytes.remove_prefix(1);
      // Seven bits a byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
      v |= static_cast<uint64_t>(c & 0x7F) << shift;
      if (!(c & 0x80)) return v;
    }
    // Also reached when ten bytes in a row carry the continuation bit, so an endless number fails
    // too.
    truncated = true;
    return 0;
  }
  std::string_view Text() {
    const uint64_t n = Varint();
    if (n > bytes.size()) {
      truncated = true;
      return {};
    }
    // The view points into the journal's bytes, which is why callers copy it into a string.
    const std::string_view text = bytes.substr(0, n);
    bytes.remove_prefix(n);
    return text;
  }
};

bool ParseCalls(std::string_view bytes, std::vector<Call>& calls) {
  Cursor c{bytes};
  while (!c.bytes.empty() && !c.truncated) {
    Call call;
    call.tag = static_cast<uint8_t>(c.bytes.front());
    c.bytes.remove_prefix(1);
    // The tag alone decides what follows: a zigzag number below kTextTag, a text below kNullTag,
    // and nothing from kNullTag on, where the call passes a null pointer.
    if (call.tag < kTextTag)
      call.argument = Unzigzag(c.Varint());
    else if (call.tag < kNullTag)
      call.text = std::string(c.Text());
    else if (call.tag > kNullTag + (kLastTextOpcode - 1000))
      return false;
    calls.push_back(std::move(call));
  }
  return !c.truncated;
}

void NoteGameOver(std::string_view answer, RunOutcome& outcome) {
  for (size_t start = 0; start <= answer.size();) {
    // find gives npos, the largest value, when no ";" is left; min turns that into the end of the
    // answer.
    const size_t end = std::min(answer.find(';', start), answer.size());
    const std::string_view command = answer.substr(start, end - start);
    if (command.starts_with("appevent:finishgame")) {
      const FinishEvent event = ReadFinishEvent(command);
      outcome.gameOverLine = std::string(command);
      // ReadFinishEvent reports a missing number as -1, stored here as 0. A later finishgame
      // command overwrites an earlier one.
      outcome.score = std::max(event.score, 0);
      outcome.wave = std::max(event.wave, 0);
    }
    start = end + 1;
  }
}

// The picture's size: the game's resolution list at the index the run last chose.
std::pair<int, int> PictureSize(const Library& library, int resolution) {
  const char* answer = library.entrypoint1(kGetResolutions, 0);
  const std::vector<std::string> items = protocol::Split(answer ? answer : "", ';');
  if (resolution < 0 || static_cast<size_t>(resolution) >= items.size()) return {0, 0};
  const std::string& item = items[static_cast<size_t>(resolution)];
  const size_t x = item.find('x');
  if (!item.starts_with("res:") || x == std::string::npos) return {0, 0};
  // For "res:320x240" the x is at index 7, so the width is the 3 characters from index 4. A size
  // of 0 makes Replay skip the picture hash.
  return {protocol::ParseInt(std::string_view(item).substr(4, x - 4)).value_or(0),
          protocol::ParseInt(std::string_view(item).substr(x + 1)).value_or(0)};
}

}  // namespace

void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

uint64_t Zigzag(int v) {
  // Gives 0, -1, 1, -2 the codes 0, 1, 2, 3, so small negative arguments stay one byte long
  // instead of ten.
  return (static_cast<uint64_t>(static_cast<int64_t>(v)) << 1) ^ static_cast<uint64_t>(static_cast<int64_t>(v) >> 63);
}

void PutText(std::string& out, std::string_view text) {
  PutVarint(out, text.size());
  out.append(text);
}

// repeat must be at least 1, because Parse takes a 0 as the end of the journal.
void PutRecord(std::string& out, uint32_t repeat, std::string_view step) {
  PutVarint(out, repeat);
  PutText(out, step);
}

std::string HeaderBytes(const RunJournalHeader& h) {
  std::string out(kMagic);
  out.push_back(static_cast<char>(kVersion));
  // Parse reads these four texts in the same order, so both lists must change together.
  for (const std::string* text : {&h.libraryBuild, &h.shellVersion, &h.device, &h.sku}) PutText(out, *text);
  PutVarint(out, static_cast<uint64_t>(h.width));
  PutVarint(out, static_cast<uint64_t>(h.height));
  return out;
}

std::string Finished(std::string bytes) {
  PutVarint(bytes, 0);
  // Taken after the end mark is added, so the sum covers it; Parse likewise hashes all but the
  // last four bytes.
  const uint32_t sum = Fnv32(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  return bytes;
}

std::optional<Parsed> Parse(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxFileBytes) return error = "is larger than a journal may be", std::nullopt;
  // The smallest length, magic plus a version byte plus four checksum bytes, keeps the indexing
  // below in range.
  if (!bytes.starts_with(kMagic) || bytes.size() < kMagic.size() + 1 + 4)
    return error = "is not a run journal", std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  uint32_t sum = 0;
  for (int i = 0; i < 4; ++i) sum |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[body.size() + i])) << (8 * i);
  // Tested before the checksum, so a journal of another version is reported as such.
  if (static_cast<uint8_t>(bytes[kMagic.size()]) != kVersion)
    return error = "is journal version " + std::to_string(static_cast<unsigned char>(bytes[kMagic.size()])) +
                   ", not " + std::to_string(kVersion), std::nullopt;
  if (Fnv32(body) != sum) return error = "is damaged (its checksum does not match)", std::nullopt;
  Cursor c{body.substr(kMagic.size() + 1)};
  Parsed parsed;
  for (std::string* text : {&parsed.header.libraryBuild, &parsed.header.shellVersion, &parsed.header.device,
                            &parsed.header.sku})
    *text = std::string(c.Text());
  parsed.header.width = static_cast<int>(c.Varint());
  parsed.header.height = static_cast<int>(c.Varint());
  for (;;) {
    const uint64_t repeat = c.Varint();
    // Must precede the test for 0, since a truncated Varint also returns 0 and would pass for the
    // end mark. It also catches a header cut short.
    if (c.truncated) return error = "is cut short", std::nullopt;
    if (repeat == 0) break;
    Step step;
    step.repeat = static_cast<uint32_t>(repeat);
    // A text cut short comes back empty, which ParseCalls accepts, so c.truncated is tested as
    // well.
    if (!ParseCalls(c.Text(), step.calls) || c.truncated) return error = "holds a call it cannot read", std::nullopt;
    parsed.steps.push_back(std::move(step));
  }
  if (!c.bytes.empty()) return error = "has bytes after its end", std::nullopt;
  return parsed;
}

RunOutcome Replay(const Parsed& journal, const Library& library, void (*onAnswer)(std::string_view answer)) {
  RunOutcome outcome;
  int resolution = 0;
  const std::string fastForward(kFastForwardParam);
  library.entrypoint2(kSetParam, (fastForward + "=1").c_str());
  for (const Step& step : journal.steps) {
    for (uint32_t r = 0; r < step.repeat; ++r) {
      for (const Call& call : step.calls) {
        if (call.tag >= kTextTag) {
          // Both tag ranges count from opcode 1000: kTextTag + 3 and kNullTag + 3 each mean 1003,
          // the second with a null text.
          const int opcode = 1000 + call.tag - (call.tag >= kNullTag ? kNullTag : kTextTag);
          library.entrypoint2(opcode, call.tag >= kNullTag ? nullptr : call.text.c_str());
          continue;
        }
        const char* answer = library.entrypoint1(call.tag, call.argument);
        if (call.tag == kSetResolution) resolution = call.argument;
        if (call.tag == kCheatKey) ++outcome.cheats;
        if (onAnswer && answer && (call.tag == kOneFrame || call.tag == kGain)) onAnswer(answer);
        if (call.tag != kOneFrame) continue;
        ++outcome.frames;
        // A cheap search first, so the answer is split into commands only when it mentions a
        // finished game.
        if (answer && std::string_view(answer).find("appevent:finishgame") != std::string_view::npos)
          NoteGameOver(answer, outcome);
      }
    }
  }
  library.entrypoint2(kSetParam, (fastForward + "=0").c_str());
  // Asked once the run is over, with the last resolution chosen, or index 0 if none was.
  const auto [w, h] = PictureSize(library, resolution);
  if (const unsigned char* picture = library.workbuf(); picture && w > 0 && h > 0)
    outcome.pictureHash = Fnv64(std::string_view(reinterpret_cast<const char*>(picture),
                                                 static_cast<size_t>(w) * static_cast<size_t>(h)));
  return outcome;
}

uint32_t Fnv32(std::string_view bytes) {
  uint32_t h = 2166136261u;
  // FNV-1a: xor first, then multiply. Swapping the two would make existing journals fail their
  // checksum.
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

uint64_t Fnv64(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string LibraryBuildOf(std::string_view libraryFile) {
  // Sixteen hex digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv64(libraryFile)));
  return hex;
}

}  // namespace qb::journal
