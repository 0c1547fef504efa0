// qdx.cpp -- QDX's rules: commands from keys, the keypad and typed letters, turns, fights, items and
// levels. The world moves only when the player spends a turn.
#include "qdx/Qdx.h"

#include "qdx/Monsters.h"

#include <algorithm>
#include <cstdlib>

namespace qb::games::qdx {
namespace {

constexpr int kDirKeys = key::kUp | key::kDown | key::kLeft | key::kRight;
// Counted in steps by Gather: the first repeat falls on the first multiple of 3 past 8, so a held
// key fires at its press and then at steps 9, 12, 15 and on.
constexpr int kRepeatDelay = 8, kRepeatEvery = 3;  // a held key repeats, as a keyboard does
// Steps between the last death and EndGame, during which the closing message stays up and input is
// ignored.
constexpr int kDeathHold = 45;
// Limits the typed commands only; Gather may still append one held-key or touch command and one
// quaff after them.
constexpr size_t kMaxCommandsPerStep = 16;
constexpr int kMaxDeepest = 999;  // what the data block keeps; a larger number marks a damaged block

// Opposite keys cancel, so left + right + up gives (0, -1), straight up. The result indexes
// kSteps; -1 means no direction, which is how Gather tells that no arrow counts.
int DirFromKeys(int held) {
  int dx = (held & key::kRight ? 1 : 0) - (held & key::kLeft ? 1 : 0);
  int dy = (held & key::kDown ? 1 : 0) - (held & key::kUp ? 1 : 0);
  for (int d = 0; d < 8; ++d)
    if (kSteps[static_cast<size_t>(d)].x == dx && kSteps[static_cast<size_t>(d)].y == dy) return d;
  return -1;
}

// Typed characters: the number pad digits, the hjklyubn letters, and one letter per command. Space is
// not one: it is also a mapped key (FIRE2 by default), and one press must not do two things.
std::pair<Command, int> CommandFor(int code) {
  // The index found here is used directly as the direction, so these letters, kMotion8 and kSteps
  // must all keep the same order: 'l' sits at index 2 and therefore moves along kSteps[2].
  static const char kLetters[] = "kulnjbhy";
  for (int d = 0; d < 8; ++d)
    if (code == kMotion8[d] || code == kLetters[d]) return {Command::Move, d};
  // The second value matters only for Help here, where 0 opens it and 1 does not; the other
  // commands in this switch ignore it.
  switch (code) {
    case intent::kReturn: case intent::kAccept: case intent::kAction1: case 'f': return {Command::Act, 0};
    case 'x': case intent::kAction4: return {Command::Explore, 0};
    case '>': return {Command::Stairs, 0};
    case 'q': case intent::kAction2: return {Command::Quaff, 0};
    case 'r': case intent::kAction3: return {Command::Read, 0};
    case '5': case '.': case 's': return {Command::Rest, 0};
    case '?': return {Command::Help, 0};
    case intent::kCancel: case intent::kBack: return {Command::Help, 1};  // closes the help only
    default: return {Command::None, 0};
  }
}

// A diagonal step counts as one, so a result of 1 means exactly the eight neighbouring cells and 0
// the same cell.
int Chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

std::string The(const MonsterKind& k) { return std::string("the ") + k.name; }

// Lets The() serve in the middle and at the start of a sentence: "the rat" becomes "The rat". Only
// a leading a to z changes, and an empty string comes back as it is.
std::string Capital(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  return s;
}

}  // namespace

Qdx::Qdx() : ArcadeGame('X', 2000) {  // 'Q' is QRV's
  style.background = ega::kBlack;
  style.title = qpal::kFire + 3;
  style.text = ega::kWhite;
  style.accent = ega::kYellow;
  style.dim = qpal::kStone + 2;
  style.shadow = ega::kBlack;
}

void Qdx::KeyLabels(Results& out) const {
  out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Up, "up");
  out.KeyLabel(KeySlot::Down, "down").KeyLabel(KeySlot::Fire2, "quaff").KeyLabel(KeySlot::Fire1, "act");
  // The keypad types digits only in a round; outside one it steers the initials entry with keys.
  out.Add("motion8:", CurrentPhase() == Phase::Playing ? kMotion8 : "");
}

// Refuses a depth above 999 before touching deepest_, so a damaged block leaves the old record in
// place. Descend caps the record at the same limit, so a record made in play passes this test.
bool Qdx::ReadExtra(ByteReader& in) {
  unsigned d = in.U16();
  if (d > static_cast<unsigned>(kMaxDeepest)) return false;
  deepest_ = static_cast<int>(d);
  return true;
}

// The canvas size is kept because TouchedCell needs it later to turn a touch into a map cell, when
// no canvas is at hand.
void Qdx::OnReset(Context&, Canvas& canvas) {
  canvasW_ = canvas.Width();
  canvasH_ = canvas.Height();
  SetPalette(QdxPalette());
  help_ = false;
  deathFrames_ = 0;
  messages_.clear();
}

void Qdx::NewGame(Context& ctx, Results& out) {
  level_ = 1;
  xp_ = weapon_ = armour_ = gold_ = scrolls_ = 0;
  potions_ = 1;
  turn_ = kills_ = 0;
  deathFrames_ = repeatFrames_ = 0;
  touchArmed_ = false;
  help_ = false;
  // Comes after the level and equipment resets, so the new round's health does not draw on the
  // last round's stats.
  hp_ = MaxHp();
  messages_.clear();
  NewLevel(ctx);
  Say("You enter the dungeon. Find the stairs > and go deeper!", Attr(ega::kYellow));
  out.Add("motion8:", kMotion8);
  out.Sound("qdx_stairs");
}

// Builds the level for the depth in wave, so Descend has to raise wave before calling this. The
// map comes first, then the player's place, then items and monsters, because each placement checks
// against what already stands there. Pointers into monsters_ or items_ do not survive the call.
void Qdx::NewLevel(Context& ctx) {
  map_.Generate(ctx.rng);
  player_ = map_.Start();
  monsters_.clear();
  items_.clear();
  int depth = wave;
  // Tries 20 random cells of the room and gives (-1, -1) if each was taken. Callers then skip the
  // item or monster, so a crowded level simply holds fewer. It also keeps items to one a cell,
  // which PickUp counts on.
  auto freeSpot = [&](int room) {
    for (int tries = 0; tries < 20; ++tries) {
      Point p = map_.RandomSpotIn(room, ctx.rng);
      bool taken = p == player_ || map_.At(p) == Tile::Stairs ||
                   std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.at == p; }) ||
                   std::any_of(monsters_.begin(), monsters_.end(), [&](const Monster& m) { return m.at == p; });
      if (!taken) return p;
    }
    return Point{-1, -1};
  };
  int rooms = static_cast<int>(map_.Rooms().size());
  auto anyRoom = [&] { return ctx.rng.Below(rooms); };
  // Adding 1 to rooms - 1 and wrapping round can't land on the start room, so no monster begins in
  // the room where the player arrives. With 6 rooms, start room 4 and a draw of 3, the result is 7
  // % 6 = room 1. It relies on the map having at least two rooms.
  auto otherRoom = [&] { return (map_.StartRoom() + ctx.rng.Range(1, rooms - 1)) % rooms; };
  auto place = [&](ItemKind kind, int value) {
    Point p = freeSpot(anyRoom());
    if (p.x >= 0) items_.push_back({p, kind, value});
  };
  // Depth 1 gives 3 piles of 5 to 18 gold; the number of piles stops growing at 7, reached at
  // depth 8, while their value keeps rising.
  for (int i = 0, n = std::min(3 + depth / 2, 7); i < n; ++i) place(ItemKind::Gold, ctx.rng.Range(5, 10 + 8 * depth));
  for (int i = 0, n = ctx.rng.Chance(40) ? 2 : 1; i < n; ++i) place(ItemKind::Potion, 0);
  if (ctx.rng.Chance(45)) place(ItemKind::Scroll, 0);
  if (ctx.rng.Chance(30)) place(ItemKind::Weapon, 0);
  if (ctx.rng.Chance(25)) place(ItemKind::Armour, 0);
  // Counts the kinds allowed at this depth by stopping at the first one that is too deep, so
  // kKinds must be sorted by minDepth and its first kind must be allowed at depth 1.
  int unlocked = 0;
  while (unlocked < kKindCount && kKinds[unlocked].minDepth <= depth) ++unlocked;
  // 4 monsters at depth 1, 6 at depth 2, and the cap of 18 from depth 10 on.
  for (int i = 0, n = std::min(3 + depth * 3 / 2, 18); i < n; ++i) {
    // Mostly the newest kinds this deep, sometimes any older one.
    int kind = ctx.rng.Chance(60) ? std::max(0, unlocked - 1 - ctx.rng.Below(3)) : ctx.rng.Below(unlocked);
    const MonsterKind& k = kKinds[kind];
    Point p = freeSpot(otherRoom());
    if (p.x < 0) continue;
    // A kind gains a quarter of its base health for each level below its first: 8 health met 3
    // levels deeper becomes 8 + 24 / 4 = 14.
    monsters_.push_back({p, kind, k.hp + k.hp * (depth - k.minDepth) / 4});
  }
  map_.See(player_);
}

void Qdx::Say(std::string text, uint8_t attr) { messages_.emplace_back(std::move(text), attr); }

// Skips the slain, which stay in monsters_ with no health until MonstersTurn removes them. The
// pointer is good only until that list changes.
Monster* Qdx::MonsterAt(Point p) {
  for (auto& m : monsters_)
    if (m.hp > 0 && m.at == p) return &m;
  return nullptr;
}

void Qdx::Gather(const Input& in, const Context& ctx, std::vector<std::pair<Command, int>>& commands) {
  // A controller's buttons arrive both as intents and as FIRE bits: one press, one command.
  bool typedAct = false, typedQuaff = false;
  // The keyboard presets put letters and digits on the mapped keys (a/d/w/s, j/k/i/m, 1 and 2): while
  // one is held its characters (key repeat included) are the key's, not commands of their own.
  bool keyHeld = ctx.Keyboard() && in.Held(kDirKeys | key::kFire1 | key::kFire2);
  for (int code : in.typed) {
    if (commands.size() >= kMaxCommandsPerStep) break;
    // Only printable characters are dropped; codes outside that range still reach CommandFor while
    // a key is held.
    if (keyHeld && code > ' ' && code < 127) continue;
    auto c = CommandFor(code);
    if (c.first != Command::None) commands.push_back(c);
    typedAct = typedAct || c.first == Command::Act;
    typedQuaff = typedQuaff || c.first == Command::Quaff;
  }
  int dir = DirFromKeys(in.held & kDirKeys);
  bool fire = in.Held(key::kFire1);
  // A finger on the picture walks towards the cell under it; the touch that started the round
  // does not count until it is lifted.
  if (in.touchBegan) touchArmed_ = true;
  bool touch = in.touching && touchArmed_;
  int cell = touch ? TouchedCell(in.touchX, in.touchY) : -1;
  // The press may be one key, but the direction comes from all the arrows held: pressing right
  // while up is down moves diagonally at once.
  if (in.Pressed(kDirKeys) && dir >= 0) {
    commands.emplace_back(Command::Move, dir);
    repeatFrames_ = 0;
  } else if (in.Pressed(key::kFire1)) {
    if (!typedAct) commands.emplace_back(Command::Act, 0);
    repeatFrames_ = 0;
  } else if (touch && in.touchBegan) {
    // For Travel the second value is a packed cell index, which Perform splits again into x and y.
    // A touch off the map passes -1 with Act, which ignores it.
    commands.emplace_back(cell >= 0 ? Command::Travel : Command::Act, cell);
    repeatFrames_ = 0;
  } else if (dir >= 0 || fire || touch) {
    if (++repeatFrames_ > kRepeatDelay && repeatFrames_ % kRepeatEvery == 0) {
      if (dir >= 0) commands.emplace_back(Command::Move, dir);
      else if (fire || cell < 0) commands.emplace_back(Command::Act, 0);
      else if (cell != player_.y * kMapW + player_.x) commands.emplace_back(Command::Travel, cell);  // arrived: stop
    }
  }
  // Stands outside the chain above, so a quaff can join a move in the same step. It answers to the
  // press alone: holding the key must not drink potion after potion.
  if (in.Pressed(key::kFire2) && !typedQuaff) commands.emplace_back(Command::Quaff, 0);
}

// Each step gathers the input into commands and performs them in order; a command that spends a
// turn runs EndTurn before the next one starts. After the last death the steps only count
// deathFrames_ down, and EndGame is called once, when it reaches zero.
void Qdx::PlayStep(const Input& in, Context& ctx, Results& out) {
  if (deathFrames_ > 0) {
    if (--deathFrames_ == 0) {
      EndGame(ctx, out);
      out.Add("motion8:", "");
    }
    return;
  }
  commands_.clear();
  Gather(in, ctx, commands_);
  for (auto [command, dir] : commands_) {
    // A command earlier in the same step may have ended the last life; the rest of the queue must
    // not move a dead player.
    if (deathFrames_ > 0) break;
    Perform(command, dir, ctx, out);
  }
}

void Qdx::Perform(Command c, int dir, Context& ctx, Results& out) {
  if (help_) {  // any command closes the help; it costs no turn
    help_ = false;
    return;
  }
  if (c == Command::Help) {
    // Opens on '?' (0) and stays shut on cancel or back (1). Returning here keeps the current
    // messages, since they are cleared only further down.
    help_ = dir == 0;
    return;
  }
  // The messages belong to one command: everything said from here through EndTurn shows together,
  // and the next command wipes it.
  messages_.clear();
  bool turn = false;
  switch (c) {
    case Command::Move: turn = MoveOrAttack(dir, ctx, out); break;
    case Command::Act: turn = Act(ctx, out); break;
    case Command::Explore:
      turn = Explore(ctx, out);
      if (!turn) Say("Nothing left to explore here. Find the stairs >.");
      break;
    case Command::Stairs:
      // Descend leaves turn false, so the monsters of the new level get no move before the player
      // has seen it.
      if (map_.At(player_) == Tile::Stairs) Descend(ctx, out);
      else turn = TravelToStairs(ctx, out);
      break;
    case Command::Quaff:
      if (potions_ <= 0) {
        Say("You have no potions.");
      } else if (hp_ >= MaxHp()) {
        Say("You are not hurt.");
      } else {
        --potions_;
        // Heals 12 at level 1 and 16 at level 3, never beyond MaxHp(). A refused potion is neither
        // used up nor costs a turn.
        hp_ = std::min(MaxHp(), hp_ + 10 + 2 * level_);
        Say("You drink a potion and feel much better.", Attr(ega::kLightMagenta));
        out.Sound("qdx_quaff");
        turn = true;
      }
      break;
    case Command::Read:
      if (scrolls_ <= 0) {
        Say("You have no scrolls.");
      } else {
        --scrolls_;
        int room = ctx.rng.Below(static_cast<int>(map_.Rooms().size()));
        Point p = map_.RandomSpotIn(room, ctx.rng);
        if (!MonsterAt(p)) player_ = p;
        map_.RevealAll();
        Say("The scroll flares: the level's map fills your mind and you are elsewhere!", Attr(ega::kWhite));
        out.Sound("qdx_teleport");
        turn = true;
      }
      break;
    case Command::Rest: Say("You rest a moment."); turn = true; break;
    case Command::Travel: turn = TravelTo({dir % kMapW, dir / kMapW}, ctx, out); break;
    default: break;
  }
  if (turn) EndTurn(ctx, out);
}

// Returns true when the turn is spent, by a blow or a step; a blocked way costs nothing. Explore
// and the travel methods end here too, so a monster standing on their path is attacked rather than
// walked into.
bool Qdx::MoveOrAttack(int dir, Context& ctx, Results& out) {
  Point s = kSteps[static_cast<size_t>(std::clamp(dir, 0, 7))];
  Point to{player_.x + s.x, player_.y + s.y};
  // The step test also guards the attack: a monster next to the player can't be struck where the
  // map forbids the step, such as diagonally through a doorway. MonstersTurn holds monsters to the
  // same rule.
  if (Monster* m = MonsterAt(to); m && map_.CanStep(player_, to)) {
    Attack(*m, ctx, out);
    return true;
  }
  if (!map_.CanStep(player_, to)) {
    Say(map_.At(to) == Tile::Door || map_.At(player_) == Tile::Door ? "Doorways are entered straight on."
                                                                     : "A solid wall blocks the way.");
    return false;
  }
  player_ = to;
  PickUp(out);
  if (map_.At(player_) == Tile::Stairs) Say("Stairs lead down. Press > or act to descend.", Attr(ega::kWhite));
  return true;
}

void Qdx::PickUp(Results& out) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!(items_[i].at == player_)) continue;
    // A copy, because the erase below shifts the later items down and a reference would then show
    // another item or none.
    Item it = items_[i];
    items_.erase(items_.begin() + static_cast<long>(i));
    switch (it.kind) {
      case ItemKind::Gold:
        gold_ += it.value;
        AddScore(it.value);
        Say("You pick up " + std::to_string(it.value) + " gold.", Attr(ega::kYellow));
        out.Sound("qdx_gold");
        break;
      case ItemKind::Potion: ++potions_; Say("You find a healing potion.", Attr(ega::kLightMagenta)); out.Sound("qdx_pickup"); break;
      case ItemKind::Scroll: ++scrolls_; Say("You find a scroll of escape.", Attr(ega::kWhite)); out.Sound("qdx_pickup"); break;
      case ItemKind::Weapon: ++weapon_; Say("You find a finer blade! Attack +1.", Attr(ega::kLightCyan)); out.Sound("qdx_pickup"); break;
      case ItemKind::Armour: ++armour_; Say("You strap on better armour. Armour +1.", Attr(ega::kCyan)); out.Sound("qdx_pickup"); break;
    }
    return;
  }
}

// The step down a distance field to the neighbour nearest its target, or -1.
int Qdx::DirToward(const Dungeon::DistanceMap& distance) const {
  // Starting from the player's own distance admits only strictly nearer cells, so the walk can't
  // circle. On the target itself, or where no neighbour is nearer, the answer is -1; among equals
  // the first in kSteps wins. The field has to be measured from the target, not from the player.
  int here = distance[Dungeon::Index(player_)], best = -1;
  for (int d = 0; d < 8; ++d) {
    Point q{player_.x + kSteps[static_cast<size_t>(d)].x, player_.y + kSteps[static_cast<size_t>(d)].y};
    if (!Dungeon::InMap(q) || !map_.CanStep(player_, q)) continue;
    int v = distance[Dungeon::Index(q)];
    if (v < here) here = v, best = d;
  }
  return best;
}

bool Qdx::Explore(Context& ctx, Results& out) {
  // The nearest known item, or the nearest known cell at the edge of the unknown.
  Dungeon::DistanceMap fromPlayer;
  map_.Distances(player_, true, fromPlayer);
  Point target{-1, -1};
  // Starting at kUnreachable lets the d >= best test below also throw out cells that can't be
  // reached.
  int best = Dungeon::kUnreachable;
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      Point p{x, y};
      int d = fromPlayer[Dungeon::Index(p)];
      if (d == 0 || d >= best) continue;
      bool item = std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.at == p; });
      // The edge of the known: a passage or a room goes on into the unseen (bare rock does not).
      bool edge = false;
      for (Point s : kSteps) {
        Point q{x + s.x, y + s.y};
        edge = edge || (Dungeon::InMap(q) && !map_.Seen(q) && map_.At(q) != Tile::Rock);
      }
      if (item || edge) best = d, target = p;
    }
  if (target.x < 0) return false;
  Dungeon::DistanceMap toTarget;
  // The first field found the nearest target; this second one, measured from that target, is what
  // DirToward can walk down. Only one step is taken, and the target is chosen afresh at the next
  // command.
  map_.Distances(target, true, toTarget);
  int dir = DirToward(toTarget);
  return dir >= 0 && MoveOrAttack(dir, ctx, out);
}

bool Qdx::TravelToStairs(Context& ctx, Results& out) {
  if (!map_.Seen(map_.Stairs())) {
    Say("You have not found the stairs down yet.");
    return false;
  }
  Dungeon::DistanceMap toStairs;
  map_.Distances(map_.Stairs(), true, toStairs);
  int dir = DirToward(toStairs);
  return dir >= 0 && MoveOrAttack(dir, ctx, out);
}

// The map cell under a touch (as an index y * kMapW + x), or -1 off the map. The shell lays the 80 x 25
// cells over the picture's full width, a 4 : 3 text area centred on its height.
int Qdx::TouchedCell(int x, int y) const {
  // On a 320 x 256 canvas the text area is 240 high and starts at y = 8. A touch at (100, 68)
  // gives column 100 * 80 / 320 = 25 and text row 60 * 25 / 240 = 6, which is map row 5.
  int areaH = canvasW_ * 3 / 4, top = (canvasH_ - areaH) / 2;
  // Integer division rounds toward zero, so without the x test a touch just left of the picture
  // would count as column 0. The width test keeps the next line from dividing by zero.
  if (x < 0 || y < top || canvasW_ <= 0 || areaH <= 0) return -1;
  // The 1 taken off accounts for the text row above the map; a touch on that row becomes row -1
  // and fails InMap.
  int col = x * kCols / canvasW_, row = (y - top) * kRows / areaH - 1;
  return Dungeon::InMap({col, row}) ? row * kMapW + col : -1;
}

bool Qdx::TravelTo(Point target, Context& ctx, Results& out) {
  // There is no step to take on the player's own cell, so a tap there does the obvious thing
  // instead, such as going down the stairs.
  if (target == player_) return Act(ctx, out);
  Dungeon::DistanceMap toTarget;
  map_.Distances(target, true, toTarget);
  int dir = map_.Seen(target) ? DirToward(toTarget) : -1;
  if (dir < 0) {
    Say("You know no way there.");
    return false;
  }
  return MoveOrAttack(dir, ctx, out);
}

// The obvious thing: fight what is next to you, take the stairs, close in on what you see, explore.
bool Qdx::Act(Context& ctx, Results& out) {
  // Picks the neighbour with the least health, to cut the number of attackers soonest; among
  // equals the first in the list.
  Monster* target = nullptr;
  for (auto& m : monsters_)
    if (m.hp > 0 && Chebyshev(m.at, player_) == 1 && map_.CanStep(player_, m.at) && (!target || m.hp < target->hp)) target = &m;
  if (target) {
    Attack(*target, ctx, out);
    return true;
  }
  if (map_.At(player_) == Tile::Stairs) {
    Descend(ctx, out);
    // False although something happened: the turn must not run on, or the new level's monsters
    // would act at once. It is the one path through Act that spends no turn.
    return false;
  }
  Dungeon::DistanceMap fromPlayer;
  map_.Distances(player_, false, fromPlayer);
  Monster* nearest = nullptr;
  for (auto& m : monsters_)
    if (m.hp > 0 && map_.Visible(m.at) && fromPlayer[Dungeon::Index(m.at)] < Dungeon::kUnreachable &&
        (!nearest || fromPlayer[Dungeon::Index(m.at)] < fromPlayer[Dungeon::Index(nearest->at)]))
      nearest = &m;
  if (nearest) {
    Dungeon::DistanceMap toMonster;
    map_.Distances(nearest->at, false, toMonster);
    int dir = DirToward(toMonster);
    if (dir >= 0 && MoveOrAttack(dir, ctx, out)) return true;
  }
  if (Explore(ctx, out)) return true;
  if (TravelToStairs(ctx, out)) return true;
  Say("You wait.");
  return true;
}

void Qdx::Attack(Monster& m, Context& ctx, Results& out) {
  const MonsterKind& k = kKinds[m.kind];
  // Set before the roll, so even a miss wakes a sleeper.
  m.awake = true;
  // 80% at level 1, rising by 2 a level to the cap of 95 at level 9.
  if (!ctx.rng.Chance(std::min(95, 78 + 2 * level_))) {
    Say("You miss " + The(k) + ".");
    out.Sound("qdx_miss");
    return;
  }
  // With one finer blade at level 2 this is 1 to 5, plus 1.
  int damage = ctx.rng.Range(1, 4 + weapon_) + level_ / 2;
  m.hp -= damage;
  if (m.hp > 0) {
    Say("You hit " + The(k) + ".");
    out.Sound("qdx_hit");
    return;
  }
  ++kills_;
  AddScore(k.points);
  xp_ += k.points;
  Say("You slay " + The(k) + "! +" + std::to_string(k.points), Attr(ega::kLightGreen));
  out.Sound("qdx_kill");
  // xp_ is a running total and is not spent: level 2 needs 20, level 3 needs 80, level 4 needs
  // 180. The loop lets one kill give several levels, as 85 points at level 1 lead straight to
  // level 3.
  while (xp_ >= 20 * level_ * level_) {
    ++level_;
    hp_ += 4;
    Say("You feel stronger: level " + std::to_string(level_) + "!", Attr(ega::kLightCyan));
    out.Sound("qdx_levelup");
  }
}

void Qdx::MonstersTurn(Context& ctx, Results& out) {
  Dungeon::DistanceMap toPlayer;
  // One field serves every monster, since the player stands still while they move.
  map_.Distances(player_, false, toPlayer);
  for (auto& m : monsters_) {
    if (m.hp <= 0) continue;
    const MonsterKind& k = kKinds[m.kind];
    int d = toPlayer[Dungeon::Index(m.at)];
    if (!m.awake) {
      if ((map_.Visible(m.at) && ctx.rng.Chance(50)) || d <= 2) m.awake = true;
      // Waking takes up the whole turn, so a monster can't strike in the turn it notices the
      // player.
      continue;
    }
    // An action costs 2 and the remainder carries over: speed 2 acts every turn, speed 1 every
    // second turn, and speed 3 once and twice by turns.
    m.energy += k.speed;
    while (m.energy >= 2 && hp_ > 0) {
      m.energy -= 2;
      if (Chebyshev(m.at, player_) == 1 && map_.CanStep(m.at, player_) && !(k.erratic && ctx.rng.Chance(30))) {
        // Each point of armour takes 6 off the 72% chance, down to 25% from 8 points on.
        if (ctx.rng.Chance(std::max(25, 72 - 6 * armour_))) {
          // Damage grows by 1 for every two levels below the kind's first: attack 4 and minDepth 2
          // at depth 7 give 1 to 6.
          int damage = ctx.rng.Range(1, k.attack + std::max(0, wave - k.minDepth) / 2);
          hp_ -= damage;
          Say(Capital(The(k)) + " hits you (" + std::to_string(damage) + ").", Attr(ega::kLightRed));
          out.Sound("qdx_hurt");
        } else {
          Say(Capital(The(k)) + " misses you.");
        }
        continue;
      }
      int dir = -1, here = toPlayer[Dungeon::Index(m.at)];
      // A random first direction varies the choice between equally near cells; a fixed one would
      // always favour the same side.
      int start = ctx.rng.Below(8);
      for (int i = 0; i < 8; ++i) {
        int dd = (start + i) % 8;
        Point q{m.at.x + kSteps[static_cast<size_t>(dd)].x, m.at.y + kSteps[static_cast<size_t>(dd)].y};
        // Keeps monsters off the player and off each other; MonsterAt sees the moves already made
        // this turn.
        if (!Dungeon::InMap(q) || !map_.CanStep(m.at, q) || q == player_ || MonsterAt(q)) continue;
        bool random = k.erratic && ctx.rng.Chance(50);
        if (random) { dir = dd; break; }
        if (toPlayer[Dungeon::Index(q)] < here) here = toPlayer[Dungeon::Index(q)], dir = dd;
      }
      if (dir >= 0) m.at = {m.at.x + kSteps[static_cast<size_t>(dir)].x, m.at.y + kSteps[static_cast<size_t>(dir)].y};
    }
  }
  // Removal waits until the loop is done, because erasing inside it would invalidate the
  // iteration. The player's kills of this turn go here too.
  monsters_.erase(std::remove_if(monsters_.begin(), monsters_.end(), [](const Monster& m) { return m.hp <= 0; }),
                  monsters_.end());
}

void Qdx::EndTurn(Context& ctx, Results& out) {
  ++turn_;
  MonstersTurn(ctx, out);
  if (hp_ <= 0) return LoseLife(ctx, out);
  // A point of health returns every 11 turns at level 1, every 8 at level 6 and every 5 from level
  // 12.
  if (turn_ % std::max(5, 11 - level_ / 2) == 0 && hp_ < MaxHp()) ++hp_;
  // Must follow the monsters' moves and precede NoticeMonsters, which asks what is visible now.
  map_.See(player_);
  NoticeMonsters();
}

// Names each kind of monster the first time one comes into view, so the letters are learnt in play.
void Qdx::NoticeMonsters() {
  for (auto& m : monsters_) {
    if (m.noticed || !map_.Visible(m.at)) continue;
    m.noticed = true;
    const MonsterKind& k = kKinds[m.kind];
    Say(std::string("You see ") + (k.name[0] == 'o' ? "an " : "a ") + k.name + " (" + k.glyph + ").",
        Attr(k.colour));
  }
}

// wave goes up first because the level, the record and the bonus all read it; reaching depth 3
// earns 75 points.
void Qdx::Descend(Context& ctx, Results& out) {
  ++wave;
  deepest_ = std::min(kMaxDeepest, std::max(deepest_, wave));
  AddScore(25 * wave);
  NewLevel(ctx);
  messages_.clear();
  Say("You climb down to depth " + std::to_string(wave) + ". +" + std::to_string(25 * wave), Attr(ega::kYellow));
  out.Message("DEPTH " + std::to_string(wave));
  out.Sound("qdx_stairs");
}

void Qdx::LoseLife(Context& ctx, Results& out) {
  --lives;
  out.Sound("qdx_die");
  if (lives <= 0) {
    Say("You die... Your quest ends at depth " + std::to_string(wave) + ".", Attr(ega::kLightRed));
    deathFrames_ = kDeathHold;
    // hp_ is left at zero or below; from here PlayStep only counts down to EndGame.
    return;
  }
  hp_ = MaxHp();
  Point back = map_.Start();
  // The entrance may be occupied by now, so other cells of the start room are tried.
  for (int tries = 0; tries < 20 && MonsterAt(back); ++tries) back = map_.RandomSpotIn(map_.StartRoom(), ctx.rng);
  player_ = back;
  for (auto& m : monsters_) m.awake = false;  // the dungeon forgets you for a while
  Say("You fall... and wake where you came in. Lives left: " + std::to_string(lives) + ".", Attr(ega::kLightRed));
  // EndTurn returns right after this method, so the view from the new place has to be refreshed
  // here.
  map_.See(player_);
}

std::string Qdx::DebugText() const {
  return "D" + std::to_string(wave) + " T" + std::to_string(turn_) + " M" + std::to_string(monsters_.size());
}

QB_REGISTER_GAME(Qdx, 7);

}  // namespace qb::games::qdx
