// ztestonly_sound_audition.cpp -- the audition's list of sounds, its pages of buttons and its keys.
#include "screens/ztestonly_sound_audition.h"

#include <algorithm>
#include <map>
#include <set>

#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "audio/SYNTH.h"
#include "input/MyInput.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/io/Resources.h"
#include "platform/scene/SceneObject.h"
#include "screens/Escape.h"
#include "screens/detail/DeveloperSceneLayout.h"
#include "screens/options.h"
#include "ui/ColorSchemes.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;
using platform::KeyCode;
using platform::Rect;

namespace {

using devscene::Margin;
using devscene::RowRect;
using devscene::SH;
using devscene::SW;
using Kind = ztestonly_sound_audition::Entry::Kind;

// Turns the sound file names into a list of entries at the start, then shows it a page at a time
// as buttons and plays an entry on a click or key press. The selected index carries the state: the
// page is worked out from it, so the arrow keys change pages by moving it, and PREV and NEXT by
// setting it. Sizes are computed afresh from the screen, and the page size and the button
// positions use the same ones, so they agree after a resize.
float ButtonHeight() { return std::max(24.0f, std::min(SW(), SH()) * 0.06f); }

// Four margins and three line heights are exactly what OnGUI's text uses: a margin under the
// button row, then a line and a margin three times. A fourth line of text there needs more room
// here, or it runs into the buttons.
float GridTop() {
  const Rect row = RowRect(0);
  return row.y + row.height + 4 * Margin() + 3 * OurStyles::PixelSize(10) * 1.3f;
}

std::string Seconds(float s) {
  const int ms = static_cast<int>(s * 1000 + 0.5f);
  return std::to_string(ms / 1000) + "." + std::to_string(ms / 100 % 10) + std::to_string(ms / 10 % 10) + " s";
}

}  // namespace

void ztestonly_sound_audition::BuildScene() { Create(); }

ztestonly_sound_audition* ztestonly_sound_audition::Create() {
  return platform::SceneObject::Create(kSceneName)->AddComponent<ztestonly_sound_audition>();
}

std::vector<ztestonly_sound_audition::Entry> ztestonly_sound_audition::ListEntries(const std::vector<std::string>& soundFiles) {
  // The set puts the clips in name order and drops duplicates. Only names longer than ".wav" get
  // in, so name.back() below never meets an empty string.
  std::set<std::string> names;
  for (const std::string& file : soundFiles)
    if (file.size() > 4 && file.ends_with(".wav")) names.insert(file.substr(0, file.size() - 4));
  std::vector<Entry> entries;
  std::map<std::string, int> members;  // a family's name without "#", and how many of name1 ... name9 exist
  for (const std::string& name : names) {
    entries.push_back({Kind::Clip, name, name});
    const char last = name.back();
    // "brick1" and "brick2" both count towards "brick"; "brick10" ends in 0 and counts for
    // nothing, while "brick12" counts towards "brick1". The size check keeps a clip named just "7"
    // from making a family with no name.
    if (name.size() > 1 && last >= '1' && last <= '9') ++members[name.substr(0, name.size() - 1)];
  }
  for (const auto& [base, count] : members)
    if (count >= 2) entries.push_back({Kind::Family, base + "#", base + "# (" + std::to_string(count) + ")"});
  entries.push_back({Kind::SynthClick, SYNTH::kClickClip, "synth click"});
  return entries;
}

void ztestonly_sound_audition::Start() {
  sceneObject()->AddComponent<Escape>();
  Escape::SetDestination(options::kSceneName);
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  entries_ = ListEntries(platform::Resources::List(AUDIO::dirname_base));
}

// The index must lie inside entries_: Update checks that the list is not empty, and OnGUI passes
// only entries it has drawn.
void ztestonly_sound_audition::Play(int index) {
  selected_ = index;
  const Entry& entry = entries_[static_cast<size_t>(index)];
  lastPlayed_ = entry.request;
  // Cleared first, so that a sound whose clip is not found below does not show the previous
  // sound's length.
  lastLength_.clear();
  std::shared_ptr<platform::AudioClip> clip;
  // The click's request is a clip path, not a name for AUDIO::Play, so its clip is loaded and
  // played directly.
  if (entry.kind == Kind::SynthClick) {
    clip = LoadAppAudioClip(entry.request);
    AUDIO::PlayClip(clip);
  } else {
    AUDIO::Play(entry.request, 1.0f, 1.0f);
    // The request does not say which member of a family was chosen, so the playing source is
    // looked up; if several are playing, the last one in the list is shown.
    for (AudioSourceComponent* source : AUDIO::Get(entry.request))  // a family: the member that started
      if (source->source().isPlaying()) clip = source->source().clip();
  }
  if (clip) lastLength_ = clip->name() + ", " + Seconds(clip->length());
}

// Loops run until stopped; every pooled source of the list stops.
void ztestonly_sound_audition::StopAll() {
  for (const Entry& entry : entries_)
    if (entry.kind != Kind::SynthClick)
      for (AudioSourceComponent* source : AUDIO::Get(entry.request)) source->source().Stop();
}

int ztestonly_sound_audition::Columns() const { return SW() > SH() ? 4 : 2; }

int ztestonly_sound_audition::PerPage() const {
  // Each row takes a button and a margin. With a height of 600, the grid at 150, margins of 10 and
  // buttons of 36, 440 / 46 gives 9 rows, so 36 entries in four columns. At least one row is kept
  // on a tiny screen, because OnGUI divides by the result.
  const float rows = (SH() - GridTop() - Margin()) / (ButtonHeight() + Margin());
  return Columns() * std::max(1, static_cast<int>(rows));
}

void ztestonly_sound_audition::MoveSelection(int by) {
  // An empty list would give the clamp an upper bound of -1, below its lower bound, which
  // std::clamp does not allow.
  if (entries_.empty()) return;
  // Moves stop at the ends and do not wrap: down from 8 in a list of 10 with four columns goes to
  // 9.
  selected_ = std::clamp(selected_ + by, 0, static_cast<int>(entries_.size()) - 1);
}

void ztestonly_sound_audition::Update() {
  using platform::Input::GetKeyDown;
  if (GetKeyDown(KeyCode::LeftArrow)) MoveSelection(-1);
  if (GetKeyDown(KeyCode::RightArrow)) MoveSelection(1);
  if (GetKeyDown(KeyCode::UpArrow)) MoveSelection(-Columns());
  if (GetKeyDown(KeyCode::DownArrow)) MoveSelection(Columns());
  const MyInput* input = MyInput::Instance();
  // Space works even when there is no MyInput instance.
  const bool accept = (input && input->AcceptButtonDown()) || GetKeyDown(KeyCode::Space);
  if (accept && !entries_.empty()) Play(selected_);
}

void ztestonly_sound_audition::OnGUI() {
  const int perPage = PerPage();
  // Rounds up: 37 entries at 36 a page make 2 pages. An empty list still counts as one page.
  const int pages = std::max(1, (static_cast<int>(entries_.size()) + perPage - 1) / perPage);
  const int page = selected_ / perPage;
  Gui::color = platform::Color::White();
  if (Gui::Button(RowRect(1), "STOP ALL", OurStyles::BUTTONBASE(12))) StopAll();
  if (Gui::Button(RowRect(2), std::string("VOL: ") + CurrentVolumeName(), OurStyles::BUTTONBASE(10))) {
    SETTINGS::SetVolumeLevel(SETTINGS::VolumeLevel() + 1);
    AUDIO::PlayAccept();
  }
  // Either button selects the first entry of the neighbouring page. The page number was fixed
  // above, so the rest of this pass still draws the old page.
  if (page > 0 && Gui::Button(RowRect(3), "PREV", OurStyles::BUTTONBASE(12))) selected_ = (page - 1) * perPage;
  if (page + 1 < pages && Gui::Button(RowRect(4), "NEXT", OurStyles::BUTTONBASE(12))) selected_ = (page + 1) * perPage;

  const float m = Margin();
  const platform::GuiStyle& style = OurStyles::LABELLJ(10);
  const float lineHeight = OurStyles::PixelSize(10) * 1.3f;
  const Rect row = RowRect(0);
  const std::string lines[] = {
      std::to_string(entries_.size()) + " sounds: clips, families, the synth click",
      "Page " + std::to_string(page + 1) + "/" + std::to_string(pages) + ": click, or arrows and Return",
      lastPlayed_.empty() ? "Last played: nothing yet" : "Last played: " + lastPlayed_ + " (" + lastLength_ + ")",
  };
  float y = row.y + row.height + m;
  for (const std::string& line : lines) {
    Gui::Label({m, y, SW() - 2 * m, lineHeight}, line, style);
    y += lineHeight + m;
  }

  const int columns = Columns();
  // The margins number one more than the columns: one between each pair and one at either edge.
  const float w = (SW() - m * static_cast<float>(columns + 1)) / static_cast<float>(columns);
  const int first = page * perPage;
  const int last = std::min(static_cast<int>(entries_.size()), first + perPage);
  for (int i = first; i < last; ++i) {
    // With 36 a page and four columns, entry 41 is slot 5 of the second page: column 1, row 1.
    const int slot = i - first;
    const Rect r{m + (w + m) * static_cast<float>(slot % columns),
                 GridTop() + (ButtonHeight() + m) * static_cast<float>(slot / columns), w, ButtonHeight()};
    Gui::color = i == selected_ ? platform::Color::Cyan() : platform::Color::White();
    if (Gui::Button(r, entries_[static_cast<size_t>(i)].label, OurStyles::BUTTONBASE(10))) Play(i);
  }
  Gui::color = platform::Color::White();
}

}  // namespace qb
