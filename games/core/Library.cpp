// Library.cpp -- answers the shell's opcodes for the registered games; see Library.h.
// Nothing the shell sends can crash it: unknown opcodes answer "", out-of-range arguments are
// clamped or ignored, and every game call has a current game and a canvas of the chosen size.
#include "core/Library.h"

#include <algorithm>
#include <cstring>

namespace qb::games {
namespace {

// Bytes one upload may hold. A further WRITE1DATA marks the whole upload bad rather than cutting
// it short.
constexpr size_t kMaxUpload = 65536;
// Codes typed, and cheats likewise, that one step can receive; later ones are dropped until a step
// empties the queue.
constexpr size_t kMaxQueued = 64;
constexpr size_t kMaxParams = 256;

// Text for a metadata field: ";" would end the item and "," would split a list.
std::string Field(std::string_view text, bool inList) {
  std::string out;
  // In a list "A,B;C" becomes "A B C"; outside one the comma stays, giving "A,B C".
  for (char c : text) out += (c == ';' || (inList && c == ',')) ? ' ' : c;
  return out;
}

}  // namespace

// Built on the first call. The constructor sizes games_ from the registrations present at that
// moment, so they must all have run by then.
Library& Library::Instance() {
  static Library library;
  return library;
}

Library::Library() { games_.resize(RegisteredGames().size()); }

// Null until a valid position is selected, since current_ starts at -1. The game is made on first
// use and kept, so its state survives switching to another game and back; games_ and
// RegisteredGames() share the same index.
Game* Library::Current() {
  if (current_ < 0 || current_ >= static_cast<int>(games_.size())) return nullptr;
  auto& slot = games_[static_cast<size_t>(current_)];
  if (!slot) slot = RegisteredGames()[static_cast<size_t>(current_)].make();
  return slot.get();
}

// Also repairs resolution_: an index outside the game's list falls back to 0, so callers may store
// the shell's number unchecked and ask here for the size in effect. Without a game the answer is
// the default 160 x 160.
Size Library::CurrentSize() {
  Game* game = Current();
  if (!game) return {};
  const auto& list = game->Info().resolutions;
  if (list.empty()) return {};
  if (resolution_ < 0 || resolution_ >= static_cast<int>(list.size())) resolution_ = 0;
  Size s = list[static_cast<size_t>(resolution_)];
  s.width = std::clamp(s.width, 1, 512);
  s.height = std::clamp(s.height, 1, 512);
  return s;
}

// For Glim the line begins
// "app:Glim;sku:glim;contreq:LR1;prefscheme:lr1;preflandscapezoom:2;cheatkeys:L+Extra life,W-Skip
// to next wave". Optional items are left out whole when empty, so no bare prefix is sent.
std::string Library::MetadataLine(Game& game) {
  const GameInfo& info = game.Info();
  std::string line = "app:" + Field(info.name, false) + ";sku:" + Field(info.sku, false) +
                     ";contreq:" + Field(info.controls, false) + ";prefscheme:" + Field(info.schemePortrait, true);
  if (!info.schemeLandscape.empty() && info.schemeLandscape != info.schemePortrait)
    line += "," + Field(info.schemeLandscape, true);
  if (info.landscapeZoom >= 0) line += ";preflandscapezoom:" + std::to_string(info.landscapeZoom);
  if (!info.cheats.empty()) {
    line += ";cheatkeys:";
    for (size_t i = 0; i < info.cheats.size(); ++i) {
      const Cheat& c = info.cheats[i];
      if (i) line += ",";
      line += c.key;
      line += c.resumes ? '+' : '-';
      line += Field(c.description, true);
    }
  }
  // Measured by writing a real block, so the announced size follows whatever the game serializes.
  line += ";datablocksize:" + std::to_string(game.SaveData().size());
  if (!info.keywords.empty()) {
    line += ";keywords:";
    for (size_t i = 0; i < info.keywords.size(); ++i) line += (i ? "," : "") + Field(info.keywords[i], true);
  }
  if (info.lateReveal > 0) line += ";latereveal:" + std::to_string(info.lateReveal);
  return line;
}

// Glim gives "res:160x200;res:240x200"; an item's place in this list is the number SETRESOLUTION
// takes.
std::string Library::ResolutionList(const GameInfo& info) {
  std::string list;
  for (const Size& s : info.resolutions)
    list += (list.empty() ? "" : ";") + std::string("res:") + std::to_string(s.width) + "x" + std::to_string(s.height);
  return list;
}

// Restores into whichever game is current, so it has to run before current_ changes. Dropping the
// copy afterwards makes repeated calls harmless.
void Library::EndDemo() {
  if (!beforeDemo_) return;
  if (Game* game = Current()) game->LoadData(*beforeDemo_);
  beforeDemo_.reset();
}

// The demo's table goes back first, while Current() still means the old game. The canvas takes its
// new size at once, but the reset waits for the first step or colour render, or for an explicit
// RESET.
void Library::SelectGame(int position) {
  EndDemo();
  current_ = position;
  resolution_ = 0;
  Size s = CurrentSize();
  canvas_.Resize(s.width, s.height);
  needsReset_ = true;
}

void Library::ResetCurrent() {
  Game* game = Current();
  if (!game) return;
  Size s = CurrentSize();
  if (canvas_.Width() != s.width || canvas_.Height() != s.height) canvas_.Resize(s.width, s.height);
  // The seed depends on the game's number alone, so each reset of a game replays the same random
  // sequence; number 0 gets 0xC0FFEE itself.
  ctx_.rng.Seed(0xC0FFEEull + 7919ull * static_cast<uint64_t>(RegisteredGames()[static_cast<size_t>(current_)].number));
  ctx_.frame = 0;
  // Queued codes, held keys and analog positions from before the reset are dropped; a key still
  // down counts as new once the shell sends HARDKEYS again.
  pending_ = Input{};
  previousHeld_ = 0;
  previousTouch_ = false;
  game->Reset(ctx_, canvas_);
  // Puts the title picture in the canvas before any step has run.
  game->Draw(canvas_, ctx_);
  needsReset_ = false;
}

// An upload has no closing opcode: the first call that is not WRITE1DATA ends it and hands the
// bytes over. Clearing uploading_ first makes later calls return at once.
void Library::FlushUpload() {
  if (!uploading_) return;
  uploading_ = false;
  Game* game = Current();
  if (!game) return;
  // A block that could not be read whole is refused like a damaged one: the game starts fresh.
  game->LoadData(uploadBad_ ? std::span<const uint8_t>() : std::span<const uint8_t>(upload_));
  upload_.clear();
}

// The shell asks for the block every second of play to see whether it changed: written into kept buffers.
void Library::WriteDataAnswer() {
  answer_.clear();
  Game* game = Current();
  if (!game) return;
  dataWriter_.Clear();
  game->WriteData(dataWriter_);
  EncodeLettersInto(dataWriter_.Data(), answer_);
}

void Library::OneFrame() {
  Game* game = Current();
  if (!game) {
    answer_ = "playing:0";
    return;
  }
  // Carries out the reset that SelectGame or SETRESOLUTION postponed. It clears pending_, so it
  // must come before the input is copied.
  if (needsReset_) ResetCurrent();
  Input& in = stepInput_;
  in = pending_;  // copied, not moved: both keep their buffers
  // Held keys, the touch and analog positions last until the shell changes them; the rest is this step's.
  pending_.typed.clear();
  pending_.cheats.clear();
  pending_.analogFresh = 0;
  // With left (8) held before and left plus FIRE1 (72) now, pressed is 64: just the new key.
  in.pressed = in.held & ~previousHeld_;
  in.touchBegan = in.touching && !previousTouch_;
  previousHeld_ = in.held;
  previousTouch_ = in.touching;
  Results& out = stepResults_;
  out.Clear();
  game->Step(in, ctx_, out);
  ++ctx_.frame;
  // Fast-forward skips the picture alone; the step and the frame count run as usual.
  if (!fastForward_) game->Draw(canvas_, ctx_);
  // Taking the flag clears it, so one palette change is sent once, after the game's own commands.
  if (game->TakePaletteDirty()) out.Add("setpalette:", PaletteCommandText(game->Palette()));
  answer_.assign(out.Text());
}

// Call1 has already finished a pending upload, so game data read here is up to date.
std::string Library::Dispatch1(Op1 op, int arg) {
  Game* game = Current();
  Results out;
  switch (op) {
    case Op1::GETVERSION:
      if (arg == static_cast<int>(Op1::MAXIMUM)) return std::string("ver:") + kLibraryVersion;
      return "err:opcode table mismatch: D1OP1.GETVERSION expected MAXIMUM 25, got " + std::to_string(arg);
    case Op1::SETPLATFORM: ctx_.platform = arg; return "";
    case Op1::SETLANDSCAPE: ctx_.landscape = arg != 0; return "";
    case Op1::GETMAXGAMES: return "max:" + std::to_string(games_.size());
    case Op1::SETGAMENO:
      if (arg >= 0 && arg < static_cast<int>(games_.size())) SelectGame(arg);
      return "";
    case Op1::RESET:
      // RESET(1) after TESTING1 is a real play and keeps its scores; without it the table is
      // copied first, to be put back later. EndDemo comes before the copy, so a second demo in a
      // row saves the restored table, not the first demo's scores.
      if (arg == 1) {
        EndDemo();
        if (!playStarting_ && game) beforeDemo_ = game->SaveData();
        playStarting_ = false;
      }
      ResetCurrent();
      return "";
    case Op1::GETAPPNAME: return game ? MetadataLine(*game) : "";
    case Op1::GETRESOLUTIONS: return game ? ResolutionList(game->Info()) : "";
    case Op1::SETRESOLUTION: {
      if (!game) return "";
      // Stored unchecked: CurrentSize turns a bad index into 0, and the answer tells the shell the
      // size really used.
      resolution_ = arg;
      Size s = CurrentSize();
      canvas_.Resize(s.width, s.height);
      needsReset_ = true;
      return "res:" + std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    case Op1::GETDATA: return "";  // Call1 writes the block itself, into kept buffers
    case Op1::REWINDDATA:
      uploading_ = game != nullptr, uploadBad_ = false;
      upload_.clear();
      return "";
    case Op1::GAIN: if (game) game->Gain(ctx_, out); return out.Text();
    case Op1::LOSE:
      // Lose comes before EndDemo, so a change it makes to the table during a demo is undone too.
      if (game) game->Lose(ctx_, out);
      EndDemo();
      return out.Text();
    case Op1::UNICODE: if (pending_.typed.size() < kMaxQueued) pending_.typed.push_back(arg); return "";
    case Op1::CHEATKEY: if (pending_.cheats.size() < kMaxQueued) pending_.cheats.push_back(arg); return "";
    case Op1::HARDKEYS: pending_.held = arg & 0xFF; return "";
    case Op1::TOUCHINFO:
      // A touch packs as y * 1000 + x: 75120 is x 120, y 75. A negative number means no touch.
      // Positions past the edge are pulled onto the last pixel.
      pending_.touching = arg >= 0;
      pending_.touchX = arg >= 0 ? std::min(arg % 1000, canvas_.Width() - 1) : -1;
      pending_.touchY = arg >= 0 ? std::min(arg / 1000, canvas_.Height() - 1) : -1;
      return "";
    case Op1::ANALOG: {
      // The top byte is the channel, the low 24 bits hundredths: 0x02000032 sets channel 2 to 0.5.
      // Shifting as unsigned keeps a negative argument from giving a negative index; channels
      // above 3 are ignored.
      unsigned channel = static_cast<unsigned>(arg) >> 24;
      if (channel < 4) {
        pending_.analog[channel] = std::clamp(static_cast<float>(arg & 0xFFFFFF) / 100.0f, 0.0f, 1.0f);
        pending_.analogSeen |= 1u << channel;
        pending_.analogFresh |= 1u << channel;
      }
      return "";
    }
    case Op1::ONEFRAME: return "";  // Call1 steps the game itself, into the answer's kept buffer
    default: return "";
  }
}

const char* Library::Call1(int opcode, int argument) {
  if (opcode != static_cast<int>(Op1::WRITE1DATA)) FlushUpload();
  if (opcode == static_cast<int>(Op1::WRITE1DATA)) {
    if (uploading_) {
      // Once set, the flag lasts until the next REWINDDATA, so one wrong byte refuses the block
      // however many good ones follow.
      if (argument < 0 || argument > 255 || upload_.size() >= kMaxUpload) uploadBad_ = true;
      else upload_.push_back(static_cast<uint8_t>(argument));
    }
    answer_.clear();
  } else if (opcode == static_cast<int>(Op1::ONEFRAME)) {
    OneFrame();
  } else if (opcode == static_cast<int>(Op1::GETDATA)) {
    WriteDataAnswer();
  } else {
    answer_ = Dispatch1(static_cast<Op1>(opcode), argument);
  }
  return answer_.c_str();
}

const char* Library::Call2(int opcode, const char* argument) {
  FlushUpload();
  // Copies at most 4096 bytes, so a longer argument is cut there; null becomes an empty string.
  std::string arg = argument ? std::string(argument, strnlen(argument, 4096)) : std::string();
  Game* game = Current();
  Results out;
  switch (static_cast<Op2>(opcode)) {
    case Op2::GETVERSION:
      answer_ = arg == "1006" ? std::string("ver:") + kLibraryVersion
                              : "err:opcode table mismatch: D1OP2.GETVERSION expected MAXIMUM 1006, got '" +
                                    Field(arg.substr(0, 32), false) + "'";
      break;
    case Op2::TESTING1:
      EndDemo();
      // The next RESET(1) uses this flag up.
      playStarting_ = true;
      answer_ = "testing1:ok";
      break;
    case Op2::CLEAR_PARAMS: ctx_.params.clear(); answer_.clear(); break;
    case Op2::SET_PARAM: {
      // Splits at the first "=", so "a=b=c" sets key "a" to "b=c". An empty key is refused, an
      // empty value is not.
      size_t eq = arg.find('=');
      if (eq == std::string::npos || eq == 0) {
        answer_ = "err:SET_PARAM expects key=value";
      } else if (std::string_view(arg).substr(0, eq) == kFastForwardParam) {
        fastForward_ = arg.substr(eq + 1) == "1";
        if (!fastForward_ && game) game->Draw(canvas_, ctx_);
        answer_ = "param:" + arg.substr(0, eq);
      } else if (ctx_.params.size() >= kMaxParams && !ctx_.params.count(arg.substr(0, eq))) {
        answer_ = "err:too many parameters";
      } else {
        ctx_.params[arg.substr(0, eq)] = arg.substr(eq + 1);
        answer_ = "param:" + Field(arg.substr(0, eq), false);
      }
      break;
    }
    case Op2::SET_CONTROLS:
      if (game) game->KeyLabels(out);
      answer_ = out.Text();
      break;
    default: answer_.clear(); break;
  }
  return answer_.c_str();
}

void Library::RenderColor(uint8_t* rgba, int span) {
  FlushUpload();
  Game* game = Current();
  if (!rgba || span <= 0 || span > 4096 || !game) return;
  // A game just selected or resized is reset here too, so the colour picture never shows the blank
  // canvas from before its title.
  if (needsReset_) ResetCurrent();
  game->RenderColor(canvas_, rgba, span);
}

}  // namespace qb::games
