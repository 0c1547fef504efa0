// MeshRenderer.cpp -- the world pass: CPU projection of each mesh, rectangle copies and SDL_RenderGeometry.
#include "platform/render/MeshRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"

namespace qb::platform {
namespace {


// Scratch buffers reused every frame, so a steady scene allocates nothing while rendering.
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;
std::vector<int> g_batch;

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The common case, a triangle pair that projects to an axis-aligned rectangle with an axis-aligned texture
// mapping (a quad, a text cell), is drawn as one texture copy: SDL's software copy is several times faster than
// its triangle rasteriser. A vertical flip uses the texture's row-reversed copy, because SDL's own
// copy-with-flip rotozooms through a temporary surface.
struct CopyPlan {
  SDL_FRect dst;
  SDL_Rect src;       // in texture pixels (of the reversed copy when flipped)
  bool flipped;       // rows run the other way: draw from NativeTextureFlipped
  SDL_Color color;
};

// The copy that draws the pair six[0..5] exactly, or nullopt when the pair is not such a rectangle.
std::optional<CopyPlan> PlanCopy(const Texture2D* texture, const std::vector<SDL_Vertex>& v, const int* six) {
  // The two triangles must span four corners and share two of them: the rectangle's diagonal.
  int shared[2], nShared = 0, corners[4], nCorners = 0;
  for (int i = 0; i < 6; ++i) {
    bool seen = false;
    for (int j = 0; j < nCorners; ++j) seen = seen || corners[j] == six[i];
    if (!seen && nCorners < 4) corners[nCorners++] = six[i];
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j)
      if (six[i] == six[j] && nShared < 2) shared[nShared++] = six[i];
  if (nShared != 2 || nCorners != 4) return std::nullopt;
  const SDL_Vertex& a = v[size_t(shared[0])];
  const SDL_Vertex& b = v[size_t(shared[1])];
  const float left = std::min(a.position.x, b.position.x), right = std::max(a.position.x, b.position.x);
  const float top = std::min(a.position.y, b.position.y), bottom = std::max(a.position.y, b.position.y);
  if (right - left < 0.5f || bottom - top < 0.5f) return std::nullopt;
  auto near = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
  // Each corner must sit on the rectangle, and its u must belong to its column and its v to its row.
  float uCol[2] = {0, 0}, vRow[2] = {0, 0};
  bool uSet[2] = {false, false}, vSet[2] = {false, false};
  CopyPlan plan{{left, top, right - left, bottom - top}, {}, false, v[size_t(corners[0])].color};
  for (int k = 0; k < 4; ++k) {
    const SDL_Vertex& p = v[size_t(corners[k])];
    const int col = near(p.position.x, left) ? 0 : near(p.position.x, right) ? 1 : -1;
    const int row = near(p.position.y, top) ? 0 : near(p.position.y, bottom) ? 1 : -1;
    if (col < 0 || row < 0 || !SameColor(p.color, plan.color)) return std::nullopt;
    if ((uSet[col] && !near(uCol[col], p.tex_coord.x)) || (vSet[row] && !near(vRow[row], p.tex_coord.y)))
      return std::nullopt;
    uCol[col] = p.tex_coord.x, uSet[col] = true;
    vRow[row] = p.tex_coord.y, vSet[row] = true;
  }
  if (!texture) return plan;  // a filled rectangle
  if (uCol[0] > uCol[1]) return std::nullopt;  // mirrored left to right: rare, left to the triangles
  plan.flipped = vRow[0] > vRow[1];
  const int tw = texture->width(), th = texture->height();
  const float t0 = std::min(vRow[0], vRow[1]), t1 = std::max(vRow[0], vRow[1]);
  if (uCol[0] < -1e-4f || t0 < -1e-4f || uCol[1] > 1 + 1e-4f || t1 > 1 + 1e-4f) return std::nullopt;
  const float sx = uCol[0] * tw, sw = (uCol[1] - uCol[0]) * tw, sh = (t1 - t0) * th;
  const float sy = plan.flipped ? th - t1 * th : t0 * th;
  auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
  if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || std::round(sw) < 1 || std::round(sh) < 1)
    return std::nullopt;
  plan.src = {int(std::round(sx)), int(std::round(sy)), int(std::round(sw)), int(std::round(sh))};
  return plan;
}

void DrawCopy(SDL_Renderer* renderer, Texture2D* texture, SDL_BlendMode blend, const CopyPlan& plan) {
  const SDL_Color c = plan.color;
  if (!texture) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &plan.dst);
    return;
  }
  SDL_Texture* native = plan.flipped ? texture->NativeTextureFlipped() : texture->NativeTexture();
  if (!native) return;
  SDL_SetTextureBlendMode(native, blend);
  SDL_SetTextureColorMod(native, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(native, c.a);
  SDL_RenderCopyF(renderer, native, &plan.src, &plan.dst);
  SDL_SetTextureColorMod(native, 255, 255, 255);
  SDL_SetTextureAlphaMod(native, 255);
  SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);  // the GUI draws the same textures blended
}

}  // namespace

std::unique_ptr<Component> MeshRenderer::Clone() const {
  auto copy = std::make_unique<MeshRenderer>();
  copy->mesh = mesh;
  copy->material = material;
  return copy;
}

void MeshRenderer::Render(SDL_Renderer* renderer, const Camera& camera) {
  if (!mesh || !material || mesh->vertices.empty()) return;
  const Material& m = *material;
  const bool useVertexColors = m.blend == BlendMode::VertexColorTexture || m.blend == BlendMode::VertexColor;
  SDL_Texture* texture = m.blend != BlendMode::VertexColor && m.mainTexture ? m.mainTexture->NativeTexture() : nullptr;
  const SDL_BlendMode blend = m.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;

  const Matrix3x4 toWorld = transform().localToWorldMatrix();
  const size_t n = mesh->vertices.size();
  g_vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = camera.WorldToRenderPoint(toWorld.MultiplyPoint(mesh->vertices[i]));
    const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
    Color c = m.color;
    if (useVertexColors && i < mesh->colors.size()) c = c * mesh->colors[i];
    // Memory row 0 sits at SDL's t = 0 and is our v = 0, so v passes through unchanged.
    g_vertices[i] = {{p.x, p.y},
                     {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                     {uv.x * m.mainTextureScale.x + m.mainTextureOffset.x, uv.y * m.mainTextureScale.y + m.mainTextureOffset.y}};
  }
  g_indices.clear();
  const auto& tris = mesh->triangles;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    if (tris[t] < 0 || tris[t + 1] < 0 || tris[t + 2] < 0 || size_t(tris[t]) >= n || size_t(tris[t + 1]) >= n ||
        size_t(tris[t + 2]) >= n)
      continue;
    g_indices.insert(g_indices.end(), {tris[t], tris[t + 1], tris[t + 2]});
  }
  if (g_indices.empty()) return;

  Texture2D* texture2d = texture ? m.mainTexture.get() : nullptr;
  SDL_SetRenderDrawBlendMode(renderer, blend);
  // Rectangle pairs go out as copies; the other triangles are batched, and the batch is drawn before each copy
  // so the mesh's own drawing order holds.
  g_batch.clear();
  auto flush = [&] {
    if (g_batch.empty()) return;
    if (texture) SDL_SetTextureBlendMode(texture, blend);
    SDL_RenderGeometry(renderer, texture, g_vertices.data(), int(n), g_batch.data(), int(g_batch.size()));
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    g_batch.clear();
  };
  size_t i = 0;
  for (; i + 5 < g_indices.size(); i += 6) {
    if (auto plan = PlanCopy(texture2d, g_vertices, g_indices.data() + i)) {
      flush();
      DrawCopy(renderer, texture2d, blend, *plan);
    } else {
      g_batch.insert(g_batch.end(), g_indices.begin() + long(i), g_indices.begin() + long(i + 6));
    }
  }
  g_batch.insert(g_batch.end(), g_indices.begin() + long(i), g_indices.end());
  flush();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

namespace WorldRenderer {

void RenderAll(SDL_Renderer* renderer, const Camera& camera) {
  std::vector<MeshRenderer*> renderers;
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
    if (r->isActiveAndEnabled()) renderers.push_back(r);
  std::stable_sort(renderers.begin(), renderers.end(), [](MeshRenderer* a, MeshRenderer* b) {
    return a->transform().position().z > b->transform().position().z;  // far first
  });
  for (MeshRenderer* r : renderers) r->Render(renderer, camera);
}

}  // namespace WorldRenderer
}  // namespace qb::platform
