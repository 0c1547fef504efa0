// Browser.h -- what the platform layer asks of the page it runs in: the frame loop the browser drives, the data
// folder kept in the browser's storage, links in a new tab, leaving the page, resources fetched after the start. The engine, the data folder and
// Device call it in the web build only.
#pragma once

#include <functional>
#include <string>

namespace qb::platform::Browser {

// Hands the frames to the browser (one per animation frame) and never returns; frame returns false once the run
// is over, after which the page is left.
[[noreturn]] void RunFrames(std::function<bool()> frame);

// Copies the data folder into the browser's storage after this frame; each save calls it.
void PersistDataFolderSoon();
void PersistIfDue();  // once a frame: writes what PersistDataFolderSoon asked for

bool OpenInNewTab(const std::string& url);

// Tells the page the first frame is up: it then fetches what the start could do without (the sounds).
void FirstFramePresented();

}  // namespace qb::platform::Browser
