// STATE.cpp -- the frame-results command table and the small play helpers.
#include "play/STATE.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "audio/AUDIO.h"
#include "audio/SYNTH.h"
#include "bridge/KeptRound.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/RunJournal.h"
#include "wire/ProtocolText.h"
#include "input/CTRLR.h"
#include "input/configure.h"
#include "online/AppEventHelper.h"
#include "online/AppEventLogger.h"
#include "online/HighScoreSocial.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/StaticState.h"
#include "play/AttractMode.h"
#include "play/MetaActions.h"
#include "play/test1.h"
#include "touch/UIButtonFactory.h"
#include "ui/DrawTextures.h"
#include "ui/SlidingMessage.h"
#include "wire/Text.h"

namespace qb {

namespace Log = platform::Log;
using platform::Vector2;

namespace {

using protocol::CountCharacters;
using protocol::ParseInt;
using protocol::SplitViews;

// One six-digit RRGGBB group for each of 256 entries makes 1536 characters, so an answer of 1536
// to 1541 characters is accepted.
constexpr size_t kPaletteDigits = 256 * 6;
constexpr size_t kPaletteSlack = 5;  // trailing characters a palette answer may carry

// The hard key each "keylabel:" number names.
constexpr int kKeyLabelKeys[] = {HARDKEY::LEFT, HARDKEY::RIGHT, HARDKEY::UP, HARDKEY::DOWN, HARDKEY::FIRE2, HARDKEY::FIRE1};

// The controller glyph each "userintent:" name asks for; the combined directions are drawn larger.
struct IntentGlyph {
  std::string_view intent;
  const char* texture;
  float scale;
};
constexpr IntentGlyph kIntentGlyphs[] = {
    {"accept", "controller/controller_button_a", 1},
    {"action1", "controller/controller_button_a", 1},
    {"cancel", "controller/controller_button_b", 1},
    {"back", "controller/controller_button_b", 1},
    {"action2", "controller/controller_button_b", 1},
    {"action3", "controller/controller_button_x", 1},
    {"action4", "controller/controller_button_y", 1},
    {"up", "controller/controller_arrow_up", 1},
    {"down", "controller/controller_arrow_down", 1},
    {"updown", "controller/controller_combo_updown", CTRLR::LARGER},
    {"leftright", "controller/controller_combo_leftright", CTRLR::LARGER},
    {"dpad", "controller/controller_combo_dpad", CTRLR::LARGER},
};

// ---- The commands, one function each; arg is the text after the prefix, command the whole item. ----

void Sound(std::string_view, std::string_view arg) {
  if (arg == "_")
    AUDIO::MuteAll();
  else
    AUDIO::Play(std::string(arg), 1.0f, 1.0f);
}

void Synth(std::string_view, std::string_view arg) { SYNTH::Command(std::string(arg)); }

void KeyLabel(std::string_view, std::string_view arg) {
  std::string_view parts[2];
  if (SplitViews(arg, ',', parts) != 2) return;
  const std::optional<int> n = ParseInt(parts[0]);
  if (!n || *n < 0 || *n > 5) {
    Log::Error("Failed parsing keylabel: into a hardkeybit.");
    return;
  }
  UIButtonFactory::ApplyButtonLabel(kKeyLabelKeys[*n], std::string(parts[1]));
}

void Motion8(std::string_view, std::string_view arg) {
  const size_t length = CountCharacters(arg);
  if (length == 0 || length == 8)
    UIButtonFactory::SetMotion8characters(arg);
  else
    Log::Warning("motion8: did not receive 8 characters as argument.");
}

void Playing(std::string_view, std::string_view arg) { STATE::playing = ParseInt(arg).value_or(0) != 0; }

// A web page opens at most once per press of the player's: a game that answers "url:" every step, or
// without being asked, cannot start the browser in a loop.
void Url(std::string_view, std::string_view arg) {
  const uint64_t presses = platform::Input::pressCount();
  if (presses == STATE::state.urlOpenedAtPress) {
    Log::Warning("url: not opened, as the player pressed nothing since the last page (from '" +
                 dispatcher1::currentgamesku() + "')");
    return;
  }
  STATE::state.urlOpenedAtPress = presses;
  platform::Device::OpenURL(std::string(arg));
}

// Starts and game overs are counted here (a late-revealed game's first start is also reported); a finished
// game goes on to the scoreboards and any other event to the event server.
void AppEvent(std::string_view, std::string_view event) {
  Zelk2DGame* game = dispatcher1::currentgame();
  if (event.starts_with("startgame")) {
    if (!game) return;
    if (game->late_reveal > 0 && game->GetNumGameStarts() == 0) AppEventHelper::StartGame_LateReveal(game->appsku);
    game->IncrementGameStart();
  } else if (event.starts_with("finishgame")) {
    // The score is queued first, then the finished game's count, play time and table entry go to disk now, not
    // when play ends: a crash loses none of them. The block goes last, so a block on disk with the new entry
    // means the queued score and the counts are there too. The kept round goes first: kept past these writes, it
    // would replay to just before this game over, count it a second time and save a table without its entry.
    KeptRound::Clear();
    HighScoreSocial::ReportNativeFinishgameEvent(std::string(event));
    if (game) {
      game->IncrementGameOver();
      if (STATE::currentTest1) STATE::currentTest1->FlushPlayTime();
      game->SaveDataBlockNow();
      RunJournal::KeepIfBest(event);
    }
  } else {
    AppEventLogger::SendAppEvent(std::string(event), AppEventHelper::GetGameID());
  }
}

void Fps(std::string_view, std::string_view arg) {
  Zelk2DGame* game = dispatcher1::currentgame();
  if (auto rate = ParseInt(arg); rate && game) game->set_fps(*rate);
}

// "err:" and "log:" are logged even in the attract demo; only showing them waits for real play.
void Error(std::string_view command, std::string_view arg) {
  Log::Error(std::string(command) + " (from '" + dispatcher1::currentgamesku() + "')");
  if (!STATE::AttractModeRunning() && ProductConfiguration::DisplayErrorMessages) SlidingMessage::CreateBad(std::string(arg));
}

void Info(std::string_view command, std::string_view arg) {
  Log::Info(std::string(command));
  if (!STATE::AttractModeRunning() && ProductConfiguration::DisplayErrorMessages) SlidingMessage::CreateInfo(std::string(arg));
}

void Message(std::string_view, std::string_view arg) {
  SlidingMessage* message = SlidingMessage::Create(std::string(arg));
  if (STATE::SlidingMessageYPos) message->SetYPosition(*STATE::SlidingMessageYPos);
  STATE::SlidingMessageYPos.reset();
}

void MessageY(std::string_view, std::string_view arg) {
  const std::optional<int> row = ParseInt(arg);
  const int h = static_cast<int>(dispatcher1::currentgameresolution().y);
  const float d = STATE::PresentationScreenTop - STATE::PresentationScreenBottom;
  if (!row || h <= 0 || d <= 0) return;
  // In double, as in GameCoordinatesToGui: H - r overflows int for a row near its lower end.
  const double above = static_cast<double>(d) * (static_cast<double>(h) - *row) / h;
  STATE::SlidingMessageYPos = static_cast<float>(platform::Screen::height() - (STATE::PresentationScreenBottom + above));
}

void Camera(std::string_view command, std::string_view arg) {
  if (Zelk2DGame* game = dispatcher1::currentgame()) game->UsesCameraFollowCommands = true;
  std::string_view parts[3];
  const size_t count = SplitViews(arg, ',', parts);
  std::optional<int> x = ParseInt(parts[0]);
  std::optional<int> y = count >= 2 ? ParseInt(parts[1]) : std::nullopt;
  if (!x || !y) {
    Log::Warning("Bad 'camera:' command: '" + std::string(command) + "'. Need X, Y, Arg");
    return;
  }
  const int cameraArg = count >= 3 ? ParseInt(parts[2]).value_or(0) : 0;
  dispatcher1::SetCamera(*x, *y, cameraArg);
}

void Wait(std::string_view, std::string_view arg) {
  if (auto msec = ParseInt(arg)) test1::SetWaitStateTime(*msec);
}

void SetPalette(std::string_view, std::string_view arg) {
  if (arg.size() < kPaletteDigits || arg.size() > kPaletteDigits + kPaletteSlack) {
    Log::Error("setpalette: call returned " + std::to_string(arg.size() / 6) + " colors (256 expected");
    return;
  }
  Zelk2DGame* game = dispatcher1::currentgame();
  if (!game) return;
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = STATE::ParseHexTripletToColor(arg.substr(6 * i, 6));
  game->set_current_palette(palette);
}

void MetaAction(std::string_view, std::string_view arg) { MetaActions::PerformAction(std::string(arg)); }

void DrawTexture(std::string_view, std::string_view arg) {
  std::string_view parts[3];
  if (SplitViews(arg, ',', parts) != 3) {
    Log::Error("drawtexture: invalid argument string:\n'" + std::string(arg) + "': expecting x,y,textname");
    return;
  }
  const std::optional<int> x = ParseInt(parts[0]);
  const std::optional<int> y = ParseInt(parts[1]);
  if (x && y) DrawTextures::Instance()->DrawTexture(STATE::GameCoordinatesToGui(*x, *y), std::string(parts[2]), 1);
}

void UserIntent(std::string_view, std::string_view arg) {
  std::string_view parts[3];
  if (SplitViews(arg, ',', parts) != 3) return;
  const std::optional<int> x = ParseInt(parts[0]);
  const std::optional<int> y = ParseInt(parts[1]);
  if (x && y) STATE::ProcessAvailableUserintent(*x, *y, parts[2]);
}

struct Command {
  std::string_view prefix;
  bool skippedInAttract;
  bool lasting;  // sets shell state that outlives its step: carried out again when a kept round is replayed
  bool skippedInWatch;  // a watched run counts, posts, saves and opens nothing
  void (*run)(std::string_view command, std::string_view arg);
};

// Tested in this order; the first prefix that matches takes the command.
constexpr Command kCommands[] = {
    {"snd:", true, false, false, Sound},             {"synth:", true, false, false, Synth},
    {"keylabel:", false, true, false, KeyLabel},     {"motion8:", false, true, false, Motion8},
    {"playing:", false, true, false, Playing},       {"url:", false, false, true, Url},
    {"appevent:", true, false, true, AppEvent},      {"fps:", false, true, false, Fps},
    {"err:", false, false, false, Error},            {"log:", false, false, false, Info},
    {"msg:", true, false, false, Message},           {"msgy:", true, false, false, MessageY},
    {"camera:", true, true, false, Camera},          {"wait:", true, false, false, Wait},
    {"setpalette:", false, true, false, SetPalette}, {"metaaction:", true, false, false, MetaAction},
    {"drawtexture:", true, false, false, DrawTexture}, {"userintent:", true, false, false, UserIntent},
};

// The items of one answer between ";", as views, each to the first command whose prefix it starts with: a step's
// answer is carried out without copies.
template <typename Run>
void ForEachCommand(std::string_view results, Run run) {
  for (size_t start = 0;;) {
    const size_t end = results.find(';', start);
    const std::string_view item = results.substr(start, end == std::string_view::npos ? end : end - start);
    for (const Command& command : kCommands) {
      if (!item.starts_with(command.prefix)) continue;
      run(command, item);
      break;
    }
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { STATE::state = {}; });

}  // namespace

STATE::State STATE::state;

void STATE::process_oneframe_results(std::string_view results) {
  const bool attract = AttractModeRunning();
  const bool watching = WatchingRun();
  ForEachCommand(results, [attract, watching](const Command& command, std::string_view item) {
    if (!(attract && command.skippedInAttract) && !(watching && command.skippedInWatch))
      command.run(item, item.substr(command.prefix.size()));
  });
}

void STATE::process_lasting_results(std::string_view results) {
  ForEachCommand(results, [](const Command& command, std::string_view item) {
    if (command.lasting) command.run(item, item.substr(command.prefix.size()));
  });
}

bool STATE::AttractModeRunning() { return AttractMode::IsRunning(); }

bool STATE::WatchingRun() { return currentTest1 && currentTest1->Watching(); }

/*
 * The library's answer lives in its own buffer only until the next call into it, and a command may call it
 * again (or dispatch again) while the answer is carried out. So the answer is copied first, into a buffer kept
 * for each nesting level: once the buffers have grown to a step's answer, a step allocates nothing.
 */
void STATE::DispatchOP1AndProcessResults(D1OP1 op, int arg) {
  auto& answers = state.answers;
  size_t& depth = state.answerDepth;
  const std::string_view answer = dispatcher1::entrypoint1View(op, arg);
  if (depth == answers.size()) {  // deeper nesting than this copies into a string of its own
    process_oneframe_results(std::string(answer));
    return;
  }
  std::string& copy = answers[depth];
  copy.assign(answer);
  struct Level {
    size_t& depth;
    ~Level() { --depth; }
  } level{++depth};
  process_oneframe_results(copy);
}

void STATE::DispatchOP2AndProcessResults(D1OP2 op, const std::string& arg) {
  process_oneframe_results(dispatcher1::entrypoint2(op, arg));
}

// One scale, taken from the picture's height, serves both axes, and the picture is centred across
// the screen. For a 160 × 160 game on a 1000 × 1000 screen with limits 900 and 100 the scale is 5,
// so pixel (0, 0) lands at (100, 100) and (80, 80) at (500, 500).
Vector2 STATE::GameCoordinatesToGui(int x, int y) {
  const Vector2 resolution = dispatcher1::currentgameresolution();
  const int h = static_cast<int>(resolution.y);
  const float d = PresentationScreenTop - PresentationScreenBottom;
  if (h <= 0 || d <= 0) return {0, 0};
  // In double: the game's x and y may be anywhere in int, where x - W/2 or H - y would overflow.
  const double halfWidth = std::trunc(resolution.x * 0.5f);
  const double scale = static_cast<double>(d) / h;
  return {static_cast<float>(scale * (x - halfWidth) + platform::Screen::width() / 2),
          static_cast<float>(platform::Screen::height() - (scale * (static_cast<double>(h) - y) + PresentationScreenBottom))};
}

void STATE::ProcessAvailableUserintent(int x, int y, std::string_view userintent) {
  const configure* device = configure::Instance();
  if (!device || !device->CTRLR()) return;
  for (const IntentGlyph& glyph : kIntentGlyphs)
    if (glyph.intent == userintent) {
      DrawTextures::Instance()->DrawTexture(GameCoordinatesToGui(x, y), glyph.texture, glyph.scale);
      return;
    }
}

platform::Color32 STATE::ParseHexTripletToColor(std::string_view s) {
  auto pair = [&](size_t at) -> uint8_t {
    if (s.size() < at + 2) return 0;
    const int high = wire::HexDigit(s[at]), low = wire::HexDigit(s[at + 1]);
    return high < 0 || low < 0 ? 0 : static_cast<uint8_t>(16 * high + low);
  };
  return {pair(0), pair(2), pair(4), 255};
}

// Both are in pixels from the screen bottom. While top is not above bottom, GameCoordinatesToGui
// answers (0, 0) and "msgy:" is ignored.
void STATE::SetPresentationVerticalLimits(float top, float bottom) {
  PresentationScreenTop = top;
  PresentationScreenBottom = bottom;
}

void STATE::TriggerGlobalPause() {
  if (currentTest1) currentTest1->PauseTheGame(false);
}

void STATE::GotoScene(const std::optional<std::string>& name) {
  SlidingMessage::Reset();
  platform::SceneManager::LoadScene(name ? *name : platform::SceneManager::ActiveSceneName());
}

}  // namespace qb
