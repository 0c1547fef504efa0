// ControlSchemes.h -- the catalogue of the 42 on-screen control schemes and the requirement letters each
// provides. Pure data, kept beside the game record that stores a scheme by its number; the touch layouts,
// the catalogue and the control adjustment screen read it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qb {

/*
 * Requirement letters: "L" left, "R" right, "U" up, "D" down, "1" fire 1, "2" fire 2 (the six hard keys),
 * "a" an analog channel, "x" and "y" both channels fed as one position. Letters compare exactly, case
 * included; their order means nothing.
 */
struct ControlScheme {
  static constexpr std::string_view AllAllowableKeys = "LRUD21";
  static constexpr std::string_view DefaultControlScheme = "legacy";

  std::string_view name;
  std::string_view keys;  // the letters the scheme provides

  // Every letter of requirements occurs in keys; true for no requirements.
  bool FullySupports(std::string_view requirements) const;
};

/*
 * A scheme's number is its index in the catalogue sorted by name in ordinal character order ("+" before
 * "-", both before digits, digits before letters, a name before the longer names it begins); games store
 * their chosen scheme by that number, so the order is part of the saved settings.
 */
struct ControlSchemes {
  static std::span<const ControlScheme> allschemes();  // sorted on first read; lives for the run
  static int Count();                                  // 42
  static int CompareNames(std::string_view a, std::string_view b);  // <0, 0, >0 by character codes

  // The number of the scheme named so, ignoring case; "" (no name given) is looked up as "legacy";
  // a name that matches nothing gives 0.
  static int FindControlScheme(std::string_view scheme);
  static const ControlScheme* GetScheme(int which);  // null out of range
  static std::string GetName(int which);             // lower case; "" out of range
  static bool SchemeFullySupports(int which, std::string_view controls);  // false out of range

  // On a portrait screen taller than 1.35 : 1 the pad schemes with one row of fire buttons become their
  // big forms with two fire buttons stacked; every other name, and every name on a shorter screen, stays.
  static std::string CheckForTallScreenRemaps(const std::string& name);
};

}  // namespace qb
