// FakeGameLibrary.h -- a scripted stand-in for libdozadud.so: records every call in order and answers
// from a script. Catalogue, play and bridge tests install it instead of loading the real library.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/dispatcher1.h"
#include "platform/Types.h"

namespace qb::testing {

// What rendercolor throws when the fake is told to fail; it travels through the dispatcher's call.
struct FakeRenderFailure : std::runtime_error {
  FakeRenderFailure() : std::runtime_error("fake rendercolor failure") {}
};

class FakeGameLibrary {
 public:
  enum class Entry { Entrypoint1, Entrypoint2, GetKpWorkBuf, RenderColor };

  struct Call {
    Entry entry;
    int opcode = 0;                   // D1OP1 or D1OP2 value; 0 for the buffer calls
    int intArg = 0;                   // entrypoint1's argument
    std::optional<std::string> text;  // entrypoint2's argument; nullopt when it was null
    const void* pixels = nullptr;     // rendercolor's buffer (only valid during the call)
    int span = 0, flags = 0;          // rendercolor's other arguments
  };

  // Installs itself through NativeLibrary::InstallForTests; only one fake can be live at a time.
  // Destruction unloads it, so later calls answer the neutral answer. ResetStaticStateForTests unloads
  // it too: reset first, then construct the fake (as a fixture member declared after the reset).
  FakeGameLibrary();
  ~FakeGameLibrary();
  FakeGameLibrary(const FakeGameLibrary&) = delete;
  FakeGameLibrary& operator=(const FakeGameLibrary&) = delete;

  // Script. An answer is chosen in this order: the opcode's queue (each entry used once), an answer for
  // the opcode and exact argument, the opcode's answer, then the default ("" unless changed).
  void Answer(D1OP1 op, std::string answer);
  void Answer(D1OP2 op, std::string answer);
  void AnswerFor(D1OP1 op, int arg, std::string answer);
  void AnswerFor(D1OP2 op, const std::string& arg, std::string answer);
  void Queue(D1OP1 op, std::string answer);
  void Queue(D1OP2 op, std::string answer);
  void SetDefaultAnswer(std::string answer);
  // Runs after every text call is recorded; may change the script (e.g. a game whose state moves on).
  std::function<void(const Call&)> onCall;

  // Pictures. getkpworkbuf returns the work buffer (null while it is empty). rendercolor fills the
  // span x span pixels from the picture (pixel (x, y) at index y * span + x) unless failing is set, in which
  // case it throws FakeRenderFailure before touching them. onRenderColor runs first, inside the call.
  std::vector<uint8_t> workBuffer;
  std::function<platform::Color32(int x, int y)> picture;
  std::function<void(platform::Color32* pixels, int span)> onRenderColor;
  bool failRenderColor = false;

  // The answers share one buffer that every later call overwrites, as a C library's static buffer would;
  // ScribbleAnswerBuffer overwrites it now, to prove callers copied what they got.
  void ScribbleAnswerBuffer();

  // Record.
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(D1OP1 op) const;
  std::vector<Call> CallsOf(D1OP2 op) const;
  std::vector<int> IntArgsOf(D1OP1 op) const;
  std::vector<std::string> TextArgsOf(D1OP2 op) const;  // null arguments appear as "(null)"
  int CountOf(D1OP1 op) const { return static_cast<int>(CallsOf(op).size()); }
  int CountOf(D1OP2 op) const { return static_cast<int>(CallsOf(op).size()); }
  void ClearCalls() { calls_.clear(); }

 private:
  struct Script {
    std::deque<std::string> queued;
    std::map<std::string, std::string> byArg;  // argument as text (entrypoint1's as decimal)
    std::optional<std::string> answer;
  };

  static const char* Entrypoint1(int opcode, int argument);
  static const char* Entrypoint2(int opcode, const char* argument);
  static unsigned char* GetKpWorkBuf();
  static void RenderColor(unsigned int* pixels, int span, int flags);

  const char* Respond(const Call& call, const std::string& argKey);

  std::map<int, Script> scripts_;
  std::string defaultAnswer_;
  std::vector<char> answerBuffer_;
  std::vector<Call> calls_;
};

}  // namespace qb::testing
