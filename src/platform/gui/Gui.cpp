// Gui.cpp -- the GUI context, the widget calls and the draw list they fill; drawing it is in GuiDraw.cpp.
#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/GuiDraw.h"
#include "platform/gui/GuiText.h"
#include "platform/input/Input.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {

Matrix2D Matrix2D::Rotate(float degreesClockwise) {
  float r = degreesClockwise * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

Matrix2D Matrix2D::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Matrix2D operator*(const Matrix2D& m, const Matrix2D& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

namespace Gui {

Color color = Color::White();
int depth = 0;
Matrix2D matrix;
bool clickThrough = false;

namespace {

// A button's id: a hash of what it is (see MakeButtonId), so that it is the same button from pass to pass whatever
// else comes and goes around it in the call order.
using ButtonId = uint64_t;
constexpr ButtonId kNoButton = 0;

// Where a press could land: a button, or a texture that shields the buttons beneath it.
struct HitTarget {
  ButtonId buttonId = kNoButton;  // kNoButton for a shielding texture
  int depth = 0;
  int order = 0;
  Matrix2D inverse;
  Rect rect;  // before the matrix
  bool clipped = false;
  Rect clip;  // on screen
};

struct ScrollFrame {
  Vector2 offset;  // added to content rectangles before the matrix
  bool clipped = false;
  Rect clip;
};

// The primary pointer as the GUI sees it this pass, in GUI coordinates.
struct Pointer {
  Vector2 at;
  bool down = false, up = false, held = false, canceled = false;
  bool hovers = true;  // a mouse hovers; a finger is only over what it touches
  int finger = -1;     // the touch driving the pointer, -1 for the mouse
};

// Fields say who sets and who clears them.
struct GuiContext {
  bool withinPass = false;           // set by BeginPass, cleared by FinishPass
  int screenW = 0, screenH = 0;      // set by BeginPass
  uint64_t passNo = 0;               // advanced by BeginPass
  Pointer pointer;                   // set by BeginPass from Input
  std::vector<uint64_t> idScopes;    // pushed by PushId and BeginScrollView, popped by PopId and EndScrollView;
                                     // emptied by BeginPass and BeginComponent
  ButtonId pressedButton = kNoButton;  // set by BeginPass when a press lands on a button; cleared by FinishPass
                                       // once the pointer is released
  int pressedFinger = -1;            // set by BeginPass with a touch's press, cleared by FinishPass on release
  std::vector<HitTarget> prevTargets;  // the last finished pass's targets: judge where presses land
  std::vector<HitTarget> targets;      // filled by calls, swapped into prevTargets by FinishPass
  std::vector<ScrollFrame> scrolls;    // pushed by BeginScrollView, popped by EndScrollView
  std::vector<draw::Command> commands;  // [0, count) filled by calls; drawn by DrawPass; reused, never shrunk
  std::vector<GuiItem> items;           // parallel to commands, what LastPassItems shows
  size_t count = 0;                     // reset by BeginPass
  std::vector<int> drawOrder;           // FinishPass's sort, reused
  int order = 0;                        // call counter, reset by BeginPass
};

GuiContext& Ctx() {
  static GuiContext ctx;
  return ctx;
}

[[maybe_unused]] const bool kRegistered = RegisterStaticReset([] {
  Ctx() = GuiContext{};
  color = Color::White();
  depth = 0;
  matrix = Matrix2D{};
  clickThrough = false;
});

// FNV-1a, 64 bits: ids mix texts, pointers and rectangles, and a collision would join two buttons.
constexpr uint64_t kHashSeed = 14695981039346656037ull;
uint64_t Mix(uint64_t hash, const void* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<const unsigned char*>(bytes)[i];
    hash *= 1099511628211ull;
  }
  return hash;
}
template <class T>
uint64_t Mix(uint64_t hash, const T& value) {
  return Mix(hash, &value, sizeof value);
}

uint64_t ScopeSeed() { return Ctx().idScopes.empty() ? kHashSeed : Ctx().idScopes.back(); }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Bounds(const Matrix2D& m, const Rect& r) {
  Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                  m.Apply({r.x, r.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vector2& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// A call's rectangle with the scroll views' offsets applied (still before the matrix).
Rect Local(const Rect& r) {
  if (Ctx().scrolls.empty()) return r;
  Vector2 o = Ctx().scrolls.back().offset;
  return {r.x + o.x, r.y + o.y, r.width, r.height};
}

bool Hits(const HitTarget& t, Vector2 screen) {
  if (t.clipped && !t.clip.Contains(screen)) return false;
  return t.rect.Contains(t.inverse.Apply(screen));
}

HitTarget MakeTarget(ButtonId buttonId, const Rect& local) {
  HitTarget t;
  t.buttonId = buttonId;
  t.depth = depth;
  t.order = Ctx().order;
  t.inverse = matrix.Inverse();
  t.rect = local;
  if (!Ctx().scrolls.empty() && Ctx().scrolls.back().clipped) {
    t.clipped = true;
    t.clip = Ctx().scrolls.back().clip;
  }
  return t;
}

// Appends a draw and its public item; both slots are reused from earlier passes so strings keep capacity.
draw::Command& Append(GuiItemKind kind, const Rect& local, std::string_view text,
                      const std::shared_ptr<Texture2D>& texture) {
  GuiContext& c = Ctx();
  if (c.count == c.commands.size()) {
    c.commands.emplace_back();
    c.items.emplace_back();
  }
  draw::Command& cmd = c.commands[c.count];
  GuiItem& item = c.items[c.count];
  ++c.count;
  cmd = draw::Command{};
  cmd.local = local;
  cmd.matrix = matrix;
  cmd.tint = color;
  cmd.order = c.order++;
  if (!c.scrolls.empty() && c.scrolls.back().clipped) {
    cmd.clipped = true;
    cmd.clip = c.scrolls.back().clip;
  }
  item.kind = kind;
  item.text.assign(text);
  item.rect = Bounds(matrix, local);
  item.depth = depth;
  item.texture = texture;
  item.tint = color;
  item.hovered = item.active = false;
  cmd.texture = texture;
  return cmd;
}

void SetText(draw::Command& cmd, const GuiStyle& style, bool withText) {
  cmd.hasText = withText;
  cmd.fontSize = style.fontSize;
  cmd.alignment = style.alignment;
  cmd.wordWrap = style.wordWrap;
  cmd.textColor = style.normal.textColor;
  cmd.padding = style.padding;
  cmd.border = style.border;
  cmd.fallback = style.fallback;
}

// Everything of one command that reaches the screen (the call order only sorts, so it is left out).
void RecordCommand(const draw::Command& cmd, const std::string& text, FrameRecord& record) {
  auto addTexture = [&](const std::shared_ptr<Texture2D>& t) {
    record.Add(t ? t->changeStamp() : uint64_t{0});
    record.Add(t ? t->filterMode : FilterMode::Point);
  };
  record.Add(cmd.local);
  record.Add(cmd.matrix);
  record.Add(cmd.tint);
  record.Add(cmd.clipped);
  record.Add(cmd.clip);
  addTexture(cmd.texture);
  record.Add(cmd.uv);
  record.Add(cmd.alphaBlend);
  record.Add(cmd.hasText);
  record.Add(cmd.fontSize);
  record.Add(cmd.alignment);
  record.Add(cmd.wordWrap);
  record.Add(cmd.textColor);
  record.Add(cmd.padding);
  record.Add(cmd.border);
  addTexture(cmd.background);
  record.Add(cmd.fallback);
  record.Add(cmd.look);
  record.AddText(text);
}

// The topmost button under p among the last pass's targets, unless a shielding texture above it covers p.
ButtonId ButtonUnder(Vector2 p) {
  const HitTarget* best = nullptr;
  auto above = [](const HitTarget& x, const HitTarget& y) {
    return x.depth < y.depth || (x.depth == y.depth && x.order > y.order);
  };
  for (const HitTarget& t : Ctx().prevTargets) {
    if (t.buttonId != kNoButton && Hits(t, p) && (!best || above(t, *best))) best = &t;
  }
  if (!best) return kNoButton;
  for (const HitTarget& t : Ctx().prevTargets) {
    if (t.buttonId == kNoButton && t.depth < best->depth && Hits(t, p)) return kNoButton;
  }
  return best->buttonId;
}

Pointer ReadPointer(int screenH) {
  Pointer p;
  Vector2 pos;
  if (Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    pos = t.position;
    p.finger = t.fingerId;
    p.hovers = false;
    p.canceled = t.phase == TouchPhase::Canceled;
    p.up = t.phase == TouchPhase::Ended || p.canceled;
    // A tap that began and ended within one frame shows only its end; its press is still owed.
    p.down = t.phase == TouchPhase::Began || (p.up && Ctx().pressedFinger != t.fingerId);
    p.held = !p.up;
  } else {
    pos = Input::mousePosition();
    p.down = Input::GetMouseButtonDown(0);
    p.up = Input::GetMouseButtonUp(0);
    p.held = Input::GetMouseButton(0);
  }
  p.at = {pos.x, static_cast<float>(screenH) - pos.y};
  return p;
}

bool TakenThisPass(ButtonId id) {
  const auto& targets = Ctx().targets;
  return std::any_of(targets.begin(), targets.end(), [id](const HitTarget& t) { return t.buttonId == id; });
}

// What a button is: its text or picture and its rectangle as the caller gave it (before scroll offsets and the
// matrix, which move or turn a button without making it another), inside the open id scopes. Buttons that are
// still alike (the same text at the same place in one scope) are told apart by their order among themselves.
ButtonId MakeButtonId(const Rect& given, std::string_view text, const Texture2D* texture) {
  uint64_t what = texture ? Mix(Mix(ScopeSeed(), 'T'), texture)
                          : Mix(Mix(Mix(ScopeSeed(), 'L'), text.size()), text.data(), text.size());
  const uint64_t alike = Mix(what, given);
  ButtonId id = alike == kNoButton ? 1 : alike;
  for (uint64_t repeat = 1; TakenThisPass(id); ++repeat) id = Mix(alike, repeat);
  return id;
}

// Button behaviour shared by text and picture buttons: registers the target, reports the look, and
// returns whether this pass's release fires it.
bool ButtonBehaviour(ButtonId id, const Rect& local, bool& hovered, bool& active) {
  GuiContext& c = Ctx();
  HitTarget target = MakeTarget(id, local);
  c.targets.push_back(target);
  bool over = Hits(target, c.pointer.at);
  bool mine = c.pressedButton == id;
  hovered = over && c.pointer.hovers && (c.pressedButton == kNoButton || mine) && !c.pointer.up;
  active = over && mine && c.pointer.held;
  return mine && over && c.pointer.up && !c.pointer.canceled;
}

}  // namespace

void BeginPass(int screenWidth, int screenHeight) {
  GuiContext& c = Ctx();
  c.withinPass = true;
  c.screenW = screenWidth;
  c.screenH = screenHeight;
  ++c.passNo;
  guitext::SetPassNumber(c.passNo);
  guitext::SetFontPath(GuiSkin::Base().fontPath);
  c.count = 0;
  c.order = 0;
  c.targets.clear();
  c.scrolls.clear();
  c.pointer = ReadPointer(screenHeight);
  if (c.pointer.down) {
    c.pressedButton = ButtonUnder(c.pointer.at);
    c.pressedFinger = c.pointer.finger;
  }
  BeginComponent();
}

void BeginComponent() {
  Ctx().idScopes.clear();
  color = Color::White();
  depth = 0;
  matrix = Matrix2D{};
  clickThrough = false;
}

void EndPass(SDL_Renderer* renderer) {
  FinishPass();
  if (renderer) DrawPass(renderer);
}

void FinishPass() {
  GuiContext& c = Ctx();
  if (!c.withinPass) return;  // without BeginPass the list is last pass's, already finished
  c.drawOrder.resize(c.count);
  for (size_t i = 0; i < c.count; ++i) c.drawOrder[i] = static_cast<int>(i);
  // Higher depths first so lower ones land on top; the call order breaks ties (std::sort with the order key
  // is stable enough and does not allocate, unlike std::stable_sort).
  std::sort(c.drawOrder.begin(), c.drawOrder.end(), [&](int x, int y) {
    const GuiItem& a = c.items[x];
    const GuiItem& b = c.items[y];
    return a.depth != b.depth ? a.depth > b.depth : c.commands[x].order < c.commands[y].order;
  });
  for (size_t i = 0; i < c.count; ++i) c.items[c.drawOrder[i]].drawIndex = static_cast<int>(i);
  std::swap(c.prevTargets, c.targets);
  if (c.pointer.up) {
    c.pressedButton = kNoButton;
    c.pressedFinger = -1;
  }
  c.withinPass = false;
  guitext::Trim();
}

void RecordPass(FrameRecord& record) {
  const GuiContext& c = Ctx();
  for (int index : c.drawOrder) {
    const draw::Command& cmd = c.commands[index];
    record.BeginItem(draw::ScreenBounds(cmd, c.items[index].text));
    RecordCommand(cmd, c.items[index].text, record);
    // A string shown on frames that are not drawn stays in the text cache: the bounds' lookup marks it used.
  }
}

void DrawPass(SDL_Renderer* renderer, const SDL_Rect* clip, size_t from, size_t to) {
  const GuiContext& c = Ctx();
  draw::Execute(renderer, c.commands.data(), c.items.data(), c.drawOrder, clip, from, to);
}

bool PassCoversOpaquely(const SDL_Rect& part) {
  const GuiContext& c = Ctx();
  return draw::TopmostCover(c.commands.data(), c.drawOrder, part).has_value();
}

std::optional<size_t> PassVeil(int screenWidth, int screenHeight) {
  const GuiContext& c = Ctx();
  // A pixel in from each edge: a veil reaches past that on every side when it reaches the screen's edges, and there
  // are no pixels beyond them to leave out.
  return draw::TopmostVeil(c.commands.data(), c.drawOrder, {1, 1, screenWidth - 2, screenHeight - 2});
}

void ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
  matrix = Matrix2D::Translate(pivot.x, pivot.y) * Matrix2D::Scale(scale.x, scale.y) *
           Matrix2D::Translate(-pivot.x, -pivot.y) * matrix;
}

void RotateAroundPivot(float degreesClockwise, Vector2 pivot) {
  matrix = Matrix2D::Translate(pivot.x, pivot.y) * Matrix2D::Rotate(degreesClockwise) *
           Matrix2D::Translate(-pivot.x, -pivot.y) * matrix;
}

void Label(const Rect& r, std::string_view text, const GuiStyle& style) {
  if (color.a <= 0 || (text.empty() && !style.normal.background)) return;
  Rect local = Local(r);
  draw::Command& cmd = Append(GuiItemKind::Label, local, text, nullptr);
  SetText(cmd, style, !text.empty());
  cmd.fallback = GuiFallbackFrame::None;  // labels draw a background only when they have a picture
  cmd.background = style.normal.background;
}

bool Button(const Rect& r, std::string_view text, const GuiStyle& style) {
  Rect local = Local(r);
  bool hovered = false, active = false;
  bool fired = ButtonBehaviour(MakeButtonId(r, text, nullptr), local, hovered, active);
  // An invisible button (clear tint, no text) still takes presses but puts nothing in the list.
  if (color.a <= 0 && text.empty()) return fired;
  draw::Command& cmd = Append(GuiItemKind::Button, local, text, nullptr);
  SetText(cmd, style, !text.empty());
  const GuiStyleState& look = active && style.active.background ? style.active
                              : hovered && style.hover.background ? style.hover
                                                                  : style.normal;
  cmd.background = look.background;
  cmd.look = active ? draw::Look::Active : hovered ? draw::Look::Hover : draw::Look::Normal;
  GuiItem& item = Ctx().items[Ctx().count - 1];
  item.hovered = hovered;
  item.active = active;
  return fired;
}

bool Button(const Rect& r, const std::shared_ptr<Texture2D>& texture) {
  Rect local = Local(r);
  bool hovered = false, active = false;
  bool fired = ButtonBehaviour(MakeButtonId(r, {}, texture.get()), local, hovered, active);
  if (!texture || color.a <= 0) return fired;
  draw::Command& cmd = Append(GuiItemKind::Button, local, {}, texture);
  cmd.uv = {0, 0, 1, 1};
  cmd.look = active ? draw::Look::Active : hovered ? draw::Look::Hover : draw::Look::Normal;
  GuiItem& item = Ctx().items[Ctx().count - 1];
  item.hovered = hovered;
  item.active = active;
  return fired;
}

void DrawTexture(const Rect& r, const std::shared_ptr<Texture2D>& texture, ScaleMode mode, bool alphaBlend) {
  if (!texture || texture->width() <= 0) return;
  Rect uv{0, 0, 1, 1};
  Rect dest = r;
  float texAspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
  float rectAspect = r.height > 0 ? r.width / r.height : texAspect;
  if (mode == ScaleMode::ScaleToFit) {
    if (rectAspect > texAspect) {
      dest.width = r.height * texAspect;
      dest.x = r.x + (r.width - dest.width) * 0.5f;
    } else {
      dest.height = r.width / texAspect;
      dest.y = r.y + (r.height - dest.height) * 0.5f;
    }
  } else if (mode == ScaleMode::ScaleAndCrop) {
    if (rectAspect > texAspect) {
      uv.height = texAspect / rectAspect;
      uv.y = (1 - uv.height) * 0.5f;
    } else {
      uv.width = rectAspect / texAspect;
      uv.x = (1 - uv.width) * 0.5f;
    }
  }
  DrawTextureWithTexCoords(dest, texture, uv, alphaBlend);
}

void DrawTextureWithTexCoords(const Rect& r, const std::shared_ptr<Texture2D>& texture, const Rect& uv,
                              bool alphaBlend) {
  if (!texture || color.a <= 0) return;
  Rect local = Local(r);
  draw::Command& cmd = Append(GuiItemKind::Texture, local, {}, texture);
  cmd.uv = uv;
  cmd.alphaBlend = alphaBlend;
  if (!clickThrough) Ctx().targets.push_back(MakeTarget(kNoButton, local));
}

Vector2 BeginScrollView(const Rect& viewRect, Vector2 scroll, const Rect& contentRect) {
  GuiContext& c = Ctx();
  Rect view = Local(viewRect);
  ScrollFrame frame;
  frame.offset = {view.x - contentRect.x - scroll.x, view.y - contentRect.y - scroll.y};
  frame.clipped = true;
  frame.clip = Bounds(matrix, view);
  if (!c.scrolls.empty() && c.scrolls.back().clipped) frame.clip = Intersect(frame.clip, c.scrolls.back().clip);
  c.scrolls.push_back(frame);
  c.idScopes.push_back(Mix(Mix(ScopeSeed(), 'S'), viewRect));  // the same rows in two views are different rows
  return scroll;
}

void EndScrollView() {
  if (Ctx().scrolls.empty()) return;
  Ctx().scrolls.pop_back();
  PopId();
}

void PushId(std::string_view name) {
  Ctx().idScopes.push_back(Mix(Mix(Mix(ScopeSeed(), 'N'), name.size()), name.data(), name.size()));
}

void PushId(int number) { Ctx().idScopes.push_back(Mix(Mix(ScopeSeed(), 'I'), number)); }

void PopId() {
  if (!Ctx().idScopes.empty()) Ctx().idScopes.pop_back();
}

Vector2 CalcSize(std::string_view text, const GuiStyle& style) {
  const guitext::TextBlock& b = guitext::Layout(text, style.fontSize, 0, static_cast<int>(style.alignment) % 3);
  return {static_cast<float>(b.width + style.padding.left + style.padding.right),
          static_cast<float>(b.height + style.padding.top + style.padding.bottom)};
}

float CalcHeight(std::string_view text, const GuiStyle& style, float width) {
  int wrap = draw::WrapWidth(style.wordWrap, style.padding, width);
  const guitext::TextBlock& b = guitext::Layout(text, style.fontSize, wrap, static_cast<int>(style.alignment) % 3);
  return static_cast<float>(b.height + style.padding.top + style.padding.bottom);
}

std::span<const GuiItem> LastPassItems() { return {Ctx().items.data(), Ctx().count}; }

size_t CachedTextCount() { return guitext::Count(); }

}  // namespace Gui
}  // namespace qb::platform
