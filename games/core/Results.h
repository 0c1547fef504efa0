// Results.h -- builds the answer of one library call: commands "prefix:argument" joined by ";".
// Arguments cannot carry ";" (there is no escaping), so any ";" in them is replaced by ",".
#pragma once

#include <string>
#include <string_view>

namespace qb::games {

// Slots of "keylabel:" commands: the shell's order LEFT, RIGHT, UP, DOWN, FIRE2, FIRE1.
enum class KeySlot { Left = 0, Right = 1, Up = 2, Down = 3, Fire2 = 4, Fire1 = 5 };

class Results {
 public:
  // Appends prefix (with its ":") and argument as one command.
  Results& Add(std::string_view prefix, std::string_view argument) {
    if (!text_.empty()) text_ += ';';
    text_ += prefix;
    for (char c : argument) text_ += (c == ';') ? ',' : c;
    return *this;
  }
  Results& Add(std::string_view prefix, long long number) { return Add(prefix, std::to_string(number)); }

  Results& Sound(std::string_view name) { return Add("snd:", name); }  // "_" mutes all sounds
  Results& Message(std::string_view text) { return Add("msg:", text); }
  Results& Playing(bool on) { return Add("playing:", on ? "1" : "0"); }
  Results& KeyLabel(KeySlot slot, std::string_view label) {
    return Add("keylabel:", std::to_string(static_cast<int>(slot)) + "," + std::string(label));
  }
  Results& Event(std::string_view name) { return Add("appevent:", name); }

  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace qb::games
