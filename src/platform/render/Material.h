// Material.h -- how a world renderer colours its mesh: main texture, tint, texture scale/offset and blending.
// App materials ("Materials/Unlit", "TextMode/foreground_mtl", ...) are small key = value text resources:
//
//   blend = alpha            # opaque | alpha | vertex_color_texture | vertex_color
//   texture = Textures/name  # optional, loaded through Resources
//   color = 1, 1, 1, 1       # tint
//   texture_scale = 1, 1
//   texture_offset = 0, 0
#pragma once

#include <memory>
#include <string>

#include "platform/Types.h"

namespace qb::platform {

class Texture2D;

enum class BlendMode {
  Opaque,              // texture × tint, replaces what lies behind
  Alpha,               // texture × tint, blended by alpha
  VertexColorTexture,  // texture × vertex colour × tint, blended by alpha
  VertexColor,         // vertex colour × tint only, blended by alpha
};

class Material {
 public:
  std::shared_ptr<Texture2D> mainTexture;  // shared with whoever else holds it; may be null (draws the tint)
  Color color = Color::White();
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};  // uv' = uv × scale + offset
  BlendMode blend = BlendMode::Alpha;
  std::string name;

  // The app material at a resource path, shared by every caller (copy it before changing it). A missing
  // resource gives the default (alpha-blended, white, no texture) and logs once per path.
  static std::shared_ptr<Material> Load(const std::string& path);
  // Reads the text form above; unknown keys and bad values log "MATERIAL: ..." and are skipped.
  static std::shared_ptr<Material> Parse(const std::string& text, const std::string& name);
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }  // shares the texture
};

}  // namespace qb::platform
