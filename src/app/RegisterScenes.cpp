// RegisterScenes.cpp -- the scene table: each scene's name and the builder that creates its objects.
// The scene loader adds the "Main Camera" object when a builder does not.
#include "app/RegisterScenes.h"

#include "platform/scene/SceneManager.h"
#include "play/test1.h"
#include "screens/ztestonly_native_interop.h"
#include "screens/ztestonly_native_interop.h"

namespace qb::app {

void RegisterScenes() {
  using platform::SceneRegistry::Register;
  Register("empty", [] {});  // start-up falls back to it when the asked-for first scene is unknown
  Register(ztestonly_native_interop::kSceneName, ztestonly_native_interop::BuildScene);
  Register(test1::kSceneName, test1::BuildScene);
  // TODO(lead): the shell's scenes register here.
}

}  // namespace qb::app
