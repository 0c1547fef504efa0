// DataBlock.h -- a game's lasting data (high scores, progress): the letter encoding the shell stores,
// byte readers and writers, a sealed frame that rejects damaged blocks, and the top-five score table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qb::games {

using Bytes = std::vector<uint8_t>;

// Each byte as two letters: high four bits "A".."P", low four bits "a".."p".
std::string EncodeLetters(std::span<const uint8_t> bytes);
void EncodeLettersInto(std::span<const uint8_t> bytes, std::string& text);  // text replaced, its buffer kept
// The bytes of a letter text; nothing when the length is odd or any letter is out of place.
std::optional<Bytes> DecodeLetters(std::string_view text);

class ByteWriter {
 public:
  ByteWriter& U8(unsigned v) { bytes_.push_back(static_cast<uint8_t>(v)); return *this; }
  ByteWriter& U16(unsigned v) { return U8(v >> 8).U8(v); }
  ByteWriter& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  const Bytes& Data() const { return bytes_; }
  void Clear() { bytes_.clear(); }  // keeps the buffer, so a writer kept between blocks allocates nothing
  // Frames what was written as SealBlock does (tag, payload, checksum), in place.
  void Seal(uint8_t tag);

 private:
  Bytes bytes_;
};

// Reads past the end give 0 and clear Ok(), so a short block is caught once, at the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  unsigned U8() {
    if (pos_ >= bytes_.size()) { ok_ = false; return 0; }
    return bytes_[pos_++];
  }
  unsigned U16() { unsigned hi = U8(); return (hi << 8) | U8(); }
  uint32_t U32() { uint32_t hi = U16(); return (hi << 16) | U16(); }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// A payload framed as tag, payload, checksum. Open gives the payload back only when the frame is the
// expected size, carries the tag and its checksum matches: anything else is a damaged block.
Bytes SealBlock(uint8_t tag, std::span<const uint8_t> payload);
std::optional<Bytes> OpenBlock(uint8_t tag, std::span<const uint8_t> block, size_t payloadSize);

struct ScoreEntry {
  uint32_t score = 0;
  uint16_t wave = 0;                        // wave or level reached; 0 when the game has none
  std::array<char, 3> initials{'.', '.', '.'};  // "A".."Z", digits, "." or " "
  friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

// The top five, best first. Stored as 9 bytes per entry.
class HighScoreTable {
 public:
  static constexpr int kEntries = 5;
  static constexpr size_t kBytes = kEntries * 9;

  // A table with made-up entries from best down to lowest, so a fresh game has scores to beat.
  explicit HighScoreTable(uint32_t best = 5000);

  // The place (0 = best) a score would take, or -1 when it does not make the table (ties go below).
  int RankFor(uint32_t score) const;
  // Puts the score in and returns its place, or -1 when it does not make the table.
  int Insert(uint32_t score, uint16_t wave, std::string_view initials);
  void SetInitials(int place, std::string_view initials);

  const ScoreEntry& At(int place) const { return entries_[static_cast<size_t>(place)]; }
  uint32_t Best() const { return entries_[0].score; }

  void Write(ByteWriter& out) const;
  // Reads a table written by Write; false (and the table unchanged) when it is not sorted or its
  // initials hold characters no entry could have.
  bool Read(ByteReader& in);

  friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;

 private:
  std::array<ScoreEntry, kEntries> entries_;
};

bool IsInitialChar(char c);

}  // namespace qb::games
