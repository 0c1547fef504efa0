// dispatcher1.h -- the one way the shell talks to the game library: opcodes, argument encodings, step
// counting, camera memory, suspendability, moving the game's pixels into textures, and the game catalogue.
// Used by the menus, the play screen, the attract demo, the input producers and the pause menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Zelk2DGame.h"
#include "platform/Types.h"

namespace qb::platform {
class Texture2D;
}

namespace qb {

// Opcodes of entrypoint1 (integer argument).
enum class D1OP1 : int {
  INVALID = 0,
  GETVERSION = 1,
  SETPLATFORM = 2,
  SETLANDSCAPE = 3,
  GETMAXGAMES = 4,
  SETGAMENO = 5,
  RESET = 6,
  GETAPPNAME = 7,
  GETRESOLUTIONS = 8,
  GETSOUNDLIST = 9,
  GETHELP = 10,
  SETRESOLUTION = 11,
  GETDATA = 12,
  REWINDDATA = 13,
  WRITE1DATA = 14,
  GAIN = 15,
  LOSE = 16,
  UNICODE = 17,
  CHEATKEY = 18,
  HARDKEYS = 19,
  TOUCHINFO = 20,
  ANALOG = 21,
  SET_GLOBAL_BEST_SCORE = 22,
  SET_GLOBAL_BEST_WAVE = 23,
  ONEFRAME = 24,
  MAXIMUM = 25,  // not an operation: GETVERSION's argument
};

// Opcodes of entrypoint2 (string argument).
enum class D1OP2 : int {
  INVALID = 1000,
  GETVERSION = 1001,
  TESTING1 = 1002,
  CLEAR_PARAMS = 1003,  // sent with a null argument
  SET_PARAM = 1004,
  SET_CONTROLS = 1005,
  MAXIMUM = 1006,  // not an operation: GETVERSION's argument, as decimal text
};

// The platform code sent with SETPLATFORM.
enum class D1PLATFORM : int { UNDEFINED = 0, WINDOWS = 1, MACOSX = 2, IOS = 3, ANDROID = 4 };

// Bits of the HARDKEYS argument; input producers OR them into one int per game step.
namespace HARDKEY {
inline constexpr int POWER = 1;
inline constexpr int UP = 2;
inline constexpr int DOWN = 4;
inline constexpr int LEFT = 8;
inline constexpr int RIGHT = 16;
inline constexpr int FIRE2 = 32;
inline constexpr int FIRE1 = 64;
inline constexpr int CRADLE = 128;
}  // namespace HARDKEY

// User intents: codes go to the game as UNICODE arguments, names come back in "userintent:" commands.
namespace D1USERINTENT {
inline constexpr int USERINTENT_ACCEPT = 900;
inline constexpr int USERINTENT_CANCEL = 901;
inline constexpr int USERINTENT_BACK = 902;
inline constexpr int USERINTENT_ACTION1 = 911;
inline constexpr int USERINTENT_ACTION2 = 912;
inline constexpr int USERINTENT_ACTION3 = 913;
inline constexpr int USERINTENT_ACTION4 = 914;
}  // namespace D1USERINTENT

struct UserIntentType {
  std::string_view name;
  int code;  // kNoUserIntentCode for the names that only select a glyph
};
inline constexpr int kNoUserIntentCode = -1;
std::span<const UserIntentType> UserIntentTypes();  // every known name, in a fixed order
int UserIntentCode(std::string_view name);          // kNoUserIntentCode when unknown or glyph-only
std::string_view UserIntentName(int code);          // "" when no intent has that code

// The device facts SendConfigurationParameters reports: the run's device class (configure), unless a test
// or tool set configurationOverride.
struct D1ConfigurationFlags {
  bool TV = false;
  bool PC = true;
  bool DebugModeEnabled = false;
};

struct dispatcher1 {
  // Analog channels; values are fractions 0..1 with 0.5 the centre.
  static constexpr int ANALOG_X1 = 0;
  static constexpr int ANALOG_Y1 = 1;
  static constexpr int ANALOG_X2 = 2;
  static constexpr int ANALOG_Y2 = 3;
  static constexpr int CAMERACONTROL_ARG_SNAP = 1;  // bit of the camera arg asking for an immediate jump
  static constexpr const char* D1OP2_PARAMETER_SEPARATOR = "=";
  static constexpr int kColourSpan = 512;

  // Game-step counting (ONEFRAME calls per wall-clock second).
  static int frameCounter;
  static int apparentFrameRate;
  static int lastSecond;
  // The wall clock's seconds field (0-59); tests replace it to step time by hand.
  static std::function<int()> wallClockSeconds;

  // The last camera command.
  static int LastCameraX, LastCameraY, LastCameraArg;

  // "Reading lib version..." until the catalogue has asked the library.
  static std::string libtest1_version;

  // The buffer lent to the native colour renderer: pixelSpan x pixelSpan entries, kept between frames.
  static std::vector<platform::Color32> pixels;
  static int pixelSpan;
  static bool pixelsPinned;  // true only while the native renderer holds the buffer

  // Hooks up to play, filled by the app's wiring (see app/Wiring.h); a static reset empties them.
  // resultsProcessor carries out the answer of a cheat step (SendCheatKeystrokeAndPumpOneFrame);
  // debugModeEnabled tells the configuration parameters whether developer mode is on (false while empty).
  static std::function<void(const std::string& results)> resultsProcessor;
  static bool (*debugModeEnabled)();

  // Device flags for the configuration parameters (see D1ConfigurationFlags): the override when set, else
  // configure's device class.
  static std::optional<D1ConfigurationFlags> configurationOverride;
  static D1ConfigurationFlags ConfigurationFlags();
  static void SetDeviceClassForNow(std::string_view deviceClass, bool debugMode);  // sets the override

  // ---- The catalogue (dispatcher1_catalogue.cpp) ----
  //
  // Built on the first read of AllEnabledGames (or by ReloadGameList): the library's version handshake,
  // then one record per game from its metadata line, resolution list and data block, every step logged
  // with fixed texts. The records are shared: a rebuild makes new ones, and a record taken from the old
  // lists stays valid only while something holds its shared_ptr.
  // A library may claim any number of games; only the first MaxCatalogueGames are read (one error line says
  // so), which is far more than a library holds and keeps a bad answer from stalling start-up.
  static constexpr int MaxCatalogueGames = 256;
  using GameList = std::vector<std::shared_ptr<Zelk2DGame>>;
  static const GameList& AllEnabledGames();  // sorted by name; builds the catalogue when needed
  static const GameList& AllGamesOnChip();   // library order; empty until built
  static void ReloadGameList();
  static Zelk2DGame* GetGameByIndex(int i);  // null when out of range
  static int MaxGames();                     // number of enabled games

  // The current game: an index into AllEnabledGames kept under "Dispatcher1CurrentGameIndex". With no
  // enabled game there is no current game: currentgame() is null, the name and SKU are "".
  static int currentgameindex();
  static void set_currentgameindex(int index);  // clamped; refused (logged) while there is no game
  static Zelk2DGame* currentgame();             // valid until the next rebuild
  static std::string currentgamename();
  static std::string currentgamesku();
  static int currentframerate();                     // the current game's fps(); 30 without a game
  static platform::Vector2 currentgameresolution();  // 160 x 160 when the game has no valid resolution

  // The text the critical-error screen shows after a failed version handshake; "" while all is well.
  static std::string criticalErrorMessage;

  // The parsers of the build, public for their tests.
  static void ParseMetadataLine(Zelk2DGame& game, const std::string& line);
  static int ParseResolutions(Zelk2DGame& game, const std::string& answer);  // returns the number added
  // Holds back the enabled games that wait for their reveal and lets at most one of them in.
  static void ApplyLateReveal(GameList& enabled);
  // Replaces the catalogue by these records, all enabled in the given order, without asking the library;
  // for tests of code that needs a current game.
  static void UseGamesForTests(GameList games);

  // The two text calls: the answer is copied at once and is never null; "" is the neutral answer.
  static std::string entrypoint1(D1OP1 opcode, int argument);
  // The same call, answered in the library's own buffer: valid until the next call into the library. For the
  // step's answer, which is copied into a kept buffer so a step allocates nothing.
  static std::string_view entrypoint1View(D1OP1 opcode, int argument);
  static std::string entrypoint2(D1OP2 opcode, const std::string& argument);
  static std::string entrypoint2(D1OP2 opcode, std::nullptr_t);  // a null argument (CLEAR_PARAMS)

  static void SendCheatKeystrokeAndPumpOneFrame(int keystroke);
  static void SetScreenTouchPosition(platform::Vector2 pos);  // game pixels
  static void ResetScreenTouchPosition();
  static void SendAnalogChannel(int channelNo, float analogValue);

  static std::string SetParameter(const std::string& key, const std::string& payload);
  static std::string SetParameter(const std::string& key, const char* payload);  // keeps literals off bool
  static std::string SetParameter(const std::string& key, int payload);
  static std::string SetParameter(const std::string& key, bool payload);
  static void SendConfigurationParameters();

  static void SetCamera(int x, int y, int arg);
  static void ResetCamera();

  static bool IsSuspendable();
  static std::string GetSuspendString();
  static platform::Color GetSuspendColor();

  static D1PLATFORM PlatformCode();          // from the platform kind
  static bool PlatformCarriesNativeLibrary();  // false where the placeholder frame is shown

  // Lends the colour buffer to the native renderer (span x span, flags 0) and returns it. A new zeroed
  // buffer is made when clean is set, none exists or span changed. The buffer is released even when
  // the renderer throws; the exception then propagates and nothing is copied.
  static const std::vector<platform::Color32>& CallNativeRenderColor(int span, bool clean);
  // The same, then copies the buffer into texture (row by row, clipped to its size) and Apply()s it.
  static void PinTextureAndCallNativeRenderColor(platform::Texture2D& texture, int span, bool clean);

  // The 8-bit frame: W x H bytes of the current resolution, copied from the library (or the placeholder
  // frame where the platform carries no library), valid until the next call. Whether it is pixels or a
  // text screen (IsTextModeFrame) is the presentation surface's to decide. A library answering null, or a
  // resolution wider or taller than kColourSpan, logs once and gives an empty frame.
  struct Frame8 {
    std::span<const uint8_t> bytes;
    int width = 0, height = 0;
  };
  static Frame8 getkpworkbuf();
  static bool IsTextModeFrame(std::span<const uint8_t> frame);  // begins with "TextModeSurfaceAhead:"
  // Noise of indices 0 and 8 crossed by two diagonals of one random index (0-254).
  static std::vector<uint8_t> MakePlaceholderFrame(int width, int height, uint32_t seed);

  static void ResetStaticState();
};

}  // namespace qb
