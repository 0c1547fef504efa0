// FakeGameLibrary.cpp -- the fake's C trampolines, answer selection and call record.
#include "support/FakeGameLibrary.h"

#include <algorithm>
#include <cassert>

#include "platform/io/NativeLibrary.h"

namespace qb::testing {
namespace {

// The entrypoints are static functions with no context argument, so they reach the current fake
// through this pointer, and every one of them dereferences it unchecked.
FakeGameLibrary* g_live = nullptr;  // set by the constructor, cleared by the destructor

}  // namespace

FakeGameLibrary::FakeGameLibrary() {
  assert(!g_live && "only one FakeGameLibrary at a time");
  // Set before the install, so the trampolines find a live fake from the moment they can be
  // called.
  g_live = this;
  platform::NativeLibrary::InstallForTests({&Entrypoint1, &Entrypoint2, &GetKpWorkBuf, &RenderColor});
}

FakeGameLibrary::~FakeGameLibrary() {
  // Unloaded while g_live is still set, because a trampoline called after the pointer is cleared
  // would dereference null.
  platform::NativeLibrary::Unload();
  g_live = nullptr;
}

void FakeGameLibrary::Answer(D1OP1 op, std::string answer) { scripts_[static_cast<int>(op)].answer = std::move(answer); }
void FakeGameLibrary::Answer(D1OP2 op, std::string answer) { scripts_[static_cast<int>(op)].answer = std::move(answer); }

void FakeGameLibrary::AnswerFor(D1OP1 op, int arg, std::string answer) {
  // The key is the decimal text Entrypoint1 builds from its argument, so 7 is stored and looked up
  // as "7"; a second answer for the same argument replaces the first.
  scripts_[static_cast<int>(op)].byArg[std::to_string(arg)] = std::move(answer);
}

void FakeGameLibrary::AnswerFor(D1OP2 op, const std::string& arg, std::string answer) {
  scripts_[static_cast<int>(op)].byArg[arg] = std::move(answer);
}

void FakeGameLibrary::Queue(D1OP1 op, std::string answer) {
  scripts_[static_cast<int>(op)].queued.push_back(std::move(answer));
}

void FakeGameLibrary::Queue(D1OP2 op, std::string answer) {
  scripts_[static_cast<int>(op)].queued.push_back(std::move(answer));
}

void FakeGameLibrary::SetDefaultAnswer(std::string answer) { defaultAnswer_ = std::move(answer); }

void FakeGameLibrary::ScribbleAnswerBuffer() {
  if (answerBuffer_.empty()) return;
  std::fill(answerBuffer_.begin(), answerBuffer_.end(), 'X');
  // Keeps the scribbled buffer a terminated string: 6 bytes become five X's and the terminator.
  answerBuffer_.back() = '\0';
}

std::vector<FakeGameLibrary::Call> FakeGameLibrary::CallsOf(D1OP1 op) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.entry == Entry::Entrypoint1 && c.opcode == static_cast<int>(op)) out.push_back(c);
  return out;
}

std::vector<FakeGameLibrary::Call> FakeGameLibrary::CallsOf(D1OP2 op) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.entry == Entry::Entrypoint2 && c.opcode == static_cast<int>(op)) out.push_back(c);
  return out;
}

std::vector<int> FakeGameLibrary::IntArgsOf(D1OP1 op) const {
  std::vector<int> out;
  for (const auto& c : CallsOf(op)) out.push_back(c.intArg);
  return out;
}

std::vector<std::string> FakeGameLibrary::TextArgsOf(D1OP2 op) const {
  std::vector<std::string> out;
  for (const auto& c : CallsOf(op)) out.push_back(c.text.value_or("(null)"));
  return out;
}

// Records the call, picks the answer, runs onCall, then copies the answer into the shared buffer.
// With "a" queued and "b" as the opcode's answer, three calls return "a", "b", "b".
const char* FakeGameLibrary::Respond(const Call& call, const std::string& argKey) {
  calls_.push_back(call);
  std::string answer = defaultAnswer_;
  auto it = scripts_.find(call.opcode);
  if (it != scripts_.end()) {
    Script& script = it->second;
    if (!script.queued.empty()) {
      answer = std::move(script.queued.front());
      script.queued.pop_front();
    } else if (auto byArg = script.byArg.find(argKey); byArg != script.byArg.end()) {
      answer = byArg->second;
    } else if (script.answer) {
      answer = *script.answer;
    }
  }
  // The answer is already held in a local copy, so script changes made by the hook take effect
  // from the next call.
  if (onCall) onCall(calls_.back());
  // Reuse the one buffer in place while it is large enough, so an earlier answer's bytes really change.
  if (answerBuffer_.size() < answer.size() + 1) answerBuffer_.resize(answer.size() + 1);
  std::copy(answer.begin(), answer.end(), answerBuffer_.begin());
  answerBuffer_[answer.size()] = '\0';
  return answerBuffer_.data();
}

const char* FakeGameLibrary::Entrypoint1(int opcode, int argument) {
  Call call{Entry::Entrypoint1, opcode, argument, std::nullopt, nullptr, 0, 0};
  return g_live->Respond(call, std::to_string(argument));
}

const char* FakeGameLibrary::Entrypoint2(int opcode, const char* argument) {
  Call call{Entry::Entrypoint2, opcode, 0, argument ? std::optional<std::string>(argument) : std::nullopt, nullptr, 0, 0};
  // Null and "" look up the same scripted answer; only the recorded text tells them apart.
  return g_live->Respond(call, argument ? argument : "");
}

unsigned char* FakeGameLibrary::GetKpWorkBuf() {
  g_live->calls_.push_back({Entry::GetKpWorkBuf, 0, 0, std::nullopt, nullptr, 0, 0});
  // The pointer leads into the test's own vector, so resizing workBuffer may invalidate it.
  return g_live->workBuffer.empty() ? nullptr : g_live->workBuffer.data();
}

// The call is recorded before the hook or the failure, so a throwing render still appears in the
// record. Without a picture the pixels stay as the caller or the hook left them.
void FakeGameLibrary::RenderColor(unsigned int* raw, int span, int flags) {
  FakeGameLibrary& self = *g_live;
  self.calls_.push_back({Entry::RenderColor, 0, 0, std::nullopt, raw, span, flags});
  // The shell hands us its Color32 array; we write it as that type.
  auto* pixels = reinterpret_cast<platform::Color32*>(raw);
  if (self.onRenderColor) self.onRenderColor(pixels, span);
  if (self.failRenderColor) throw FakeRenderFailure();
  if (!self.picture) return;
  // Rows are contiguous: with span 4, pixel (1, 2) is written at index 2 * 4 + 1 = 9. A span of
  // zero or less writes nothing.
  for (int y = 0; y < span; ++y)
    for (int x = 0; x < span; ++x) pixels[static_cast<size_t>(y) * span + x] = self.picture(x, y);
}

}  // namespace qb::testing
