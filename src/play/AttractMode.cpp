// AttractMode.cpp -- the demo's game change sequence, its step timing and its input rules by SKU.
#include "play/AttractMode.h"

#include <exception>
#include <string>

#include "bridge/BestRun.h"
#include "bridge/dispatcher1.h"
#include "persistence/SETTINGS.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "presentation/PresentationSurface2.h"

namespace qb {

namespace Random = platform::Random;

namespace {

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { AttractMode::state = {}; });

constexpr int kAllBits = 255;
constexpr int kBitCount = 8;  // HARDKEY bits 0 to 7

}  // namespace

AttractMode::State AttractMode::state;

AttractMode* AttractMode::Create() {
  return platform::SceneObject::Create("AttractMode.Create();")->AddComponent<AttractMode>();
}

bool AttractMode::IsRunning() { return state.running != nullptr; }

void AttractMode::Awake() { state.running = this; }

void AttractMode::OnDestroy() {
  if (state.running == this) state.running = nullptr;
}

void AttractMode::OnDisable() {
  if (ps) STATE::DispatchOP1AndProcessResults(D1OP1::LOSE, 0);
}

void AttractMode::Update() {
  CheckForGameChange();
  if (!ps) return;  // no game to show (an empty list)
  time += platform::Time::deltaTime();
  if (time < frameTime) return;
  time -= frameTime;  // one step a frame at most
  if (ShowsBestRun()) {
    StepBestRun();
  } else {
    STATE::DispatchOP1AndProcessResults(D1OP1::ONEFRAME, 0);
    ++moveFrame;
    ++fireFrame;
    ChooseInput();
    STATE::DispatchOP1AndProcessResults(D1OP1::HARDKEYS, HardKeys);
  }
  try {
    ps->PresentGameFrame();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("ATTRACT: the demo's picture could not be rendered: ") + e.what());
  }
}

/*
 * Moving the menu cursor switches the demo: the old game is told it lost (its answer is not wanted, as the
 * demo has moved on), the new one is selected, sized, reset from scratch (no data block: demo rounds never
 * touch the player's saves) and given the device's parameters, and the demo's input starts over.
 */
void AttractMode::CheckForGameChange() {
  const int index = dispatcher1::currentgameindex();
  if (index == gameindex) return;
  if (const Zelk2DGame* old = dispatcher1::GetGameByIndex(gameindex)) {
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, old->gameno());
    dispatcher1::entrypoint1(D1OP1::LOSE, 0);
  }
  gameindex = index;
  if (ps) platform::Destroy(ps->sceneObject());
  ps = nullptr;
  bestRunPlayer.reset();
  bestRun.reset();
  if (Zelk2DGame* game = dispatcher1::GetGameByIndex(gameindex)) {
    if (!SelectBestRun(*game)) SelectGame();
  }
}

// The surface for the game at the resolution the demo plays it in; the menu draws its texture itself.
void AttractMode::CreateSurface(platform::Vector2 resolution) {
  CurrentGameResolution = resolution;
  ps = PresentationSurface2::Create(static_cast<int>(resolution.x), static_cast<int>(resolution.y));
  // The TV backdrop copy would show through the menu's gaps.
  ps->SetRenderersEnabled(false);
  if (ps->mrls) ps->mrls->SetEnabled(false);
  if (ps->mrdim) ps->mrdim->SetEnabled(false);
  ps->SetTextureFilterMode(platform::FilterMode::Bilinear);
}

/*
 * The best run's journal holds the whole start of its round (game number, resolution, RESET, the table it
 * started from, the parameters), so its first step selects the game as the player had it; the demo then only
 * feeds it one step per demo step. The random demo's start is not sent at all.
 */
bool AttractMode::SelectBestRun(const Zelk2DGame& game) {
  if (SETTINGS::RandomDemoAlways()) return false;
  bestRun = BestRun::Load(game.appsku);
  if (!bestRun) return false;
  bestRunPlayer.emplace(*bestRun);
  bestRunLabel = "YOUR BEST: " + std::to_string(BestRun::Score(game.appsku));
  StepBestRun();
  const size_t r = static_cast<size_t>(bestRunPlayer->Resolution());
  CreateSurface(r < game.resolutions.size() ? game.resolutions[r] : dispatcher1::currentgameresolution());
  time = 0;
  frameTime = kStepSeconds;
  return true;
}

// When the run has played out it starts again from its first step.
void AttractMode::StepBestRun() {
  if (bestRunPlayer->Done()) bestRunPlayer->Rewind();
  if (const std::optional<std::string_view> answer = bestRunPlayer->Step()) STATE::process_oneframe_results(*answer);
}

void AttractMode::SelectGame() {
  Zelk2DGame* game = dispatcher1::GetGameByIndex(gameindex);
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, game->gameno());
  platform::Log::Info(dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, game->whichResolution()));
  CreateSurface(dispatcher1::currentgameresolution());
  STATE::DispatchOP1AndProcessResults(D1OP1::RESET, 1);
  STATE::DispatchOP1AndProcessResults(D1OP1::GAIN, 0);
  dispatcher1::ResetScreenTouchPosition();
  dispatcher1::SendConfigurationParameters();
  moveFrame = fireFrame = HardKeys = 0;
  time = 0;
  frameTime = kStepSeconds;
}

// Glim and brov get a player's rhythm of moving and shooting; other games get noise. Off a round, every
// title sees a full press and release every 16 steps (and zess a Return), so the demo starts a round.
void AttractMode::ChooseInput() {
  const std::string sku = dispatcher1::GetGameByIndex(gameindex)->appsku;
  if (STATE::playing) {
    if (sku == "glim") {
      Move(Random::Range(8, 15));
      Fire(Random::Range(40, 79));
    } else if (sku == "brov") {
      Move(Random::Range(12, 29));
      Fire(Random::Range(25, 34));
    } else {
      WiggleAllButtons();
      TapTheScreen();
    }
    return;
  }
  if (sku == "zess") STATE::DispatchOP1AndProcessResults(D1OP1::UNICODE, 13);
  switch (moveFrame % 16) {
    case 10:
    case 12: HardKeys = 0; break;
    case 11: HardKeys = kAllBits; break;
    default: break;
  }
}

void AttractMode::Move(int frameCap) {
  if (moveFrame <= frameCap) return;
  moveFrame = 0;
  HardKeys = HardKeys == 0 ? (Random::Range(0, 2) == 0 ? HARDKEY::LEFT : HARDKEY::RIGHT) : 0;
}

void AttractMode::Fire(int frameCap) {
  HardKeys &= ~HARDKEY::FIRE1;
  if (fireFrame <= frameCap) return;
  fireFrame = 0;
  HardKeys = HARDKEY::FIRE1;  // a held direction is dropped
}

void AttractMode::WiggleAllButtons() {
  if (moveFrame < Random::Range(10, 29)) return;
  moveFrame = 0;
  HardKeys = 1 << Random::Range(0, kBitCount);
  if (Random::Range(0, 2) == 0) HardKeys |= 1 << Random::Range(0, kBitCount);
}

void AttractMode::TapTheScreen() {
  if (Random::Range(0, 3) != 0) {
    dispatcher1::ResetScreenTouchPosition();
    return;
  }
  dispatcher1::SetScreenTouchPosition(
      {Random::Range(0.0f, CurrentGameResolution.x), Random::Range(0.0f, CurrentGameResolution.y)});
}

}  // namespace qb
