// RunJournal.cpp -- recording the library calls of a play session, the journal format, and its replay.
#include "bridge/RunJournal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "bridge/D1Opcodes.h"
#include "bridge/FinishEvent.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"
#include "wire/ProtocolText.h"

namespace qb {
namespace {

namespace NativeLibrary = platform::NativeLibrary;

constexpr std::string_view kMagic = "QBRJ";
constexpr uint8_t kTextTag = 128, kNullTag = 192;
constexpr size_t kReserve = 256u << 10;  // a long session's worth, so a step never grows the buffers

// The recording in progress. Fields are set by Begin and cleared by End (or the static reset).
struct SessionRecording {
  bool on = false;
  RunJournalHeader header;
  std::string records;   // finished step records
  std::string step;      // the calls of the step in progress
  std::string lastStep;  // the last finished step, not yet written: the next may repeat it
  uint32_t lastRepeat = 0;
  bool full = false;     // the cap was reached: the recording stopped growing
};
SessionRecording g;
std::string g_libraryBuild;  // LibraryBuild()'s answer for g_libraryPath
std::string g_libraryPath;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { RunJournal::ResetStaticState(); });

void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
uint64_t Zigzag(int v) { return (static_cast<uint64_t>(static_cast<int64_t>(v)) << 1) ^ static_cast<uint64_t>(static_cast<int64_t>(v) >> 63); }
int Unzigzag(uint64_t v) { return static_cast<int>(static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1)); }
void PutText(std::string& out, std::string_view text) {
  PutVarint(out, text.size());
  out.append(text);
}
void PutRecord(std::string& out, uint32_t repeat, std::string_view step) {
  PutVarint(out, repeat);
  PutText(out, step);
}

uint32_t Fnv32(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}
uint64_t Fnv64(const unsigned char* bytes, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Reads the journal's bytes front to back; any read past the end marks it truncated.
struct Cursor {
  std::string_view bytes;
  bool truncated = false;
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (bytes.empty()) break;
      const auto c = static_cast<unsigned char>(bytes.front());
      bytes.remove_prefix(1);
      v |= static_cast<uint64_t>(c & 0x7F) << shift;
      if (!(c & 0x80)) return v;
    }
    truncated = true;
    return 0;
  }
  std::string_view Text() {
    const uint64_t n = Varint();
    if (n > bytes.size()) {
      truncated = true;
      return {};
    }
    const std::string_view text = bytes.substr(0, n);
    bytes.remove_prefix(n);
    return text;
  }
};

std::string HeaderBytes(const RunJournalHeader& h) {
  std::string out(kMagic);
  out.push_back(static_cast<char>(RunJournal::kVersion));
  for (const std::string* text : {&h.libraryBuild, &h.shellVersion, &h.device, &h.sku}) PutText(out, *text);
  PutVarint(out, static_cast<uint64_t>(h.width));
  PutVarint(out, static_cast<uint64_t>(h.height));
  return out;
}

bool ParseCalls(std::string_view bytes, std::vector<RunJournal::Call>& calls) {
  Cursor c{bytes};
  while (!c.bytes.empty() && !c.truncated) {
    RunJournal::Call call;
    call.tag = static_cast<uint8_t>(c.bytes.front());
    c.bytes.remove_prefix(1);
    if (call.tag < kTextTag)
      call.argument = Unzigzag(c.Varint());
    else if (call.tag < kNullTag)
      call.text = std::string(c.Text());
    else if (call.tag > kNullTag + (static_cast<int>(D1OP2::MAXIMUM) - 1000))
      return false;
    calls.push_back(std::move(call));
  }
  return !c.truncated;
}

void NoteGameOver(std::string_view answer, RunOutcome& outcome) {
  for (size_t start = 0; start <= answer.size();) {
    const size_t end = std::min(answer.find(';', start), answer.size());
    const std::string_view command = answer.substr(start, end - start);
    if (command.starts_with("appevent:finishgame")) {
      const FinishEvent event = ReadFinishEvent(command);
      outcome.gameOverLine = std::string(command);
      outcome.score = std::max(event.score, 0);
      outcome.wave = std::max(event.wave, 0);
    }
    start = end + 1;
  }
}

// The picture's size: the game's resolution list at the index the run last chose.
std::pair<int, int> PictureSize(int resolution) {
  const std::string list = NativeLibrary::CallEntrypoint1(static_cast<int>(D1OP1::GETRESOLUTIONS), 0);
  const std::vector<std::string> items = protocol::Split(list, ';');
  if (resolution < 0 || static_cast<size_t>(resolution) >= items.size()) return {0, 0};
  const std::string& item = items[static_cast<size_t>(resolution)];
  const size_t x = item.find('x');
  if (!item.starts_with("res:") || x == std::string::npos) return {0, 0};
  return {protocol::ParseInt(std::string_view(item).substr(4, x - 4)).value_or(0),
          protocol::ParseInt(std::string_view(item).substr(x + 1)).value_or(0)};
}

}  // namespace

void RunJournal::Begin(RunJournalHeader header) {
  g = SessionRecording{};
  g.on = true;
  g.header = std::move(header);
  g.records.reserve(kReserve);
  g.step.reserve(1024);
  g.lastStep.reserve(1024);
}

void RunJournal::End() { g.on = false; }

bool RunJournal::Recording() { return g.on; }

void RunJournal::RecordCall1(int opcode, int argument) {
  if (!g.on || g.full) return;
  g.step.push_back(static_cast<char>(opcode));
  PutVarint(g.step, Zigzag(argument));
  if (opcode != static_cast<int>(D1OP1::ONEFRAME)) return;
  if (g.lastRepeat > 0 && g.step == g.lastStep) {
    ++g.lastRepeat;
  } else {
    if (g.lastRepeat > 0) PutRecord(g.records, g.lastRepeat, g.lastStep);
    g.lastStep.assign(g.step);
    g.lastRepeat = 1;
  }
  g.step.clear();
  if (g.records.size() > kMaxBytes) {
    g.full = true;
    platform::Log::Warning("JOURNAL: the run's journal reached its cap; the rest of the run is not recorded");
  }
}

void RunJournal::RecordCall2(int opcode, const char* argument) {
  if (!g.on || g.full) return;
  const int n = opcode - 1000;
  g.step.push_back(static_cast<char>((argument ? kTextTag : kNullTag) + n));
  if (argument) PutText(g.step, argument);
}

std::string RunJournal::Encoded() {
  if (!g.on && g.records.empty() && g.lastRepeat == 0) return {};
  std::string out = HeaderBytes(g.header);
  out += g.records;
  if (g.lastRepeat > 0) PutRecord(out, g.lastRepeat, g.lastStep);
  if (!g.step.empty()) PutRecord(out, 1, g.step);
  PutVarint(out, 0);
  const uint32_t sum = Fnv32(out);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(sum >> (8 * i)));
  return out;
}

std::optional<RunJournal::Parsed> RunJournal::Parse(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxBytes + (64u << 10)) return error = "is larger than a journal may be", std::nullopt;
  if (!bytes.starts_with(kMagic) || bytes.size() < kMagic.size() + 1 + 4)
    return error = "is not a run journal", std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  uint32_t sum = 0;
  for (int i = 0; i < 4; ++i) sum |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[body.size() + i])) << (8 * i);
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
    if (c.truncated) return error = "is cut short", std::nullopt;
    if (repeat == 0) break;
    Step step;
    step.repeat = static_cast<uint32_t>(repeat);
    if (!ParseCalls(c.Text(), step.calls) || c.truncated) return error = "holds a call it cannot read", std::nullopt;
    parsed.steps.push_back(std::move(step));
  }
  if (!c.bytes.empty()) return error = "has bytes after its end", std::nullopt;
  return parsed;
}

RunOutcome RunJournal::Replay(const Parsed& journal) {
  RunOutcome outcome;
  int resolution = 0;
  for (const Step& step : journal.steps) {
    for (uint32_t r = 0; r < step.repeat; ++r) {
      for (const Call& call : step.calls) {
        if (call.tag >= kTextTag) {
          const int opcode = 1000 + call.tag - (call.tag >= kNullTag ? kNullTag : kTextTag);
          NativeLibrary::CallEntrypoint2(opcode, call.tag >= kNullTag ? nullptr : call.text.c_str());
          continue;
        }
        const char* answer = NativeLibrary::CallEntrypoint1(call.tag, call.argument);
        if (call.tag == static_cast<int>(D1OP1::SETRESOLUTION)) resolution = call.argument;
        if (call.tag != static_cast<int>(D1OP1::ONEFRAME)) continue;
        ++outcome.frames;
        if (std::string_view(answer).find("appevent:finishgame") != std::string_view::npos) NoteGameOver(answer, outcome);
      }
    }
  }
  const auto [w, h] = PictureSize(resolution);
  if (const unsigned char* picture = NativeLibrary::CallGetKpWorkBuf(); picture && w > 0 && h > 0)
    outcome.pictureHash = Fnv64(picture, static_cast<size_t>(w) * static_cast<size_t>(h));
  return outcome;
}

std::string RunJournal::BestRunFileName(const std::string& sku) { return "appprefs_bestrun_" + sku + ".qbrj"; }
std::string RunJournal::BestRunScoreKey(const std::string& sku) { return "BestRunScore-" + sku; }

bool RunJournal::KeepIfBest(std::string_view finishEvent) {
  if (!g.on || g.header.sku.empty()) return false;
  const int score = std::max(ReadFinishEvent(finishEvent).score, 0);  // a finish without a score counts as 0
  const std::string key = BestRunScoreKey(g.header.sku);
  if (platform::Prefs::HasKey(key) && score <= platform::Prefs::GetInt(key, 0)) return false;
  if (!platform::DataFolder::WriteAllText(BestRunFileName(g.header.sku), Encoded())) return false;
  platform::Prefs::SetInt(key, score);
  platform::Log::Info("JOURNAL: kept the best run of " + g.header.sku + " (score " + std::to_string(score) + ")");
  return true;
}

std::string RunJournal::LibraryBuild() {
  const std::string& path = NativeLibrary::LoadedPath();
  if (path == g_libraryPath && !g_libraryBuild.empty()) return g_libraryBuild;
  g_libraryPath = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) return g_libraryBuild = "in-process";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Fnv64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())));
  return g_libraryBuild = hex;
}

void RunJournal::ResetStaticState() { g = SessionRecording{}; }

}  // namespace qb
