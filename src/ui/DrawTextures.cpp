// DrawTextures.cpp -- the per-scene list of requested pictures and their drawing.
#include "ui/DrawTextures.h"

#include "input/CTRLR.h"
#include "platform/gui/Gui.h"
#include "platform/io/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "ui/MR.h"
#include "ui/MyGUIDepths.h"

namespace qb {

namespace {

// The scene's list: set by Instance() on first use in a scene, cleared by its OnDestroy.
DrawTextures* g_instance = nullptr;

const bool registered = platform::RegisterStaticReset([] { g_instance = nullptr; });

}  // namespace

DrawTextures* DrawTextures::Instance() {
  (void)registered;
  if (!g_instance)
    g_instance = platform::SceneObject::Create("DrawTextures.Create();")->AddComponent<DrawTextures>();
  return g_instance;
}

void DrawTextures::DrawTexture(platform::Vector2 position, const std::string& texture, float scale) {
  InsertGraphicEntry({position, texture, scale});
}

void DrawTextures::InsertGraphicEntry(GraphicEntry entry) { entries_.push_back(std::move(entry)); }

void DrawTextures::Clear() { entries_.clear(); }

// The names come from the game: a picture that does not exist is passed over without a word, and the
// loader's cache makes the look-up on every pass cheap.
void DrawTextures::OnGUI() {
  platform::Gui::depth = MyGUIDepths::DRAW_TEXTURES;
  const float unit = MR::MINAXIS() * CTRLR::SIZE;
  for (const GraphicEntry& entry : entries_) {
    auto texture = platform::Resources::TryLoadTexture(s_TexturePrefix + entry.texture);
    if (!texture) continue;
    const float side = unit * entry.scale;
    platform::Gui::DrawTexture({entry.position.x - side / 2, entry.position.y - side / 2, side, side}, texture);
  }
}

void DrawTextures::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

}  // namespace qb
