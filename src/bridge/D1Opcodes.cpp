// D1Opcodes.cpp -- the user intents' names and codes, one table read both ways.
#include "bridge/D1Opcodes.h"

namespace qb {

namespace {

// Both lookups return the first matching row, so names and real codes must stay unique; row order
// is also what UserIntentTypes hands out.
constexpr UserIntentType kUserIntents[] = {
    {"accept", D1USERINTENT::USERINTENT_ACCEPT},   {"cancel", D1USERINTENT::USERINTENT_CANCEL},
    {"back", D1USERINTENT::USERINTENT_BACK},       {"action1", D1USERINTENT::USERINTENT_ACTION1},
    {"action2", D1USERINTENT::USERINTENT_ACTION2}, {"action3", D1USERINTENT::USERINTENT_ACTION3},
    {"action4", D1USERINTENT::USERINTENT_ACTION4}, {"up", kNoUserIntentCode},
    {"down", kNoUserIntentCode},                   {"updown", kNoUserIntentCode},
    {"leftright", kNoUserIntentCode},              {"dpad", kNoUserIntentCode},
};

}  // namespace

std::span<const UserIntentType> UserIntentTypes() { return kUserIntents; }

// The match is exact and case-sensitive: "action2" gives 912, "Action2" gives -1.
int UserIntentCode(std::string_view name) {
  for (const auto& intent : kUserIntents)
    if (intent.name == name) return intent.code;
  return kNoUserIntentCode;
}

std::string_view UserIntentName(int code) {
  // Five rows share -1, so without this check the loop would answer "up", the first of them, for a
  // code that names no intent.
  if (code == kNoUserIntentCode) return {};
  for (const auto& intent : kUserIntents)
    if (intent.code == code) return intent.name;
  return {};
}

}  // namespace qb
