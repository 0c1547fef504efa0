// credits.cpp -- choosing the credits text, splitting it into pages and paging through them.
#include "screens/credits.h"

#include "audio/AUDIO.h"
#include "persistence/SETTINGS.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "platform/io/Resources.h"
#include "platform/scene/SceneObject.h"
#include "screens/Escape.h"
#include "screens/options.h"
#include "ui/ColorSchemes.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;

namespace {

// Shows the credits one page at a time on a screen of their own. Start chooses the text, cuts it
// into CreditPages and sets the options screen as the Escape destination. After that Update moves
// pageno by keys and OnGUI by buttons, both checking the bounds before each step so that it stays
// on an existing page. The text below stands in when the chosen one is too short.
constexpr const char* kBuiltInText =
    "QuillBox\n\nA box of small arcade games: Glim, Brov, QDX, Lurn, Moxtide, Pondrel, QRV, Zess and friends."
    "\n\nGames, shell and pictures by the QuillBox team."
    "///"
    "Made with SDL, SDL_ttf and SDL_image, libcurl and SQLite.\n\nText is set in DejaVu Sans."
    "///"
    "Thank you for playing!";

}  // namespace

void credits::BuildScene() { platform::SceneObject::Create("credits")->AddComponent<credits>(); }

const char* credits::BuiltInText() { return kBuiltInText; }

// A stored preference wins over the bundled resource, which is only its default. The length check
// comes after that choice, so a stored text that is too short gives way to the built-in one, not
// to the resource.
std::string credits::CreditsText() {
  const std::string resource = platform::Resources::TryReadText(s_CreditsResource).value_or("");
  const std::string text = platform::Prefs::GetString(SETTINGS::s_CreditsKey, resource);
  return text.size() < kShortestText ? kBuiltInText : text;
}

std::vector<std::string> credits::SplitPages(const std::string& text) {
  std::vector<std::string> pages;
  const std::string separator = s_PageSeparator;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
    pages.push_back(text.substr(from, at - from));
  // Whatever follows the last separator is added even when empty, so two separators give three
  // pages and the result always has at least one.
  pages.push_back(text.substr(from));
  return pages;
}

void credits::Start() {
  pageno = 0;
  sceneObject()->AddComponent<Escape>();
  Escape::SetDestination(options::kSceneName);
  gst = OurStyles::LABELLJ(16);
  gst.wordWrap = true;
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  CreditPages = SplitPages(CreditsText());
}

void credits::Update() {
  using platform::Input::GetKeyDown;
  using platform::KeyCode;
  // Kept signed so that with no pages count - 1 is -1 and paging forward is refused; an unsigned
  // size would wrap to a huge number.
  const int count = static_cast<int>(CreditPages.size());
  if (pageno > 0 && (GetKeyDown(KeyCode::LeftArrow) || GetKeyDown(KeyCode::PageUp))) {
    AUDIO::PlayAccept();
    --pageno;
  } else if (pageno < count - 1 && (GetKeyDown(KeyCode::RightArrow) || GetKeyDown(KeyCode::PageDown))) {
    AUDIO::PlayAccept();
    ++pageno;
  }
}

void credits::OnGUI() {
  const int count = static_cast<int>(CreditPages.size());
  Gui::Label(MR::SR(0.1f, 0.01f, 0.8f, 0.1f), "CREDITS", OurStyles::LABELCJ(32));
  if (count > 1)
    Gui::Label(MR::SR(0.8f, 0.1f, 0.19f, 0.04f), "Page " + std::to_string(pageno + 1) + "/" + std::to_string(count),
               OurStyles::LABELRJ(8));
  // Drawn before the buttons change pageno, so a press shows its new page from the next pass on.
  if (pageno >= 0 && pageno < count) Gui::Label(MR::SR(0.05f, 0.15f, 0.8f, 0.7f), CreditPages[pageno], gst);
  if (pageno > 0 && Gui::Button(MR::SR(0.01f, 0.87f, 0.28f, 0.12f), "PREV", OurStyles::BUTTONBASE(20))) {
    AUDIO::PlayAccept();
    --pageno;
  }
  if (pageno < count - 1 && Gui::Button(MR::SR(0.71f, 0.87f, 0.28f, 0.12f), "NEXT", OurStyles::BUTTONBASE(20))) {
    AUDIO::PlayAccept();
    ++pageno;
  }
}

}  // namespace qb
