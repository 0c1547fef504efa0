// Browser.cpp -- the page's side of the platform layer, through emscripten's main loop and small JavaScript
// calls into the page (quillbox-page.js sets up the storage the data folder lives in before main starts).
#include "platform/web/Browser.h"

#include <emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/io/Resources.h"

namespace qb::platform::Browser {
namespace {

std::function<bool()> g_frame;  // set by RunFrames
bool g_persistDue = false;      // set by PersistDataFolderSoon, cleared by PersistIfDue
std::vector<std::string> g_arrived;  // folders the page unpacked since the last frame; announced by the next

void AnnounceArrivals() {
  std::vector<std::string> folders = std::move(g_arrived);
  g_arrived.clear();
  for (const std::string& folder : folders)
    if (Resources::folderArrived) Resources::folderArrived(folder);
}

void OneFrame() {
  AnnounceArrivals();
  if (g_frame()) return;
  emscripten_cancel_main_loop();
  PersistIfDue();
  EM_ASM({ if (Module.quillboxLeave) Module.quillboxLeave(); });
}

}  // namespace

void RunFrames(std::function<bool()> frame) {
  g_frame = std::move(frame);
  emscripten_set_main_loop(OneFrame, 0, true);
  __builtin_unreachable();
}

void PersistDataFolderSoon() { g_persistDue = true; }

void PersistIfDue() {
  if (!g_persistDue) return;
  g_persistDue = false;
  EM_ASM({ if (Module.quillboxPersist) Module.quillboxPersist(); });
}

bool OpenInNewTab(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());  // noopener: open answers null
  return true;
}

void FirstFramePresented() {
  EM_ASM({ if (Module.quillboxFirstFrame) Module.quillboxFirstFrame(); });
}

}  // namespace qb::platform::Browser

// The page calls this once a package fetched after the start has put a resource folder's files in place.
extern "C" EMSCRIPTEN_KEEPALIVE void quillbox_folder_arrived(const char* folder) {
  qb::platform::Browser::g_arrived.emplace_back(folder);
}

// What the page's tests read of the last GUI pass: one line a text, "label" or "button", its rectangle in
// screen pixels (x y width height) and the text (a line break in it as \n), tab-separated.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillbox_gui_items() {
  static std::string lines;
  lines.clear();
  for (const qb::platform::GuiItem& item : qb::platform::Gui::LastPassItems()) {
    if (item.text.empty()) continue;
    lines += item.kind == qb::platform::GuiItemKind::Button ? "button" : "label";
    for (float v : {item.rect.x, item.rect.y, item.rect.width, item.rect.height}) lines += "\t" + std::to_string(int(v));
    lines += '\t';
    for (char c : item.text) lines += c == '\n' ? std::string("\\n") : std::string(1, c);  // one line a text
    lines += '\n';
  }
  return lines.c_str();
}
