// configure.h -- the device class of this run (TV: controller only; PC: keyboard and mouse; else touch),
// decided once when the singleton is made. Read by the menus, the play scene, the touch layouts and dispatcher1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "input/OndoSingleton.h"
#include "platform/input/Input.h"

namespace qb {

class configure : public SingletonComponent {
 public:
  bool TV = false;
  bool PC = false;

  bool Monitor() const { return TV || PC; }
  // The controller is read on a TV, and on a PC while one is plugged in (a PC player who plugs a pad in expects
  // it to work beside the keyboard and mouse); a touch device's controls are on its screen.
  bool UseOndoInput() const { return TV || (PC && platform::Input::AnyControllerConnected()); }
  static bool ReadsController() { return Instance() && Instance()->UseOndoInput(); }
  bool CTRLR() const { return TV; }         // a controller is assumed exactly on TV builds
  bool hasKB() const { return PC; }
  bool hasTouch() const { return !TV && !PC; }

  void Awake() override;  // decides TV and PC

  // The run's instance (OndoSingleton); null once the app has begun quitting.
  static configure* Instance() { return OndoSingleton<configure>::Instance(); }
  // The run's class through the instance: without one, neither a TV nor a PC, but counted as a monitor.
  static bool IsTV() { return Instance() && Instance()->TV; }
  static bool IsPC() { return Instance() && Instance()->PC; }
  static bool HasTouch() { return Instance() && Instance()->hasTouch(); }
  static bool OnMonitor() { return !Instance() || Instance()->Monitor(); }

  struct DeviceClass {
    bool TV = false;
    bool PC = false;
    bool hasTouch() const { return !TV && !PC; }
  };
  // The class a "zelkconfig" text names: "tv..." or "pc..." when longer than one character; else touch.
  static DeviceClass FromConfigText(const std::optional<std::string>& text);
  // The --device spelling (tv, pc, touch); nullopt for an empty or unknown one, so the resource decides.
  static std::optional<DeviceClass> FromDeviceFlag(std::string_view flag);
  // What Awake decides: the --device override of this run, else the resource "zelkconfig".
  static DeviceClass Decide();

  static constexpr const char* s_ConfigResource = "zelkconfig";
};

}  // namespace qb
