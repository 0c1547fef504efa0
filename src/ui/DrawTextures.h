// DrawTextures.h -- the pictures the running game asks to show at points of its frame ("drawtexture:") and the
// controller glyphs that hint at its actions ("userintent:"), drawn over the play screen until the next game
// step clears them. The frame results append, the play scene and the pause menu clear.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class DrawTextures : public platform::Component {
 public:
  static constexpr const char* s_TexturePrefix = "Textures/";

  struct GraphicEntry {
    platform::Vector2 position;  // the picture's centre, GUI pixels
    std::string texture;         // its name inside "Textures/"
    float scale = 1;             // its side in units of CTRLR::SIZE of the shorter screen side
  };

  // The live component of this scene; made on first use (scene object "DrawTextures.Create();") and gone
  // with its scene, so the next scene's first use makes a new, empty one.
  static DrawTextures* Instance();

  void DrawTexture(platform::Vector2 position, const std::string& texture, float scale);
  void Clear();
  const std::vector<GraphicEntry>& GraphicEntryList() const { return entries_; }

  void OnGUI() override;
  void OnDestroy() override;

 private:
  void InsertGraphicEntry(GraphicEntry entry);
  std::vector<GraphicEntry> entries_;
};

}  // namespace qb
