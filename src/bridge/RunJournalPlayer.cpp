// RunJournalPlayer.cpp -- one journal step at a time into the library.
#include "bridge/RunJournalPlayer.h"

#include "bridge/D1EntryPoints.h"

namespace qb {

// Folded records are counted out: records with repeats 3 and 1 give a total of 4 steps.
RunJournalPlayer::RunJournalPlayer(const RunJournal::Parsed& journal) : journal_(&journal) {
  for (const RunJournal::Step& step : journal.steps) total_ += static_cast<int>(step.repeat);
}

bool RunJournalPlayer::Done() const { return record_ >= journal_->steps.size(); }

void RunJournalPlayer::Rewind() { record_ = repeat_ = played_ = resolution_ = 0; }

std::optional<std::string_view> RunJournalPlayer::Step() {
  if (Done()) return std::nullopt;
  const RunJournal::Step& step = journal_->steps[record_];
  // The position moves on before the calls are played. With repeat 3, the first two calls of Step
  // leave repeat_ at 1 and 2, and the third goes to the next record. step still refers to the
  // record being played, since the journal itself does not change.
  if (++repeat_ >= step.repeat) {
    ++record_;
    repeat_ = 0;
  }
  ++played_;
  std::optional<std::string_view> answer;
  for (const RunJournal::Call& call : step.calls) {
    // Null tags lie above the text tags, so they must be tested first; otherwise a null argument
    // would be played as a text.
    if (call.tag >= journal::kNullTag) {
      D1EntryPoints::entrypoint2(static_cast<D1OP2>(1000 + call.tag - journal::kNullTag), nullptr);
    } else if (call.tag >= journal::kTextTag) {
      D1EntryPoints::entrypoint2(static_cast<D1OP2>(1000 + call.tag - journal::kTextTag), call.text);
    } else {
      const auto opcode = static_cast<D1OP1>(call.tag);
      if (opcode == D1OP1::SETRESOLUTION) resolution_ = call.argument;
      const std::string_view reply = D1EntryPoints::entrypoint1View(opcode, call.argument);
      // Just a view is kept. The recorder closes a step at ONEFRAME, so in a recorded step no
      // later call follows that could replace the answer.
      if (opcode == D1OP1::ONEFRAME) answer = reply;
    }
  }
  return answer;
}

}  // namespace qb
