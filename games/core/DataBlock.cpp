// DataBlock.cpp -- letter encoding, sealed frames and the high-score table of the games' data blocks.
#include "core/DataBlock.h"

#include <algorithm>

namespace qb::games {

std::string EncodeLetters(std::span<const uint8_t> bytes) {
  std::string text;
  EncodeLettersInto(bytes, text);
  return text;
}

// Splits each byte into its high and low four bits and counts up from 'A' and 'a': 0x3F has 3 and
// 15, so it becomes "Dp".
void EncodeLettersInto(std::span<const uint8_t> bytes, std::string& text) {
  text.clear();
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text += static_cast<char>('A' + (b >> 4));
    text += static_cast<char>('a' + (b & 15));
  }
}

// Capitals must sit at even places and small letters at odd ones, so a text that has slipped by
// one letter is refused. An empty text decodes to an empty block, not to nothing.
std::optional<Bytes> DecodeLetters(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    char hi = text[i], lo = text[i + 1];
    if (hi < 'A' || hi > 'P' || lo < 'a' || lo > 'p') return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(((hi - 'A') << 4) | (lo - 'a')));
  }
  return bytes;
}

// A running sum with a rotation, so swapped or shifted bytes change it too.
static uint8_t Checksum(uint8_t tag, std::span<const uint8_t> payload) {
  // The tag seeds the sum, so the same payload under another tag gets a different checksum.
  unsigned sum = 0x5A ^ tag;
  // Rotates left within eight bits, the top bit coming back in at the bottom (0x81 becomes 0x03),
  // then mixes in the byte.
  for (uint8_t b : payload) sum = ((sum << 1) | (sum >> 7)) & 0xFF, sum ^= b;
  return static_cast<uint8_t>(sum);
}

Bytes SealBlock(uint8_t tag, std::span<const uint8_t> payload) {
  Bytes block;
  block.reserve(payload.size() + 2);
  block.push_back(tag);
  block.insert(block.end(), payload.begin(), payload.end());
  block.push_back(Checksum(tag, payload));
  return block;
}

void ByteWriter::Seal(uint8_t tag) {
  // Taken before the tag goes in front, because the checksum runs over the payload alone; summing
  // afterwards would give a block that OpenBlock refuses.
  const uint8_t sum = Checksum(tag, bytes_);
  bytes_.insert(bytes_.begin(), tag);
  bytes_.push_back(sum);
}

std::optional<Bytes> OpenBlock(uint8_t tag, std::span<const uint8_t> block, size_t payloadSize) {
  // The size test comes first: it guarantees at least two bytes, which block[0], subspan and
  // back() rely on.
  if (block.size() != payloadSize + 2 || block[0] != tag) return std::nullopt;
  auto payload = block.subspan(1, payloadSize);
  if (Checksum(tag, payload) != block.back()) return std::nullopt;
  return Bytes(payload.begin(), payload.end());
}

bool IsInitialChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ' ';
}

HighScoreTable::HighScoreTable(uint32_t best) {
  static const char* kNames[kEntries] = {"QBX", "ACE", "ZED", "MOX", "LUX"};
  for (int i = 0; i < kEntries; ++i) {
    auto& e = entries_[static_cast<size_t>(i)];
    // The divisors run 1, 3, 7, 13, 21 and the result is cut down to a multiple of ten: 5000 gives
    // 5000, 1660, 710, 380, 230.
    e.score = best / static_cast<uint32_t>(1 + i * i + i) / 10 * 10;
    e.wave = static_cast<uint16_t>(kEntries - i);
    std::copy_n(kNames[i], 3, e.initials.begin());
  }
}

int HighScoreTable::RankFor(uint32_t score) const {
  for (int i = 0; i < kEntries; ++i)
    if (score > entries_[static_cast<size_t>(i)].score) return i;
  return -1;
}

int HighScoreTable::Insert(uint32_t score, uint16_t wave, std::string_view initials) {
  int place = RankFor(score);
  if (place < 0) return -1;
  // Shifts from the bottom up so each entry is copied before it is overwritten; the last one drops
  // out.
  for (int i = kEntries - 1; i > place; --i) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(i - 1)];
  entries_[static_cast<size_t>(place)] = ScoreEntry{score, wave, {'.', '.', '.'}};
  SetInitials(place, initials);
  return place;
}

// Pads short initials with dots and raises small letters, so "ab" is stored as "AB.".
void HighScoreTable::SetInitials(int place, std::string_view initials) {
  if (place < 0 || place >= kEntries) return;
  auto& e = entries_[static_cast<size_t>(place)];
  for (size_t i = 0; i < 3; ++i) {
    char c = i < initials.size() ? initials[i] : '.';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    e.initials[i] = IsInitialChar(c) ? c : '.';
  }
}

void HighScoreTable::Write(ByteWriter& out) const {
  for (const auto& e : entries_) {
    out.U32(e.score).U16(e.wave);
    for (char c : e.initials) out.U8(static_cast<uint8_t>(c));
  }
}

bool HighScoreTable::Read(ByteReader& in) {
  // Filled and checked apart from entries_, which is replaced only once every test has passed.
  std::array<ScoreEntry, kEntries> read;
  for (auto& e : read) {
    e.score = in.U32();
    e.wave = static_cast<uint16_t>(in.U16());
    for (char& c : e.initials) c = static_cast<char>(in.U8());
  }
  if (!in.Ok()) return false;
  for (size_t i = 0; i < read.size(); ++i) {
    // Equal neighbours pass, since ties can stand in the table; RankFor needs the descending
    // order.
    if (i > 0 && read[i].score > read[i - 1].score) return false;
    if (read[i].score > 99999999u) return false;
    for (char c : read[i].initials)
      if (!IsInitialChar(c)) return false;
  }
  entries_ = read;
  return true;
}

}  // namespace qb::games
