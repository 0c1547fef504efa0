// Game.cpp -- the game registry and the small shared parts of the game interface.
#include "core/Game.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qb::games {

static std::vector<GameRegistration>& Registry() {
  static std::vector<GameRegistration> games;
  return games;
}

const std::vector<GameRegistration>& RegisteredGames() { return Registry(); }

bool RegisterGame(int number, GameFactory make) {
  auto& games = Registry();
  // Two games claiming one number would shuffle positions silently; the first one keeps it.
  for (const auto& g : games)
    if (g.number == number) return false;
  games.push_back({number, make});
  std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return true;
}

bool Input::Typed(int code) const { return std::find(typed.begin(), typed.end(), code) != typed.end(); }

std::string Context::Param(std::string_view key, std::string_view fallback) const {
  auto it = params.find(key);
  return it == params.end() ? std::string(fallback) : it->second;
}

int Context::ParamInt(std::string_view key, int fallback) const {
  auto it = params.find(key);
  if (it == params.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  if (*end != '\0' || v < -1000000000L || v > 1000000000L) return fallback;
  return static_cast<int>(v);
}

Bytes Game::SaveData() const {
  ByteWriter out;
  WriteData(out);
  return out.Data();
}

void Game::RenderColor(const Canvas& canvas, uint8_t* rgba, int span) const {
  // One 32-bit word per palette entry, laid out r, g, b, a in memory, so each pixel is one copy.
  std::array<uint32_t, 256> words;
  for (size_t i = 0; i < 256; ++i) {
    uint32_t c = palette_[i];
    const uint8_t bytes[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255};
    std::memcpy(&words[i], bytes, 4);
  }
  int w = std::min(canvas.Width(), span), h = std::min(canvas.Height(), span);
  const uint8_t* src = canvas.Data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = src + static_cast<size_t>(y) * static_cast<size_t>(canvas.Width());
    uint8_t* out = rgba + static_cast<size_t>(y) * static_cast<size_t>(span) * 4;
    for (int x = 0; x < w; ++x) std::memcpy(out + static_cast<size_t>(x) * 4, &words[in[x]], 4);
  }
}

}  // namespace qb::games
