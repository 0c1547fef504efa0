// GuiTest.cpp -- buttons, matrix hit tests, scroll views, depth order and real pixels from the GUI pass,
// on a software renderer over a plain surface.
#include "platform/gui/Gui.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

namespace Inject = Input::Inject;

// The size of both the screen and the surface. The height also serves to turn GUI points, with y
// down, into input points, with y up.
constexpr int kW = 320, kH = 240;

// Makes a w by h picture of one colour. Apply comes after the pixel writes, as it does wherever
// these tests change a picture.
std::shared_ptr<Texture2D> Solid(Color32 c, int w = 4, int h = 4) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int i = 0; i < w * h; ++i) t->data()[i] = c;
  t->Apply();
  return t;
}

// An 8×8 frame picture: a red border two pixels wide around a green centre.
std::shared_ptr<Texture2D> RedBorderedGreen() {
  auto t = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      t->SetPixel(x, y, x < 2 || x >= 6 || y < 2 || y >= 6 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
  t->Apply();
  return t;
}

// Runs the GUI without a window: SDL's software renderer draws into a plain surface whose bytes
// the tests read back. Frame plays one whole frame, first injecting events and then running a GUI
// pass, so a click is written as a hover frame, a press frame and a release frame. Tests then look
// at what the buttons returned, at the item list of the last pass, or at pixels, which need a
// frame with draw set. Static state is reset on both sides of a test, and again between the cases
// of many tables so that no press carries over.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStaticStateForTests();
    Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    Screen::SetSize(kW, kH);
    // RGBA32 means the byte order R, G, B, A on any machine, which Pixel relies on when it reads
    // single bytes.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    RenderContext::Set(renderer_);
  }
  void TearDown() override {
    // The shared context lets go of the renderer before it is destroyed, and the renderer goes
    // before the surface it draws into.
    RenderContext::Set(nullptr);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    ResetStaticStateForTests();
  }

  // One frame: input events, then a GUI pass running onGui; drawn when draw is set. Returns onGui's result.
  bool Frame(const std::function<void()>& events, const std::function<bool()>& onGui, bool draw = false) {
    // Events have to be injected between BeginFrame and EndEvents, and the GUI pass runs after
    // both so that it sees the finished input state.
    Input::BeginFrame();
    events();
    Input::EndEvents();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Gui::BeginPass(kW, kH);
    bool result = onGui();
    // Without draw the pass ends with a null renderer. Buttons still answer and the item list is
    // still filled, but the surface stays black.
    Gui::EndPass(draw ? renderer_ : nullptr);
    // SDL may hold drawing commands in a batch; flushing writes them to the surface before a test
    // reads pixels.
    SDL_RenderFlush(renderer_);
    return result;
  }

  // Moves the pointer to a GUI point (y down) and presses or releases the primary button there.
  static std::function<void()> At(Vector2 gui, int button = -1) {
    return [=] {
      // Input counts y upwards and the GUI downwards, so GUI y 30 becomes 240 - 30 = 210.
      Inject::PointerMove({gui.x, kH - gui.y});
      // The default of -1 only moves the pointer and leaves the button as it was, which is how a
      // drag is written.
      if (button >= 0) Inject::PointerButton(0, button == 1);
    };
  }
  static constexpr int kPress = 1, kRelease = 0;

  // Rows are found through the pitch, since a surface row may be longer than width × 4 bytes. The
  // coordinates must lie on the surface because nothing checks them here.
  Color32 Pixel(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  // Tells whether a pixel in r has a channel above 40, so faint edges do not count. The right and
  // bottom edges are excluded, and r must stay within the surface.
  bool AnyLitPixel(const Rect& r) const {
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        Color32 p = Pixel(x, y);
        if (p.r > 40 || p.g > 40 || p.b > 40) return true;
      }
    }
    return false;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  GuiStyle style_;
};

TEST_F(GuiTest, TopmostButtonTakesThePress) {
  struct Case {
    int depthA, depthB;
    bool aFires, bFires;
  };
  // A is called first; with equal depths the later call draws on top and wins.
  const Case cases[] = {{0, -10, false, true}, {-10, 0, true, false}, {5, 5, false, true}};
  for (const Case& c : cases) {
    // The reset drops the press state of the case before; the screen size is set again for the new
    // case.
    ResetStaticStateForTests();
    Screen::SetSize(kW, kH);
    int firedA = 0, firedB = 0;
    auto gui = [&] {
      Gui::depth = c.depthA;
      firedA += Gui::Button({10, 10, 100, 50}, "A", style_);
      Gui::depth = c.depthB;
      firedB += Gui::Button({60, 20, 100, 50}, "B", style_);
      return true;
    };
    // The point (80, 30) lies in both buttons, since A spans x 10 to 110 and B x 60 to 160, so
    // only depth and call order can decide who gets the press.
    Frame(At({80, 30}), gui);
    Frame(At({80, 30}, kPress), gui);
    Frame(At({80, 30}, kRelease), gui);
    EXPECT_EQ(firedA, c.aFires ? 1 : 0) << c.depthA << " vs " << c.depthB;
    EXPECT_EQ(firedB, c.bFires ? 1 : 0) << c.depthA << " vs " << c.depthB;
  }
}

TEST_F(GuiTest, ButtonFiresOnlyWhenPressAndReleaseFallInside) {
  struct Case {
    Vector2 press, release;
    bool fires;
  };
  const Rect button{100, 100, 80, 40};
  const Case cases[] = {
      {{120, 120}, {130, 125}, true},
      {{120, 120}, {250, 120}, false},  // slid off
      {{50, 50}, {120, 120}, false},    // slid on
  };
  for (const Case& c : cases) {
    ResetStaticStateForTests();
    Screen::SetSize(kW, kH);
    int fired = 0;
    // The comma operator adds the button's result to the count and then returns true, as Frame
    // expects a bool.
    auto gui = [&] { return fired += Gui::Button(button, "OK", style_), true; };
    Frame(At(c.press), gui);
    Frame(At(c.press, kPress), gui);
    // The pointer moves with the button still down. Nothing may fire yet; that waits for the
    // release.
    Frame(At(c.release), gui);
    EXPECT_EQ(fired, 0);
    Frame(At(c.release, kRelease), gui);
    EXPECT_EQ(fired, c.fires ? 1 : 0) << c.press.x << "," << c.press.y << " → " << c.release.x;
    // A further frame without events shows that the release is not counted twice.
    Frame([] {}, gui);
    EXPECT_EQ(fired, c.fires ? 1 : 0) << "fires once";
  }
}

TEST_F(GuiTest, ButtonLooksFollowThePointer) {
  auto gui = [&] {
    Gui::Button({0, 0, 50, 50}, "X", style_);
    Gui::Button({60, 0, 50, 50}, "Y", style_);
    return true;
  };
  // Reads the hover and press flags of the i-th item of the last pass, counted here in call order.
  auto look = [](int i) { return std::pair{Gui::LastPassItems()[i].hovered, Gui::LastPassItems()[i].active}; };
  Frame(At({10, 10}), gui);
  EXPECT_EQ(look(0), std::pair(true, false));
  EXPECT_EQ(look(1), std::pair(false, false));
  Frame(At({10, 10}, kPress), gui);
  EXPECT_EQ(look(0), std::pair(true, true));
  Frame(At({70, 10}), gui);  // held and dragged onto the other: neither lights up
  EXPECT_EQ(look(0), std::pair(false, false));
  EXPECT_EQ(look(1), std::pair(false, false));
}

TEST_F(GuiTest, ClickWithinOneFrameFires) {
  auto gui = [&] { return Gui::Button({0, 0, 50, 50}, "X", style_); };
  Frame(At({10, 10}), gui);
  // Press and release both arrive before the GUI pass, so the button is already up when
  // Gui::Button runs. The click must still count.
  EXPECT_TRUE(Frame(
      [] {
        Inject::PointerButton(0, true);
        Inject::PointerButton(0, false);
      },
      gui));
}

// A held button keeps its press whatever is drawn before it while it is held.
TEST_F(GuiTest, HeldButtonFiresWhenOtherButtonsComeAndGoBeforeIt) {
  struct Case {
    const char* what;
    bool earlierBefore, earlierWhileHeld;  // whether a button is drawn before the held one
  };
  const Case cases[] = {
      {"an earlier button stops being drawn", true, false},
      {"an earlier button appears", false, true},
  };
  for (const Case& c : cases) {
    ResetStaticStateForTests();
    Screen::SetSize(kW, kH);
    int fired = 0;
    bool held = false;
    auto gui = [&] {
      // The extra button changes how many buttons come before the held one between press and
      // release. An id made from call order alone would shift here and lose the press.
      if (held ? c.earlierWhileHeld : c.earlierBefore) Gui::Button({0, 0, 50, 30}, "A", style_);
      fired += Gui::Button({100, 100, 80, 40}, "held", style_);
      return true;
    };
    Frame(At({120, 120}), gui);
    Frame(At({120, 120}, kPress), gui);
    held = true;
    Frame(At({120, 120}), gui);
    Frame(At({120, 120}, kRelease), gui);
    EXPECT_EQ(fired, 1) << c.what;
  }
}

// A button that wiggles, or scrolls under a finger that stays inside it, is still the button that was pressed.
TEST_F(GuiTest, HeldButtonFiresWhenTheMatrixOrTheScrollMoveIt) {
  struct Case {
    const char* what;
    std::function<void(bool held)> open, close;
  };
  // In both rows the pointer at (140, 120) stays inside the moved button. Scaling x by 1.1 about
  // the centre widens it from 100..180 to 96..184, and scrolling by 5 moves it up from y 100..140
  // to 95..135.
  const Case cases[] = {
      {"scaled about its centre", [](bool held) { Gui::ScaleAroundPivot({held ? 1.1f : 1, 1}, {140, 120}); },
       [](bool) { Gui::matrix = Matrix2D::Identity(); }},
      {"scrolled by a few pixels",
       [](bool held) { Gui::BeginScrollView({0, 0, kW, kH}, {0, held ? 5.0f : 0}, {0, 0, kW, 2 * kH}); },
       [](bool) { Gui::EndScrollView(); }},
  };
  for (const Case& c : cases) {
    ResetStaticStateForTests();
    Screen::SetSize(kW, kH);
    int fired = 0;
    bool held = false;
    auto gui = [&] {
      c.open(held);
      fired += Gui::Button({100, 100, 80, 40}, "moving", style_);
      c.close(held);
      return true;
    };
    Frame(At({140, 120}), gui);
    Frame(At({140, 120}, kPress), gui);
    // The gui lambda reads held by reference, so from here on the button is drawn at its moved
    // place.
    held = true;
    Frame(At({140, 120}), gui);
    Frame(At({140, 120}, kRelease), gui);
    EXPECT_EQ(fired, 1) << c.what;
  }
}

// Buttons with the same text at the same place are still separate buttons: only the topmost fires, and with a
// scope of its own each keeps its press when the other stops being drawn.
TEST_F(GuiTest, AlikeButtonsAreToldApartByOrderOrByScope) {
  const Rect full{0, 0, kW, kH};
  for (bool scoped : {false, true}) {
    ResetStaticStateForTests();
    Screen::SetSize(kW, kH);
    bool backShown = true;
    int backFired = 0, frontFired = 0;
    // Draws one full-screen button without text. Called twice, it gives two buttons alike in
    // rectangle and text, which differ only in depth, call order and, if scoped, the pushed id.
    auto alike = [&](const char* scope, int depth, int& fired) {
      if (scoped) Gui::PushId(scope);
      Gui::depth = depth;
      fired += Gui::Button(full, "", style_);
      if (scoped) Gui::PopId();
    };
    auto gui = [&] {
      if (backShown) alike("back", 0, backFired);
      alike("front", -10, frontFired);
      return true;
    };
    Frame(At({5, 5}), gui);
    Frame(At({5, 5}, kPress), gui);
    Frame(At({5, 5}, kRelease), gui);
    EXPECT_EQ(backFired, 0) << "scoped " << scoped;
    EXPECT_EQ(frontFired, 1) << "scoped " << scoped;
    // The second half takes away the earlier button during a press. Without scopes these two are
    // told apart by their order, so only the scoped run promises to survive that.
    if (!scoped) continue;
    Frame(At({5, 5}, kPress), gui);
    backShown = false;
    Frame(At({5, 5}, kRelease), gui);
    EXPECT_EQ(frontFired, 2) << "the front button's scope keeps its id when the back one goes";
  }
}

TEST_F(GuiTest, TextureDrawnAboveShieldsTheButtonsBeneath) {
  auto dimmer = Solid({0, 0, 0, 255});
  int lowFired = 0, highFired = 0;
  auto gui = [&] {
    Gui::depth = 0;
    lowFired += Gui::Button({10, 10, 60, 30}, "under", style_);
    // The picture sits between the two buttons: above the one at depth 0 and below the one at
    // -200, as lower depths are nearer the viewer.
    Gui::depth = -100;
    Gui::color = {0, 0, 0, 0.8f};
    Gui::DrawTexture({0, 0, kW, kH}, dimmer);
    Gui::color = Color::White();
    Gui::depth = -200;
    highFired += Gui::Button({100, 10, 60, 30}, "over", style_);
    return true;
  };
  // The first point lies on "under" and the second on "over". The picture covers both, but may
  // only block the button beneath it.
  for (Vector2 p : {Vector2{20, 20}, Vector2{110, 20}}) {
    Frame(At(p), gui);
    Frame(At(p, kPress), gui);
    Frame(At(p, kRelease), gui);
  }
  EXPECT_EQ(lowFired, 0);
  EXPECT_EQ(highFired, 1);
}

TEST_F(GuiTest, AClickThroughPictureLeavesTheButtonBeneathItsPresses) {
  auto smiley = Solid({255, 255, 0, 255});
  int fired = 0;
  auto gui = [&] {
    fired += Gui::Button({10, 10, 60, 30}, "under", style_);
    Gui::depth = -1000;
    // Without this flag the full-screen picture on top would take the press, as the dimmer does in
    // the test before.
    Gui::clickThrough = true;
    Gui::DrawTexture({0, 0, kW, kH}, smiley);
    return true;
  };
  Frame(At({20, 20}), gui);
  Frame(At({20, 20}, kPress), gui);
  Frame(At({20, 20}, kRelease), gui);
  EXPECT_EQ(fired, 1);
  Gui::BeginComponent();
  EXPECT_FALSE(Gui::clickThrough) << "each component starts without it";
}

TEST_F(GuiTest, HitTestsUndoTheMatrix) {
  struct Case {
    const char* what;
    std::function<void()> transform;
    Rect button;
    Vector2 point;
    bool hits;
  };
  // At scale 2 the button given as 10..30 is drawn at 20..60. So (50, 50) must hit, while (15,
  // 15), inside the given rectangle only, must miss.
  const Case cases[] = {
      {"scaled, inside the drawn rect", [] { Gui::ScaleAroundPivot({2, 2}, {0, 0}); }, {10, 10, 20, 20}, {50, 50}, true},
      {"scaled, inside only the given rect", [] { Gui::ScaleAroundPivot({2, 2}, {0, 0}); }, {10, 10, 20, 20},
       {15, 15}, false},
      // 100×20 turned a quarter about its centre (150, 110) stands 20 wide and 100 high.
      {"rotated, along the turned bar", [] { Gui::RotateAroundPivot(90, {150, 110}); }, {100, 100, 100, 20},
       {150, 70}, true},
      {"rotated, where the bar was", [] { Gui::RotateAroundPivot(90, {150, 110}); }, {100, 100, 100, 20},
       {110, 110}, false},
  };
  for (const Case& c : cases) {
    ResetStaticStateForTests();
    Screen::SetSize(kW, kH);
    int fired = 0;
    auto gui = [&] {
      c.transform();
      fired += Gui::Button(c.button, "M", style_);
      // The matrix goes back to identity once the button has been called, so the button has to
      // take its transform at the call.
      Gui::matrix = Matrix2D::Identity();
      return true;
    };
    Frame(At(c.point), gui);
    Frame(At(c.point, kPress), gui);
    Frame(At(c.point, kRelease), gui);
    EXPECT_EQ(fired, c.hits ? 1 : 0) << c.what;
  }
}

TEST_F(GuiTest, RotatedItemReportsItsScreenBounds) {
  Frame([] {}, [&] {
    Gui::RotateAroundPivot(90, {150, 110});
    Gui::Label({100, 100, 100, 20}, "turned", style_);
    return true;
  });
  ASSERT_EQ(Gui::LastPassItems().size(), 1u);
  // A quarter turn about the centre (150, 110) swaps the sides: 100 × 20 becomes 20 × 100, which
  // spans x 140 to 160 and y 60 to 160. The near comparison leaves room for rounding in the
  // rotation.
  Rect r = Gui::LastPassItems()[0].rect;
  EXPECT_NEAR(r.x, 140, 1e-3);
  EXPECT_NEAR(r.y, 60, 1e-3);
  EXPECT_NEAR(r.width, 20, 1e-3);
  EXPECT_NEAR(r.height, 100, 1e-3);
}

TEST_F(GuiTest, ScrollViewOffsetsAndClipsItsContent) {
  const Rect view{100, 100, 120, 60};
  auto white = Solid({255, 255, 255, 255});
  int topFired = 0;
  auto gui = [&] {
    // Content y 0 lands at 100 - 50 = 50 on screen. The button therefore sits at y 50 to 90,
    // wholly above the view, and the texture starts at 50 + 60 = 110.
    Gui::BeginScrollView(view, {0, 50}, {0, 0, 120, 400});
    topFired += Gui::Button({0, 0, 120, 40}, "top", style_);  // scrolled out above the view
    Gui::DrawTexture({0, 60, 120, 200}, white);
    Gui::EndScrollView();
    return true;
  };
  Frame([] {}, gui, true);
  auto items = Gui::LastPassItems();
  ASSERT_EQ(items.size(), 2u);
  // The listed rectangles are moved by the scroll but not clipped, so the button is reported
  // although none of it shows.
  EXPECT_EQ(items[0].rect, (Rect{100, 50, 120, 40}));
  EXPECT_EQ(items[1].rect, (Rect{100, 110, 120, 200}));
  // The texture starts 10 pixels into the view and is cut at its bottom edge.
  EXPECT_EQ(Pixel(150, 105).r, 0);
  EXPECT_EQ(Pixel(150, 115).r, 255);
  // The view ends at y 160, so row 159 is still white and row 161 is cut off, though the texture
  // would run on to 310.
  EXPECT_EQ(Pixel(150, 159).r, 255);
  EXPECT_EQ(Pixel(150, 161).r, 0);
  // A press on the visible part of the scrolled-out button, outside the view, is no press on it.
  Frame(At({150, 80}, kPress), gui);
  Frame(At({150, 80}, kRelease), gui);
  EXPECT_EQ(topFired, 0);
}

TEST_F(GuiTest, LowerDepthDrawsOnTopAndEqualDepthsKeepCallOrder) {
  auto red = Solid({255, 0, 0, 255}), green = Solid({0, 255, 0, 255}), blue = Solid({0, 0, 255, 255});
  Frame([] {}, [&] {
    Gui::depth = -5;
    Gui::DrawTexture({0, 0, 40, 40}, red);
    Gui::depth = 10;
    Gui::DrawTexture({0, 0, 80, 80}, blue);  // called later but deeper: underneath
    Gui::depth = -5;
    Gui::DrawTexture({20, 0, 40, 40}, green);  // same depth as red, called later: above it
    return true;
  }, true);
  // The three samples are red over blue, green over both others, and blue alone.
  EXPECT_EQ(Pixel(10, 10), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(30, 10), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(70, 70), (Color32{0, 0, 255, 255}));
  auto items = Gui::LastPassItems();
  // Items are listed in call order, while drawIndex gives the painting order. Blue was called
  // second but painted first, so items[1] has index 0.
  EXPECT_EQ(items[1].drawIndex, 0);
  EXPECT_EQ(items[0].drawIndex, 1);
  EXPECT_EQ(items[2].drawIndex, 2);
}

TEST_F(GuiTest, TexturesShowRowZeroAtTheBottomAndTexCoordsSelectAndFlip) {
  auto tex = std::make_shared<Texture2D>(1, 2);
  tex->SetPixel(0, 0, {255, 0, 0, 255});  // row 0: the bottom of the picture
  tex->SetPixel(0, 1, {0, 0, 255, 255});
  tex->Apply();
  Frame([] {}, [&] {
    Gui::DrawTexture({0, 0, 20, 40}, tex);
    // The coordinates start at the top, v = 1, and run down with height -1, which turns the
    // picture over.
    Gui::DrawTextureWithTexCoords({40, 0, 20, 40}, tex, {0, 1, 1, -1});  // flipped
    // Starting at v 0.5 with height 0.5 selects only row 1, so the whole rectangle is blue.
    Gui::DrawTextureWithTexCoords({80, 0, 20, 40}, tex, {0, 0.5f, 1, 0.5f});  // the top row only
    return true;
  }, true);
  EXPECT_EQ(Pixel(10, 5).b, 255);
  EXPECT_EQ(Pixel(10, 35).r, 255);
  EXPECT_EQ(Pixel(50, 5).r, 255);
  EXPECT_EQ(Pixel(50, 35).b, 255);
  EXPECT_EQ(Pixel(90, 5).b, 255);
  EXPECT_EQ(Pixel(90, 35).b, 255);
}

// The draw keeps prepared copies of a picture (a plain fill, a tinted copy, a stretched or turned copy with
// blending); each must follow the picture when it changes, and each must look like the picture drawn plainly.
TEST_F(GuiTest, PreparedCopiesOfAPictureFollowItWhenItChanges) {
  struct Case {
    const char* what;
    Color tint;
    Rect rect;
    float degrees;
    Color32 before, after;  // the picture's one colour, then two colours (so it is no plain fill)
  };
  const Case cases[] = {
      {"one colour", Color::White(), {10, 10, 40, 40}, 0, {200, 0, 0, 255}, {0, 200, 0, 255}},
      {"tinted", {1, 0.5f, 1, 1}, {10, 10, 4, 4}, 0, {200, 0, 200, 255}, {0, 200, 0, 255}},
      {"stretched", Color::White(), {10, 10, 40, 40}, 0, {200, 0, 0, 255}, {0, 200, 0, 255}},
      {"turned", Color::White(), {10, 10, 40, 40}, 30, {200, 0, 0, 255}, {0, 200, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tex = Solid(c.before);
    auto draw = [&] {
      Gui::color = c.tint;
      // With 0 degrees this leaves the matrix as it is, so one lambda serves all the cases.
      Gui::RotateAroundPivot(c.degrees, c.rect.center());
      Gui::DrawTexture(c.rect, tex);
      return true;
    };
    // One odd pixel keeps the picture from being a plain fill. It is the top right corner, which
    // stretched to 40 × 40 covers x 40 to 50 and y 10 to 20, away from the sample at (30, 11).
    if (std::string(c.what) != "one colour") tex->SetPixel(3, 3, {1, 2, 3, 255});  // two colours
    tex->Apply();
    Frame([] {}, draw, true);
    const int cx = static_cast<int>(c.rect.x + c.rect.width / 2), cy = static_cast<int>(c.rect.y + 1);
    // A turned square no longer covers its own top edge evenly, so that case is sampled at its
    // centre.
    const int sampleY = c.degrees == 0 ? cy : static_cast<int>(c.rect.y + c.rect.height / 2);
    EXPECT_NEAR(Pixel(cx, sampleY).r, c.before.r * c.tint.r, 2);
    EXPECT_NEAR(Pixel(cx, sampleY).b, c.before.b * c.tint.b, 2);
    // Overwrites all 4 × 4 pixels in the same texture object, so a prepared copy found by object
    // alone would still show the old colour.
    for (int i = 0; i < 16; ++i) tex->data()[i] = c.after;
    if (std::string(c.what) != "one colour") tex->SetPixel(3, 3, {1, 2, 3, 255});
    tex->Apply();
    Frame([] {}, draw, true);
    // In the tinted case green is expected at 200 × 0.5 = 100, so the tint must be applied to the
    // new pixels as well.
    EXPECT_NEAR(Pixel(cx, sampleY).g, c.after.g * c.tint.g, 2);
    EXPECT_NEAR(Pixel(cx, sampleY).r, 0, 2);
  }
}

TEST_F(GuiTest, BackgroundKeepsItsBorderAtPixelSize) {
  style_.normal.background = RedBorderedGreen();
  style_.border = {2, 2, 2, 2};
  Frame([] {}, [&] { return Gui::Label({10, 10, 60, 40}, "", style_), true; }, true);
  // The label spans x 10 to 70 and y 10 to 50. With a border of 2, x 11 is red and x 13 already
  // green. Were the 8 × 8 picture stretched as a whole, the left border would be 60 / 8 × 2 = 15
  // pixels wide.
  EXPECT_EQ(Pixel(11, 30), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(13, 30), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(40, 11), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(40, 48), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(40, 30), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(68, 30), (Color32{255, 0, 0, 255}));
}

// Under a pulse's scale the frame is drawn from a kept copy of it at that size: the same cells, borders scaled with
// the matrix, the tint's alpha applied once, and one copy per size however often it is drawn.
TEST_F(GuiTest, ScaledBackgroundComesWholeFromOneCopyPerSize) {
  auto bg = RedBorderedGreen();
  style_.normal.background = bg;
  style_.border = {2, 2, 2, 2};
  auto pulse = [&](float scale, Color tint) {
    // The returned lambda outlives this call, so it copies scale and tint; a reference to them
    // would dangle by the time Frame runs it.
    return [=, this] {
      Gui::color = tint;
      Gui::ScaleAroundPivot({scale, scale}, {10, 10});
      Gui::Label({10, 10, 60, 40}, "", style_);
      return true;
    };
  };
  Frame([] {}, pulse(2, Color::White()), true);  // the box 10..130 by 10..90, borders 4 pixels wide
  EXPECT_EQ(Pixel(13, 50), (Color32{255, 0, 0, 255}));
  // The left border covers x 10 to 13 at scale 2, so 14 is the first green column.
  EXPECT_EQ(Pixel(14, 50), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(70, 11), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(70, 50), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(126, 50), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(70, 88), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(131, 50), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(70, 91), (Color32{0, 0, 0, 255}));
  ASSERT_EQ(bg->shaped.size(), 1u);

  Frame([] {}, pulse(2, {1, 1, 1, 0.5f}), true);  // half see-through over the black clear
  // Half of 255 over black is about 128. Alpha applied both in the copy and in the draw would
  // leave about 64.
  EXPECT_NEAR(Pixel(70, 50).g, 128, 2);
  EXPECT_NEAR(Pixel(13, 50).r, 128, 2);
  Frame([] {}, pulse(2, Color::White()), true);
  Frame([] {}, pulse(1.5f, Color::White()), true);
  // Going back to a scale already drawn must find its kept copy, so the count below stays at 3.
  Frame([] {}, pulse(2, Color::White()), true);
  EXPECT_EQ(bg->shaped.size(), 3u);  // white and half see-through at 2, white at 1.5
  EXPECT_EQ(Pixel(70, 50), (Color32{0, 255, 0, 255}));
}

TEST_F(GuiTest, LabelDrawsRealTextTintedByStyleAndColour) {
  style_.fontSize = 20;
  style_.normal.textColor = {1, 1, 0, 1};
  const Rect r{20, 20, 200, 40};
  Frame([] {}, [&] {
    Gui::color = {1, 0, 1, 1};
    Gui::Label(r, "Hello, wörld", style_);
    return true;
  }, true);
  ASSERT_TRUE(AnyLitPixel(r));
  // The label ends at y 60, so everything from y 70 down must stay black.
  EXPECT_FALSE(AnyLitPixel({0, 70, kW, kH - 70}));
  int reddest = 0;
  for (int y = 20; y < 60; ++y) {
    for (int x = 20; x < 220; ++x) {
      Color32 p = Pixel(x, y);
      EXPECT_EQ(p.g, 0);  // yellow text times magenta tint is red
      EXPECT_EQ(p.b, 0);
      reddest = std::max<int>(reddest, p.r);
    }
  }
  // Glyph edges are blended and darker, so only the brightest pixel is asked to come near full
  // red.
  EXPECT_GT(reddest, 200);
}

// Text under a pulse's scale comes from a kept copy stretched and tinted once: drawn larger, in the tint, its
// alpha applied once.
TEST_F(GuiTest, ScaledTextIsDrawnLargerInItsTint) {
  style_.fontSize = 16;
  // Draws the word at the given scale and opacity, then returns its strongest green and the
  // rightmost column above 40. It also checks every pixel for stray red or blue.
  auto brightest = [&](float scale, float alpha) {
    Frame([] {}, [&] {
      Gui::color = {0, 1, 0, alpha};
      Gui::ScaleAroundPivot({scale, scale}, {20, 20});
      Gui::Label({20, 20, 200, 30}, "HELLO", style_);
      return true;
    }, true);
    int green = 0, rightmost = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Color32 p = Pixel(x, y);
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.b, 0);
        green = std::max<int>(green, p.g);
        if (p.g > 40) rightmost = std::max(rightmost, x);
      }
    return std::pair{green, rightmost};
  };
  const auto [plainGreen, plainRight] = brightest(1, 1);
  const auto [scaledGreen, scaledRight] = brightest(1.5f, 1);
  const auto [halfGreen, halfRight] = brightest(1.5f, 0.5f);
  EXPECT_GT(plainGreen, 200);
  EXPECT_GT(scaledGreen, 200);
  // The pivot is at x 20, so distances are taken from there. Text ending at x 80 would be 60 wide,
  // and at 1.5 it should end near 20 + 90 = 110.
  EXPECT_NEAR(scaledRight - 20, (plainRight - 20) * 1.5f, 3);
  // Half opacity should halve the brightness. Alpha applied twice would leave about a quarter.
  EXPECT_NEAR(halfGreen, scaledGreen / 2, 3);
  EXPECT_EQ(halfRight, scaledRight);
}

TEST_F(GuiTest, WrappedTextHeightMatchesWhatIsDrawn) {
  style_.fontSize = 16;
  style_.wordWrap = true;
  const std::string text = "the quick brown fox jumps over the lazy dog";
  float line = Gui::CalcSize("x", style_).y;
  float wrapped = Gui::CalcHeight(text, style_, 100);
  EXPECT_GE(wrapped, 3 * line);
  // A wrapped height must be a whole number of line heights.
  EXPECT_EQ(std::fmod(wrapped, line), 0);
  EXPECT_GT(Gui::CalcSize(text, style_).x, 100);  // one long line when not wrapping

  GuiStyle noWrap = style_;
  noWrap.wordWrap = false;
  // Without wrapping the width of 100 is ignored and the text keeps to one line; only a line break
  // in the text itself adds height, as the next check shows.
  EXPECT_EQ(Gui::CalcHeight(text, noWrap, 100), line);
  EXPECT_EQ(Gui::CalcSize("a\nb", noWrap).y, 2 * line);

  Frame([] {}, [&] { return Gui::Label({10, 10, 100, 200}, text, style_), true; }, true);
  EXPECT_TRUE(AnyLitPixel({10, 10 + wrapped - line, 100, line}));  // the last line is where it was measured
  EXPECT_FALSE(AnyLitPixel({10, 10 + wrapped, 100, 200 - wrapped}));
  EXPECT_FALSE(AnyLitPixel({110, 0, kW - 110, kH}));  // nothing past the wrap width
}

TEST_F(GuiTest, AWordWiderThanTheRectangleIsBrokenNotOverflowed) {
  style_.fontSize = 16;
  style_.wordWrap = true;
  Frame([] {}, [&] { return Gui::Label({10, 10, 40, 200}, "Supercalifragilistic", style_), true; }, true);
  // Taller than one line means that the word was split, although it has no space to wrap at.
  EXPECT_GT(Gui::CalcHeight("Supercalifragilistic", style_, 40), Gui::CalcSize("S", style_).y);
  EXPECT_FALSE(AnyLitPixel({50, 0, kW - 50, kH}));
}

TEST_F(GuiTest, SteadyPassesReuseTheirRenderedStrings) {
  auto gui = [&] {
    Gui::Label({0, 0, 100, 20}, "Play", style_);
    Gui::Button({0, 30, 100, 20}, "Options", style_);
    return true;
  };
  Frame([] {}, gui, true);
  // The count is taken after the first drawn pass, which has rendered both strings. The next five
  // passes must add nothing.
  size_t cached = Gui::CachedTextCount();
  for (int i = 0; i < 5; ++i) Frame([] {}, gui, true);
  EXPECT_EQ(Gui::CachedTextCount(), cached);
  EXPECT_TRUE(AnyLitPixel({0, 0, 100, 20}));
}

TEST_F(GuiTest, TextThatChangesEveryFrameDoesNotPileUpInTheCache) {
  for (int i = 0; i < 1500; ++i) {
    Frame([] {}, [&] { return Gui::Label({0, 0, 100, 20}, "Score " + std::to_string(i), style_), true; }, true);
  }
  // 1500 different strings were drawn, so the limit holds only if old entries are dropped along
  // the way.
  EXPECT_LE(Gui::CachedTextCount(), 520u);
  // Dropping old entries must not cost the newest text its picture.
  EXPECT_TRUE(AnyLitPixel({0, 0, 100, 20}));
}

TEST_F(GuiTest, MissingButtonPicturesDrawAPlainFrame) {
  // Parsing still gives a usable style when the picture does not exist, with a fallback that says
  // which plain frame to draw. The button's text is empty, so the lit pixels can only come from
  // that frame.
  GuiStyle button = GuiSkin::Parse("button.normal Textures/no/such/picture\n").button;
  EXPECT_EQ(button.fallback, GuiFallbackFrame::Button);
  Frame([] {}, [&] { return Gui::Button({10, 10, 100, 40}, "", button), true; }, true);
  EXPECT_TRUE(AnyLitPixel({12, 12, 96, 36}));
}

TEST_F(GuiTest, FirstTouchDrivesThePointer) {
  int fired = 0;
  auto gui = [&] { return fired += Gui::Button({0, 0, 100, 100}, "T", style_), true; };
  Frame([] {}, gui);
  Frame([] {
    Inject::TouchBegin(1, {50, kH - 50.0f});
    // This finger is at GUI (200, 200), outside the button. Had it taken over the pointer, lifting
    // the first finger would not fire the button.
    Inject::TouchBegin(2, {200, kH - 200.0f});  // a second finger elsewhere changes nothing
  }, gui);
  Frame([] { Inject::TouchEnd(1, {50, kH - 50.0f}); }, gui);
  EXPECT_EQ(fired, 1);
}

TEST_F(GuiTest, TapWithinOneFrameFiresButACancelledTouchDoesNot) {
  int fired = 0;
  auto gui = [&] { return fired += Gui::Button({0, 0, 100, 100}, "T", style_), true; };
  Frame([] {}, gui);
  Frame([] {
    Inject::TouchBegin(1, {50, kH - 50.0f});
    Inject::TouchEnd(1, {50, kH - 50.0f});
  }, gui);
  EXPECT_EQ(fired, 1);
  // The second touch goes down on the button and is then cancelled, not lifted. The empty frame
  // after it gives a late press the chance to show up, and the count must stay at 1.
  Frame([] { Inject::TouchBegin(2, {50, kH - 50.0f}); }, gui);
  Frame([] { Inject::TouchCancelAll(); }, gui);
  Frame([] {}, gui);
  EXPECT_EQ(fired, 1);
}

TEST_F(GuiTest, InvisibleButtonTakesPressesButDrawsNothing) {
  int fired = 0;
  auto gui = [&] {
    // Fully transparent tint: nothing is to be painted, but the button must keep working as an
    // unseen touch area.
    Gui::color = Color::Clear();
    fired += Gui::Button({0, 0, kW, kH}, "", style_);
    return true;
  };
  Frame(At({5, 5}), gui, true);
  Frame(At({5, 5}, kPress), gui, true);
  Frame(At({5, 5}, kRelease), gui, true);
  EXPECT_EQ(fired, 1);
  // An invisible button is left out of the item list, so a search through that list cannot find it
  // even though it takes presses.
  EXPECT_TRUE(Gui::LastPassItems().empty());
  EXPECT_FALSE(AnyLitPixel({0, 0, kW, kH}));
}

TEST_F(GuiTest, SkinTextSetsStylesAndReportsBadLines) {
  Log::Capture capture;
  GuiSkin skin = GuiSkin::Parse(
      "font Fonts/DejaVuSansMono.ttf\nbutton.fontSize 22\nbutton.alignment LowerRight\nlabel.wordWrap true\n"
      "label.padding 1 2 3 4\nbutton.textColor 1 0 0 1\nbutton.shape round\nlabel.alignment Sideways\n");
  EXPECT_EQ(skin.fontPath, "Fonts/DejaVuSansMono.ttf");
  EXPECT_EQ(skin.button.fontSize, 22);
  EXPECT_EQ(skin.button.alignment, TextAnchor::LowerRight);
  EXPECT_EQ(skin.button.normal.textColor, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(skin.label.wordWrap);
  EXPECT_EQ(skin.label.padding, (RectOffset{1, 2, 3, 4}));
  // A value that cannot be read leaves the setting at its default.
  EXPECT_EQ(skin.label.alignment, TextAnchor::UpperLeft);
  EXPECT_TRUE(capture.Contains("GUI: skin line 7: cannot use 'button.shape round'"));
  EXPECT_TRUE(capture.Contains("GUI: skin line 8"));

  const GuiSkin& base = GuiSkin::Base();  // the shipped skin reads without complaint
  // The total is still the two messages from the text above, so loading the base skin has added
  // none.
  EXPECT_EQ(capture.Count("GUI:"), 2);
  EXPECT_EQ(base.button.alignment, TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace qb::platform
