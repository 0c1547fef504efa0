// RegisterScenes.cpp -- the scene table: each scene's name and the builder that creates its objects.
// The scene loader adds the "Main Camera" object when a builder does not.
#include "app/RegisterScenes.h"

#include "input/keycodemapping.h"
#include "platform/scene/SceneManager.h"
#include "play/test1.h"
#include "screens/credits.h"
#include "screens/criticalerror.h"
#include "screens/gameoptions.h"
#include "screens/loading.h"
#include "screens/mainmenu.h"
#include "screens/options.h"
#include "screens/quitapp.h"
#include "screens/zeroscene.h"
#include "screens/ztestonly_native_interop.h"
#include "screens/ztestonly_presentation_surface.h"
#include "screens/ztestonly_presentation_surface2.h"
#include "screens/ztestonly_sound_audition.h"

namespace qb::app {

// Fills the scene registry by pairing each scene's name with its BuildScene function. The
// functions are passed, not called, so no scene object is created here. Names come from constants
// in the scenes' own headers, which keeps the registry in step when a name changes. Call this
// before loading a scene by name; a new scene needs its header included above and a line here.
void RegisterScenes() {
  using platform::SceneRegistry::Register;
  Register(zeroscene::kSceneName, zeroscene::BuildScene);
  Register(loading::kSceneName, loading::BuildScene);
  // The main menu's name constant is s_Mainmenu, where the other scenes use kSceneName.
  Register(mainmenu::s_Mainmenu, mainmenu::BuildScene);
  Register(gameoptions::kSceneName, gameoptions::BuildScene);
  Register(test1::kSceneName, test1::BuildScene);
  Register(options::kSceneName, options::BuildScene);
  Register(credits::kSceneName, credits::BuildScene);
  Register(keycodemapping::kSceneName, keycodemapping::BuildScene);
  Register(quitapp::kSceneName, quitapp::BuildScene);
  Register(criticalerror::kSceneName, criticalerror::BuildScene);
  // The ztestonly scenes are registered without any condition, exactly like the others.
  Register(ztestonly_native_interop::kSceneName, ztestonly_native_interop::BuildScene);
  Register(ztestonly_presentation_surface::kSceneName, ztestonly_presentation_surface::BuildScene);
  Register(ztestonly_presentation_surface2::kSceneName, ztestonly_presentation_surface2::BuildScene);
  Register(ztestonly_sound_audition::kSceneName, ztestonly_sound_audition::BuildScene);
}

}  // namespace qb::app
