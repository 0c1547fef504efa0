// ztestonly_sound_audition.h -- developer scene that lists every sound the app can play (each clip of the Sounds
// folder, each family of numbered clips, the synthesizer's click) as pages of buttons, and plays one on a click
// or with the arrow keys and Return. Reached from the options screen in debug mode ("SOUND AUDIT").
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace qb {

class ztestonly_sound_audition : public platform::Component {
 public:
  static constexpr const char* kSceneName = "ztestonly_sound_audition";

  // One sound to audition: the button's text and what playing it asks for.
  struct Entry {
    enum class Kind { Clip, Family, SynthClick };
    Kind kind = Kind::Clip;
    std::string request;  // the name AUDIO::Play takes ("bounce", "brick#"); the clip path for the click
    std::string label;
  };

  static void BuildScene();  // the scene registry's builder
  static ztestonly_sound_audition* Create();
  // Every sound of these Sounds file names, in order: the clips by name, then the families (a name followed
  // by one digit 1-9, at least two members), then the synthesizer's click. Non-WAV files are left out.
  static std::vector<Entry> ListEntries(const std::vector<std::string>& soundFiles);

  void Start() override;
  void Update() override;
  void OnGUI() override;

  const std::vector<Entry>& entries() const { return entries_; }
  int selected() const { return selected_; }
  const std::string& lastPlayed() const { return lastPlayed_; }  // "" before the first

 private:
  void Play(int index);
  void StopAll();
  void MoveSelection(int by);
  int Columns() const;
  int PerPage() const;

  std::vector<Entry> entries_;
  int selected_ = 0;
  std::string lastPlayed_;
  std::string lastLength_;  // the played clip's length as the panel shows it
};

}  // namespace qb
