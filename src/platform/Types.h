// Types.h -- the small value types every platform module shares: vectors, rectangles and colours.
#pragma once

#include <cstdint>

namespace qb::platform {

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vector3, Vector3) = default;
};

// A rectangle in GUI coordinates: origin top left, y down, in pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(Rect, Rect) = default;
};

// RGBA, each channel 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(Color, Color) = default;
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }  // a tint
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
};

// RGBA8 in memory order r, g, b, a: the pixel format of textures and of the game library's colour frames.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Color32, Color32) = default;
};
static_assert(sizeof(Color32) == 4);

// A channel from 0 to 1 as a byte, rounded to the nearest; values outside are clamped. The one conversion from
// float colours to bytes, so the GUI, the world and the text grids agree on every shade.
constexpr uint8_t ToByte(float channel) {
  const float clamped = channel < 0.0f ? 0.0f : channel > 1.0f ? 1.0f : channel;
  return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}
constexpr Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// a times b over 255, rounded to the nearest: one channel tinted by another, the one product for pictures tinted
// on the CPU (text, textures, the text grids), so they all agree on every shade.
constexpr uint8_t ByteProduct(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
constexpr Color32 operator*(Color32 x, Color32 y) {  // a tint, channel by channel
  return {ByteProduct(x.r, y.r), ByteProduct(x.g, y.g), ByteProduct(x.b, y.b), ByteProduct(x.a, y.a)};
}

}  // namespace qb::platform
