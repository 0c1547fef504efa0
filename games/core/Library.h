// Library.h -- the library's state machine behind the four C entry points: the current game and its
// resolution, data-block uploads, parameters, input gathered between steps, and the answer buffer.
// Only exports.cpp calls it; the opcode numbers are the shell's (see Opcodes below).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Canvas.h"
#include "core/Game.h"

namespace qb::games {

enum class Op1 {
  GETVERSION = 1, SETPLATFORM = 2, SETLANDSCAPE = 3, GETMAXGAMES = 4, SETGAMENO = 5, RESET = 6,
  GETAPPNAME = 7, GETRESOLUTIONS = 8, GETSOUNDLIST = 9, GETHELP = 10, SETRESOLUTION = 11, GETDATA = 12,
  REWINDDATA = 13, WRITE1DATA = 14, GAIN = 15, LOSE = 16, UNICODE = 17, CHEATKEY = 18, HARDKEYS = 19,
  TOUCHINFO = 20, ANALOG = 21, SET_GLOBAL_BEST_SCORE = 22, SET_GLOBAL_BEST_WAVE = 23, ONEFRAME = 24,
  MAXIMUM = 25,
};
enum class Op2 { GETVERSION = 1001, TESTING1 = 1002, CLEAR_PARAMS = 1003, SET_PARAM = 1004, SET_CONTROLS = 1005, MAXIMUM = 1006 };

constexpr const char* kLibraryVersion = "1.0.0";

// SET_PARAM "journal.fastforward=1" makes the steps that follow skip their drawing (a replayed journal needs
// only its last picture, and drawing is nearly all of a step's cost); "=0" draws the current state at once and
// draws every step again. The core keeps this flag itself: games never see it among their parameters.
constexpr std::string_view kFastForwardParam = "journal.fastforward";

class Library {
 public:
  static Library& Instance();

  const char* Call1(int opcode, int argument);          // valid until the next call
  const char* Call2(int opcode, const char* argument);  // argument may be null
  uint8_t* WorkBuffer() { return canvas_.Data(); }      // Width() * Height() bytes of the current frame
  void RenderColor(uint8_t* rgba, int span);

  // The metadata line and resolution list of a game, as GETAPPNAME and GETRESOLUTIONS answer them.
  static std::string MetadataLine(Game& game);
  static std::string ResolutionList(const GameInfo& info);

 private:
  Library();
  Game* Current();
  Size CurrentSize();
  std::string Dispatch1(Op1 op, int argument);
  void SelectGame(int position);
  void ResetCurrent();
  void FlushUpload();
  void EndDemo();
  void OneFrame();         // the step's commands into answer_
  void WriteDataAnswer();  // GETDATA's letters into answer_

  std::vector<std::unique_ptr<Game>> games_;  // by position; each made on first selection, then kept
  int current_ = -1;
  int resolution_ = 0;
  bool needsReset_ = true;
  Canvas canvas_{160, 160};
  Context ctx_;
  Input pending_;
  int previousHeld_ = 0;
  bool previousTouch_ = false;
  bool uploading_ = false, uploadBad_ = false;
  Bytes upload_;
  // The menu's demo starts a game with RESET(1) but without the play start's TESTING1. Its rounds
  // may enter the score table; the table as it was before the demo comes back when the demo ends,
  // so a first play (which uploads no block) saves only the player's own scores.
  bool playStarting_ = false;
  bool fastForward_ = false;  // set and cleared by SET_PARAM kFastForwardParam: steps skip their drawing
  std::optional<Bytes> beforeDemo_;
  std::string answer_;
  // A step's input and commands, kept between steps so their buffers are reused and a step allocates nothing.
  Input stepInput_;
  Results stepResults_;
  ByteWriter dataWriter_;  // GETDATA's block
};

}  // namespace qb::games
