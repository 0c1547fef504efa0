// Gui.h -- the immediate-mode GUI: calls made from OnGUI append to a draw list that EndPass sorts by depth
// and draws; buttons answer from the pointer. Screens, overlays and touch controls draw through it; tests
// read the last pass's items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Types.h"
#include "platform/gui/GuiStyle.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace qb::platform {

class FrameRecord;
class Texture2D;

// A 2D affine map: (x, y) → (a x + c y + tx, b x + d y + ty), in GUI coordinates (y down).
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Matrix2D Identity() { return {}; }
  static Matrix2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Matrix2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix2D Rotate(float degreesClockwise);  // clockwise on screen, since y points down
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Matrix2D Inverse() const;  // the identity for a singular map
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  friend Matrix2D operator*(const Matrix2D& m, const Matrix2D& n);  // n first, then m
  friend bool operator==(const Matrix2D&, const Matrix2D&) = default;
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

enum class GuiItemKind { Label, Button, Texture };

// One draw of the last pass, as a test or tool sees it.
struct GuiItem {
  GuiItemKind kind = GuiItemKind::Label;
  std::string text;                   // labels and text buttons
  Rect rect;                          // on screen: the bounding box after scroll offsets and the matrix
  int depth = 0;
  std::shared_ptr<Texture2D> texture;  // texture draws and picture buttons
  Color tint = Color::White();         // Gui::color at the call
  int drawIndex = 0;                   // position in drawing order (0 drawn first, i.e. at the bottom)
  bool hovered = false, active = false;  // buttons: the look they were drawn with
};

namespace Gui {

// Drawing state read by every call. Set them freely inside OnGUI; BeginPass and BeginComponent put them
// back to white, depth 0, the identity and no click-through.
extern Color color;     // tint multiplied into everything drawn, text included
extern int depth;       // lower draws on top; equal depths keep call order
extern Matrix2D matrix;  // maps the rectangles given to the calls onto the screen
extern bool clickThrough;  // pictures drawn while set take no presses from the buttons beneath (decorations)

// Pass hooks (the engine's calls): BeginPass takes this frame's pointer from Input; EndPass sorts and draws
// the list on renderer (null draws nothing but still finishes the pass, for tests without pixels).
void BeginPass(int screenWidth, int screenHeight);
void BeginComponent();  // before each component's OnGUI: fresh colour, depth and matrix
void EndPass(SDL_Renderer* renderer);
// EndPass in its parts, which the engine calls itself so that an unchanged frame is not drawn: FinishPass sorts
// the list and ends the pass (presses and releases are judged by then); RecordPass writes what the sorted list
// shows into record, one item per draw with the pixels it may touch; DrawPass draws the last finished pass on
// renderer (with clip, only inside it; with from and to, only its draws from place from in drawing order up to
// before place to).
void FinishPass();
void RecordPass(FrameRecord& record);
void DrawPass(SDL_Renderer* renderer, const SDL_Rect* clip = nullptr, size_t from = 0, size_t to = SIZE_MAX);
// Whether the last finished pass paints every pixel of part with an opaque fill: what lies under it need not be drawn.
bool PassCoversOpaquely(const SDL_Rect& part);
// The place in drawing order of the last finished pass's topmost draw over the whole screen in one see-through colour
// (the pause menu's dim), if any: what lies under it and the dim itself may be kept as one picture.
std::optional<size_t> PassVeil(int screenWidth, int screenHeight);

void ScaleAroundPivot(Vector2 scale, Vector2 pivot);       // applied on top of the current matrix
void RotateAroundPivot(float degreesClockwise, Vector2 pivot);

// Widgets. A button returns true in the pass where the primary pointer is released over it after it took
// the press; the press goes to the topmost button under the pointer in the previous pass, and a texture
// drawn at a lower depth over a button takes presses from it (a dimmer shuts off the buttons beneath).
// On touch platforms the first touch is the pointer.
void Label(const Rect& r, std::string_view text, const GuiStyle& style);
bool Button(const Rect& r, std::string_view text, const GuiStyle& style);
bool Button(const Rect& r, const std::shared_ptr<Texture2D>& texture);  // the picture fills the rectangle
void DrawTexture(const Rect& r, const std::shared_ptr<Texture2D>& texture, ScaleMode mode = ScaleMode::StretchToFill,
                 bool alphaBlend = true);
// uv: x, y the bottom-left corner in texture coordinates (v grows upward in the picture), width and height
// its extent; a negative extent flips. The rectangle's bottom edge shows v = uv.y.
void DrawTextureWithTexCoords(const Rect& r, const std::shared_ptr<Texture2D>& texture, const Rect& uv,
                              bool alphaBlend = true);

// Button ids. A button is the same button from pass to pass when it has the same text (or picture), the same
// rectangle as given to the call and the same open id scopes, whatever is drawn or left out around it; that is
// how a held button still fires on release. Buttons alike in all three are told apart by call order among
// themselves; when such repeats come and go, give each a scope of its own (PushId with its name or number,
// PopId after it). A scroll view is a scope; BeginComponent closes the scopes the last component left open.
void PushId(std::string_view name);
void PushId(int number);
void PopId();

// A clipped, offset area: until EndScrollView, content rectangles are relative to contentRect, shown through
// viewRect moved by scroll. No scroll bars. Returns scroll unchanged.
Vector2 BeginScrollView(const Rect& viewRect, Vector2 scroll, const Rect& contentRect);
void EndScrollView();

// Size of text in style on one line per "\n" (no wrapping), padding included.
Vector2 CalcSize(std::string_view text, const GuiStyle& style);
// Height of text in style at the given width, wrapping when the style wraps, padding included.
float CalcHeight(std::string_view text, const GuiStyle& style, float width);

// The items of the last finished pass in call order; valid until the next BeginPass.
std::span<const GuiItem> LastPassItems();
// How many rendered strings the text cache holds (tests check that a steady pass adds none).
size_t CachedTextCount();

}  // namespace Gui
}  // namespace qb::platform
