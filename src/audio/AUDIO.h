// AUDIO.h -- the shell's sound effects: clips of the resource folder "Sounds" asked for by name, one pooled
// source per name, scaled by the user's volume level. Used by the frame-results "snd:" command and the screens.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

class AudioSourceComponent;

// The user's volume level as stored by SETTINGS. MAXIMUM is never in effect: the stored level reads back 0..3.
enum class AudioVolumeLevel : int { OFF = 0, LOW = 1, MEDIUM = 2, HIGH = 3, MAXIMUM = 4 };

// The level's name as the screens show it ("OFF" ... "MAXIMUM"); "" outside the enumeration.
const char* ToString(AudioVolumeLevel level);
const char* CurrentVolumeName();  // the stored level's name

// Sound names, as passed to Play:
//   name          the clip "Sounds/name"; volume and pitch as the caller gives them
//   name:V        V an integer percent of volume (clamped to 0..100); pitch becomes 1.0
//   name:V:P      P an integer percent of pitch (clamped to 20..300); only the first two colons separate
//   name#         a family: whichever of name1 ... name9 exist, one picked at random per play
//   loop_...      the source loops, and a request while it plays only changes its volume and pitch
// A field that is not an integer leaves the caller's value. A missing clip logs
// "Failed to load sound '<name>'" on every request and plays nothing.
//
// The pool keeps one source per name (up to nine for a family), each on its own scene object that survives
// scene loads, so a name is one voice: a new request cuts the previous sound off and starts again. A name whose
// clip is missing stays pooled as empty and is not looked up again until Purge. Main thread only.
struct AUDIO {
  static constexpr const char* dirname_base = "Sounds";
  static constexpr std::array<float, 4> VolumeTable = {0.0f, 0.3f, 0.6f, 1.0f};  // OFF, LOW, MEDIUM, HIGH

  static void Play(const std::string& s, float volume, float pitch);
  static void PlayAccept();  // "ackbeep:25": the accept beep at a quarter of the current volume
  // Every pooled source to volume 0; nothing stops, so a looping sound runs on silently until requested again.
  static void MuteAll();
  // Destroys every pooled source and forgets the pool, then holds every clip of the folder and pools a source
  // for each name and family in it, so that the requests that follow find them made and in memory.
  static void Purge();
  // The folder's clips came after the start (the browser build fetches them once the first frame is up): a
  // Purge, so the names asked for before, silent until now, find their clips; logs
  // "AUDIO: the sounds arrived (<n> clips)".
  static void SoundsArrived();

  // The pooled sources for a name (colon part already removed), made on first use; may be empty.
  // The list stays valid until the next Purge (a source whose object is destroyed leaves it).
  static const std::vector<AudioSourceComponent*>& Get(const std::string& s);
  // A new pooled source (scene object "AUDIO:'<s>'", surviving scene loads, clip set, not started), or
  // null when the folder has no clip s. Not entered in the pool: Get does that.
  static AudioSourceComponent* MakeAZZ(const std::string& s);

  static float AudioCurrentVolume();  // VolumeTable[SETTINGS::VolumeLevel()]

  // Plays an already loaded clip once on a new scene object "AUDIO.PlayClip(<name>);" at the current volume;
  // the object goes when the clip ends or the scene changes. Null clips are ignored (returns null).
  static AudioSourceComponent* PlayClip(const std::shared_ptr<platform::AudioClip>& clip);

  // Internal: a pooled source's scene object is going; drop its source from the pool.
  static void Forget(const AudioSourceComponent* source);
};

}  // namespace qb
