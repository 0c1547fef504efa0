// zeroscene.cpp -- the first frame of the app.
#include "screens/zeroscene.h"

#include "persistence/Statistics.h"
#include "platform/scene/SceneObject.h"
#include "screens/loading.h"

namespace qb {

void zeroscene::BuildScene() { platform::SceneObject::Create("zeroscene")->AddComponent<zeroscene>(); }

void zeroscene::DoProceed() { loading::TriggerReloadAllGames(); }

void zeroscene::Start() {
  Statistics::SetBootCount(Statistics::BootCount() + 1);
  DoProceed();
}

}  // namespace qb
