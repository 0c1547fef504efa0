// MeshRenderer.cpp -- the world pass: CPU projection of each mesh and one SDL_RenderGeometry call per renderer.
#include "platform/MeshRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Texture2D.h"

namespace qb::platform {
namespace {

// Draws the scene's active mesh renderers from the farthest to the nearest, so that drawing order
// alone decides what covers what. For each one, Render takes the vertices to world space and
// through the camera on the CPU, fills two scratch buffers and hands them to SDL as one batch. All
// renderers share those buffers and each call overwrites them, so meshes must be rendered one at a
// time.
uint8_t ToByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Scratch buffers reused every frame, so a steady scene allocates nothing while rendering.
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;

}  // namespace

void MeshRenderer::Render(SDL_Renderer* renderer, const Camera& camera) {
  if (!mesh || !material || mesh->vertices.empty()) return;
  const Material& m = *material;
  const bool useVertexColors = m.blend == BlendMode::VertexColorTexture || m.blend == BlendMode::VertexColor;
  // A VertexColor material is drawn untextured even if it has a texture; with a null texture SDL
  // fills the triangles from the vertex colours alone.
  SDL_Texture* texture = m.blend != BlendMode::VertexColor && m.mainTexture ? m.mainTexture->NativeTexture() : nullptr;
  const SDL_BlendMode blend = m.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;

  const Matrix3x4 toWorld = transform().localToWorldMatrix();
  const size_t n = mesh->vertices.size();
  g_vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = camera.WorldToRenderPoint(toWorld.MultiplyPoint(mesh->vertices[i]));
    // A uv list shorter than the vertices is allowed: the rest sample from (0, 0) before scale and
    // offset, as vertices without a colour keep the material's.
    const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
    Color c = m.color;
    if (useVertexColors && i < mesh->colors.size()) c = Multiply(c, mesh->colors[i]);
    // Memory row 0 sits at SDL's t = 0 and is our v = 0, so v passes through unchanged.
    g_vertices[i] = {{p.x, p.y},
                     {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                     {uv.x * m.mainTextureScale.x + m.mainTextureOffset.x, uv.y * m.mainTextureScale.y + m.mainTextureOffset.y}};
  }
  g_indices.clear();
  const auto& tris = mesh->triangles;
  // An incomplete last triangle is ignored: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    // A triangle naming a vertex that does not exist is skipped by itself; SDL would refuse the
    // whole batch over one bad index.
    if (tris[t] < 0 || tris[t + 1] < 0 || tris[t + 2] < 0 || size_t(tris[t]) >= n || size_t(tris[t + 1]) >= n ||
        size_t(tris[t + 2]) >= n)
      continue;
    g_indices.insert(g_indices.end(), {tris[t], tris[t + 1], tris[t + 2]});
  }
  if (g_indices.empty()) return;

  // SDL takes the blend mode from the texture when there is one and from the renderer otherwise,
  // so both are set.
  if (texture) SDL_SetTextureBlendMode(texture, blend);
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_RenderGeometry(renderer, texture, g_vertices.data(), int(n), g_indices.data(), int(g_indices.size()));
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);  // the GUI draws the same textures blended
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

namespace WorldRenderer {

void RenderAll(SDL_Renderer* renderer, const Camera& camera) {
  std::vector<MeshRenderer*> renderers;
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
    if (r->isActiveAndEnabled()) renderers.push_back(r);
  // Only the z of each object's position counts, not its vertices or the camera's direction. The
  // stable sort keeps objects of equal z in the order they were found.
  std::stable_sort(renderers.begin(), renderers.end(), [](MeshRenderer* a, MeshRenderer* b) {
    return a->transform().position().z > b->transform().position().z;  // far first
  });
  for (MeshRenderer* r : renderers) r->Render(renderer, camera);
}

}  // namespace WorldRenderer
}  // namespace qb::platform
