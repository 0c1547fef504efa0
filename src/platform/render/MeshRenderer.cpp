// MeshRenderer.cpp -- the world pass: CPU projection of each mesh into one prepared frame, then rectangle copies and
// SDL_RenderGeometry from it.
#include "platform/render/MeshRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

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
std::optional<CopyPlan> PlanCopy(const Texture2D* texture, const SDL_Vertex* v, const int* six) {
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

namespace WorldRenderer {
namespace {

// One renderer's share of the prepared frame: its ranges of the shared vertex and index arrays (indices count
// from the range's first vertex) and what it draws them with.
struct PreparedMesh {
  std::shared_ptr<Texture2D> texture;  // held, so a material changed before Draw cannot free it; null: untextured
  SDL_BlendMode blend;
  size_t firstVertex, vertexCount;
  size_t firstIndex, indexCount;
};

// The frame Prepare made for Draw. Every buffer is reused, so a steady scene allocates nothing while rendering.
struct PreparedFrame {
  struct Entry {
    MeshRenderer* renderer;
    float z;       // world depth: far (larger) first
    size_t order;  // creation order, which breaks ties
  };
  std::vector<Entry> renderers;  // this frame's, sorted far to near
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<PreparedMesh> meshes;
  std::vector<int> batch;  // Draw's run of triangles that are no rectangle copy
};
PreparedFrame g_frame;
[[maybe_unused]] const bool kRegistered = RegisterStaticReset([] { g_frame = PreparedFrame{}; });

// Projects r's mesh through camera onto the end of the frame's arrays; a mesh with no valid triangle adds nothing.
void PrepareMesh(MeshRenderer& r, const Camera& camera, PreparedFrame& f) {
  if (!r.mesh || !r.material || r.mesh->vertices.empty()) return;
  const Mesh& mesh = *r.mesh;
  const Material& m = *r.material;
  const bool useVertexColors = m.blend == BlendMode::VertexColorTexture || m.blend == BlendMode::VertexColor;
  const Matrix3x4 toWorld = r.transform().localToWorldMatrix();
  const size_t first = f.vertices.size(), n = mesh.vertices.size();
  f.vertices.resize(first + n);
  SDL_Vertex* out = f.vertices.data() + first;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = camera.WorldToRenderPoint(toWorld.MultiplyPoint(mesh.vertices[i]));
    const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
    Color c = m.color;
    if (useVertexColors && i < mesh.colors.size()) c = c * mesh.colors[i];
    // Memory row 0 sits at SDL's t = 0 and is our v = 0, so v passes through unchanged.
    out[i] = {{p.x, p.y},
              {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
              {uv.x * m.mainTextureScale.x + m.mainTextureOffset.x, uv.y * m.mainTextureScale.y + m.mainTextureOffset.y}};
  }
  const size_t firstIndex = f.indices.size();
  const auto& tris = mesh.triangles;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    if (tris[t] < 0 || tris[t + 1] < 0 || tris[t + 2] < 0 || size_t(tris[t]) >= n || size_t(tris[t + 1]) >= n ||
        size_t(tris[t + 2]) >= n)
      continue;
    f.indices.insert(f.indices.end(), {tris[t], tris[t + 1], tris[t + 2]});
  }
  if (f.indices.size() == firstIndex) {
    f.vertices.resize(first);
    return;
  }
  const bool textured = m.blend != BlendMode::VertexColor && m.mainTexture;
  f.meshes.push_back({textured ? m.mainTexture : nullptr, m.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                      first, n, firstIndex, f.indices.size() - firstIndex});
}

// What one prepared mesh shows: its texture's content and filter, its blending and its projected triangles.
void RecordMesh(const PreparedMesh& p, const PreparedFrame& f, FrameRecord& record) {
  record.Add(p.texture ? p.texture->changeStamp() : uint64_t{0});
  record.Add(p.texture ? p.texture->filterMode : FilterMode::Point);
  record.Add(p.blend);
  record.AddArray(f.vertices.data() + p.firstVertex, p.vertexCount);
  record.AddArray(f.indices.data() + p.firstIndex, p.indexCount);
}

void DrawMesh(SDL_Renderer* renderer, const PreparedMesh& p, PreparedFrame& f) {
  SDL_Texture* texture = p.texture ? p.texture->NativeTexture() : nullptr;
  Texture2D* texture2d = texture ? p.texture.get() : nullptr;
  const SDL_Vertex* v = f.vertices.data() + p.firstVertex;
  const int* indices = f.indices.data() + p.firstIndex;
  SDL_SetRenderDrawBlendMode(renderer, p.blend);
  // Rectangle pairs go out as copies; the other triangles are batched, and the batch is drawn before each copy
  // so the mesh's own drawing order holds.
  f.batch.clear();
  auto flush = [&] {
    if (f.batch.empty()) return;
    if (texture) SDL_SetTextureBlendMode(texture, p.blend);
    SDL_RenderGeometry(renderer, texture, v, int(p.vertexCount), f.batch.data(), int(f.batch.size()));
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    f.batch.clear();
  };
  size_t i = 0;
  for (; i + 5 < p.indexCount; i += 6) {
    if (auto plan = PlanCopy(texture2d, v, indices + i)) {
      flush();
      DrawCopy(renderer, texture2d, p.blend, *plan);
    } else {
      f.batch.insert(f.batch.end(), indices + i, indices + i + 6);
    }
  }
  f.batch.insert(f.batch.end(), indices + i, indices + p.indexCount);
  flush();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace

void Prepare(const Camera& camera) {
  PreparedFrame& f = g_frame;
  f.renderers.clear();
  f.vertices.clear();
  f.indices.clear();
  f.meshes.clear();
  for (Component* c : World::Components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c); r && !c->destroyPending() && r->isActiveAndEnabled())
      f.renderers.push_back({r, r->transform().position().z, f.renderers.size()});
  // std::sort with the creation order as the last key is stable and, unlike std::stable_sort, allocates nothing.
  std::sort(f.renderers.begin(), f.renderers.end(), [](const PreparedFrame::Entry& a, const PreparedFrame::Entry& b) {
    return a.z != b.z ? a.z > b.z : a.order < b.order;
  });
  for (const PreparedFrame::Entry& e : f.renderers) PrepareMesh(*e.renderer, camera, f);
}

void Record(FrameRecord& record) {
  const PreparedFrame& f = g_frame;
  Rect bounds;
  if (!f.vertices.empty()) {
    float x0 = f.vertices[0].position.x, y0 = f.vertices[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& v : f.vertices) {
      x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  record.BeginItem(bounds);
  record.Add(f.meshes.size());
  for (const PreparedMesh& p : f.meshes) RecordMesh(p, f, record);
}

void Draw(SDL_Renderer* renderer) {
  for (const PreparedMesh& p : g_frame.meshes) DrawMesh(renderer, p, g_frame);
}

std::optional<SDL_Rect> OpaqueCover() {
  std::optional<SDL_Rect> cover;
  for (const PreparedMesh& p : g_frame.meshes) {
    if (!p.texture || p.blend != SDL_BLENDMODE_NONE || p.indexCount != 6) continue;
    const auto plan = PlanCopy(p.texture.get(), g_frame.vertices.data() + p.firstVertex, g_frame.indices.data() + p.firstIndex);
    if (!plan) continue;
    const int x0 = static_cast<int>(std::ceil(plan->dst.x)) + 1, y0 = static_cast<int>(std::ceil(plan->dst.y)) + 1;
    const int x1 = static_cast<int>(std::floor(plan->dst.x + plan->dst.w)) - 1;
    const int y1 = static_cast<int>(std::floor(plan->dst.y + plan->dst.h)) - 1;
    if (x1 > x0 && y1 > y0 && (!cover || (x1 - x0) * (y1 - y0) > cover->w * cover->h)) cover = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  }
  return cover;
}

void Clear() { g_frame = PreparedFrame{}; }

}  // namespace WorldRenderer
}  // namespace qb::platform
