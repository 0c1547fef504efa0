// RunJournal.cpp -- recording the library calls of a play session, the journal format, and its replay.
#include "bridge/RunJournal.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "bridge/D1Opcodes.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"
#include "wire/FinishEvent.h"

namespace qb {
namespace {

namespace NativeLibrary = platform::NativeLibrary;

constexpr uint8_t kTextTag = journal::kTextTag, kNullTag = journal::kNullTag;
constexpr size_t kReserve = 256u << 10;  // a long session's worth, so a step never grows the buffers

// The recording in progress. Fields are set by Begin and cleared by End (or the static reset).
struct SessionRecording {
  bool on = false;
  RunJournalHeader header;
  std::string headerBytes;  // the header as written, made once so encoding allocates nothing
  std::string records;   // finished step records
  std::string step;      // the calls of the step in progress
  std::string lastStep;  // the last finished step, not yet written: the next may repeat it
  // 0 means that lastStep holds no step yet, which is different from a step seen once (1).
  uint32_t lastRepeat = 0;
  bool full = false;     // the cap was reached: the recording stopped growing
};
SessionRecording g;
std::string g_libraryBuild;  // LibraryBuild()'s answer for g_libraryPath
std::string g_libraryPath;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { RunJournal::ResetStaticState(); });

using journal::PutRecord;
using journal::PutText;
using journal::PutVarint;
using journal::Zigzag;

// RecordCall1 writes the opcode's number into the journal as the call's tag. Renumbering an enum
// would change the meaning of journals already kept, so a mismatch stops the build.
static_assert(journal::kOneFrame == static_cast<int>(D1OP1::ONEFRAME) &&
              journal::kSetResolution == static_cast<int>(D1OP1::SETRESOLUTION) &&
              journal::kGetResolutions == static_cast<int>(D1OP1::GETRESOLUTIONS) &&
              journal::kCheatKey == static_cast<int>(D1OP1::CHEATKEY) &&
              journal::kGain == static_cast<int>(D1OP1::GAIN) &&
              journal::kSetParam == static_cast<int>(D1OP2::SET_PARAM) &&
              journal::kLastTextOpcode == static_cast<int>(D1OP2::MAXIMUM) - 1,
              "the journal's opcodes are the protocol's");

}  // namespace

void RunJournal::Begin(RunJournalHeader header) {
  g = SessionRecording{};
  g.on = true;
  g.header = std::move(header);
  // Encoded from g.header, because the parameter has been moved from by now.
  g.headerBytes = journal::HeaderBytes(g.header);
  g.records.reserve(kReserve);
  g.step.reserve(1024);
  g.lastStep.reserve(1024);
}

// Only the flag drops. The records, the pending step and the header stay until the next Begin or
// reset, so a finished recording can still be encoded.
void RunJournal::End() { g.on = false; }

bool RunJournal::Recording() { return g.on; }

// Equal neighbouring steps are folded into one record with a count. For steps X, X, Y: the first X
// becomes lastStep with count 1, the second raises it to 2, and Y writes the record (2, X) and
// becomes lastStep with count 1. The newest step is therefore never in records yet, and EncodeInto
// has to add it.
void RunJournal::RecordCall1(int opcode, int argument) {
  if (!g.on || g.full) return;
  g.step.push_back(static_cast<char>(opcode));
  // Zigzag maps small negative numbers to small unsigned ones (-1 to 1, 1 to 2), so the varint
  // stays short for both signs.
  PutVarint(g.step, Zigzag(argument));
  // ONEFRAME closes a step. Every other call just waits in g.step for it.
  if (opcode != static_cast<int>(D1OP1::ONEFRAME)) return;
  if (g.lastRepeat > 0 && g.step == g.lastStep) {
    ++g.lastRepeat;
  } else {
    if (g.lastRepeat > 0) PutRecord(g.records, g.lastRepeat, g.lastStep);
    // assign here and clear below keep the capacity that Begin reserved, whereas moving the string
    // would give it away.
    g.lastStep.assign(g.step);
    g.lastRepeat = 1;
  }
  g.step.clear();
  // Tested only once a step is complete, so a full recording ends on a step boundary. Its last
  // step is still pending in lastStep and is encoded with the rest.
  if (g.records.size() > kMaxBytes) {
    g.full = true;
    platform::Log::Warning("JOURNAL: the run's journal reached its cap; the rest of the run is not recorded");
  }
}

void RunJournal::RecordCall2(int opcode, const char* argument) {
  if (!g.on || g.full) return;
  // The tag byte carries both the opcode and whether there was a text: opcode 1003 becomes
  // kTextTag + 3 with the text after it, or kNullTag + 3 with nothing after it. An empty text thus
  // stays distinct from null.
  const int n = opcode - 1000;
  g.step.push_back(static_cast<char>((argument ? kTextTag : kNullTag) + n));
  if (argument) PutText(g.step, argument);
}

std::string RunJournal::Encoded() {
  std::string out;
  EncodeInto(out);
  return out;
}

// The pending step and the open one are written to out only, and g is left as it was, so a journal
// can be taken mid-session and recording goes on undisturbed.
void RunJournal::EncodeInto(std::string& out) {
  out.clear();
  // A running recording without any calls still gives a journal, made of the header alone.
  if (!g.on && g.records.empty() && g.lastRepeat == 0) return;
  out += g.headerBytes;
  out += g.records;
  if (g.lastRepeat > 0) PutRecord(out, g.lastRepeat, g.lastStep);
  if (!g.step.empty()) PutRecord(out, 1, g.step);
  out = journal::Finished(std::move(out));  // the same buffer, moved there and back
}

bool RunJournal::Full() { return g.full; }

// The calls pass through the recorders again instead of being copied as bytes, so folding, the
// open step and the cap end up as if they had been recorded live.
void RunJournal::Continue(const Parsed& parsed) {
  Begin(parsed.header);
  for (const Step& step : parsed.steps)
    for (uint32_t r = 0; r < step.repeat; ++r)
      for (const Call& call : step.calls) {
        // Tags below kTextTag are the opcodes of the first entry point. For the rest the offset is
        // taken off again, so kNullTag + 3 gives opcode 1003 with a null argument.
        if (call.tag < kTextTag)
          RecordCall1(call.tag, call.argument);
        else
          RecordCall2(1000 + call.tag - (call.tag >= kNullTag ? kNullTag : kTextTag),
                      call.tag >= kNullTag ? nullptr : call.text.c_str());
      }
}

std::optional<RunJournal::Parsed> RunJournal::Parse(std::string_view bytes, std::string& error) {
  return journal::Parse(bytes, error);
}

std::optional<RunJournal::Parsed> RunJournal::ParsePlayable(std::string_view bytes, std::string_view sku,
                                                             std::string& error) {
  std::optional<Parsed> parsed = Parse(bytes, error);
  if (!parsed) return std::nullopt;
  // On success this also leaves error empty, as an empty reason is what "playable" means.
  error = Unplayable(parsed->header, sku);
  if (!error.empty()) return std::nullopt;
  return parsed;
}

std::string RunJournal::Unplayable(const RunJournalHeader& header, std::string_view sku) {
  // The build is compared before the game, so a journal that fails both is reported for its build.
  // Header texts come from the journal's bytes, hence Printable before they go into a message.
  if (header.libraryBuild != LibraryBuild())
    return "was played with library build " + platform::Log::Printable(header.libraryBuild) + ", not this one (" +
           LibraryBuild() + ")";
  if (!sku.empty() && header.sku != sku) return "is a run of " + platform::Log::Printable(header.sku) + ", not of " + std::string(sku);
  return {};
}

RunOutcome RunJournal::Replay(const Parsed& parsed, void (*onAnswer)(std::string_view answer)) {
  // The library's functions are handed over directly, not dispatcher1's entry points, so a
  // recording that is running does not take in the replayed calls.
  return journal::Replay(parsed, {NativeLibrary::CallEntrypoint1, NativeLibrary::CallEntrypoint2,
                                  NativeLibrary::CallGetKpWorkBuf}, onAnswer);
}

std::string RunJournal::BestRunFileName(const std::string& sku) { return "appprefs_bestrun_" + sku + ".qbrj"; }
std::string RunJournal::BestRunScoreKey(const std::string& sku) { return "BestRunScore-" + sku; }

bool RunJournal::KeepIfBest(std::string_view finishEvent) {
  // A recording must still be on, so this has to be called before End.
  if (!g.on || g.header.sku.empty()) return false;
  const int score = std::max(ReadFinishEvent(finishEvent).score, 0);  // a finish without a score counts as 0
  const std::string key = BestRunScoreKey(g.header.sku);
  // HasKey lets a first finish with score 0 be kept, which a comparison with the default 0 would
  // turn down. An equal score keeps the older run.
  if (platform::Prefs::HasKey(key) && score <= platform::Prefs::GetInt(key, 0)) return false;
  // The journal is written before the score. In the other order a failed write would leave a
  // raised score beside the old journal, and later runs between the two scores would be refused.
  if (!platform::DataFolder::WriteAllText(BestRunFileName(g.header.sku), Encoded())) return false;
  platform::Prefs::SetInt(key, score);
  platform::Log::Info("JOURNAL: kept the best run of " + g.header.sku + " (score " + std::to_string(score) + ")");
  return true;
}

std::string RunJournal::LibraryBuild() {
  const std::string& path = NativeLibrary::LoadedPath();
  // The whole file is read to make the answer, so it is remembered until another path is loaded.
  if (path == g_libraryPath && !g_libraryBuild.empty()) return g_libraryBuild;
  g_libraryPath = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) return g_libraryBuild = "in-process";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return g_libraryBuild = journal::LibraryBuildOf(bytes);
}

// The remembered library build is left alone: it belongs to the loaded file's path, not to a
// session.
void RunJournal::ResetStaticState() { g = SessionRecording{}; }

}  // namespace qb
