// zeroscene.cpp -- the first frame of the app.
#include "screens/zeroscene.h"

#include "online/ConfigurationReader.h"
#include "online/GlobalHighScoreTable.h"
#include "online/HighScoreSocial.h"
#include "persistence/Statistics.h"
#include "platform/scene/SceneObject.h"
#include "screens/loading.h"

namespace qb {

void zeroscene::BuildScene() { platform::SceneObject::Create("zeroscene")->AddComponent<zeroscene>(); }

void zeroscene::DoProceed() { loading::TriggerReloadAllGames(); }

// Beside the boot count and the online start (the remote configuration, a silent sign-in), the scores an
// earlier run could not deliver go again.
void zeroscene::Start() {
  Statistics::SetBootCount(Statistics::BootCount() + 1);
  ConfigurationReader::Create();
  HighScoreSocial::AuthenticateOnly();
  GlobalHighScoreTable::SendQueuedScores();
  DoProceed();
}

}  // namespace qb
