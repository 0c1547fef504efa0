// PromoModule.h -- the promotions: a master file on the content server lists them, each is a small file with a
// picture, title, text and link. In the background the module stages the next unseen one every "show rate"
// main menu visits; when the player goes from the game options into a game it shows the staged one full
// screen (the picture wipes in, then the texts and two buttons), at most once per installation each. The main
// menu counts visits, the game options screen asks for the display.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class Texture2D;
}

class PromoModule : public platform::Component {
 public:
  static constexpr const char* kObjectName = "PromoModule.Create();";
  static constexpr const char* s_PromoModuleShowRate = "PromoModuleShowRate";
  static constexpr const char* s_PromoCounter = "PromoCounter";
  static constexpr const char* s_HaveSeenPrefix = "HaveSeen_";
  static constexpr int kDefaultShowRate = 10;
  static constexpr int kMinShowRate = 2, kMaxShowRate = 25;
  static constexpr float WipeTime = 1.0f;
  static constexpr float DwellTime = 1.0f;
  static constexpr int kDepth = -300;  // over every screen and overlay: the promotion owns the screen while shown
  static constexpr float kSecondsAfterError = 600, kSecondsAfterHtml = 720, kSecondsAfterPromoError = 60;

  const std::string MasterPromoFilename = "promos.txt";
  std::optional<std::string> MasterPromoData;  // the master file once received
  bool promo_ready_for_display = false;
  std::string PromoToMarkSeen;
  std::shared_ptr<platform::Texture2D> promo_t2d;
  std::string promo_title, promo_text, promo_buttonNo, promo_buttonYes, promo_URL;
  platform::Rect r_image;  // where the picture is now, driven by the wipe
  bool GUIActive = false, GUIShowButtons = false, GUIContinue = false, GUIAccept = false;

  static PromoModule* instance();  // made on first use, on an object that survives scene changes

  void CountAndPossiblyStage();  // one more main menu visit
  // On a controller-driven build, or with nothing staged, decline runs at once; otherwise the staged promotion
  // is shown and the player's answer runs accept (after opening the link) or decline.
  void DisplayIfStaged(std::function<void()> accept, std::function<void()> decline);
  void FinishPromoDisplayProcess(bool accepted);

  static int PromoModuleShowRate();
  static void SetPromoModuleShowRate(int rate);  // stored as given; the master file's reader clamps it
  static int Counter();
  static void SetCounter(int count);
  static bool HaveSeen(const std::string& promo);  // true for an empty name
  static void MarkSeen(const std::string& promo);  // nothing for an empty name

  void RestorePromoDisplayDefaults();
  // The master file's "rate" and "promo" lines: the rate is clamped and stored, the unseen names returned.
  static std::vector<std::string> ReadMasterFile(const std::string& text);
  platform::Rect r_image_full() const;

  void Start() override;  // starts the staging task
  void Update() override;  // the keys that decline while the buttons are shown
  void OnGUI() override;
  void OnDestroy() override;

 private:
  platform::Task Stage();
  platform::Task FetchMasterFile();
  platform::Task ReadPromoFile(std::string text);
  platform::Task ShowPromoCoRo(std::function<void()> accept, std::function<void()> decline);
  platform::Task RandomWipeImage();
  void ApplyPromoLine(const std::string& key, const std::string& value);
  void DrawButtons();
};

}  // namespace qb
