// AUDIO.cpp -- the sound-name syntax, the source pool, muting, purging with preloading, and one-shot clips.
#include "audio/AUDIO.h"

#include <algorithm>
#include <map>
#include <optional>

#include "audio/AudioSourceComponent.h"
#include "audio/DestroyAZZWhenFinished.h"
#include "audio/SYNTH.h"
#include "audio/detail/Decimal.h"
#include "persistence/SETTINGS.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

using platform::AudioClip;
using platform::SceneObject;
using Pool = std::map<std::string, std::vector<AudioSourceComponent*>>;

// The sound pool and the clips kept loaded. Fields say who sets and who clears them; the test reset forgets
// both without destroying the sources' objects (those go with the world).
struct State {
  std::optional<Pool> sources;  // made by the first Get, discarded by Purge; a source leaves by Forget
  std::vector<std::shared_ptr<AudioClip>> preloaded_shared;  // filled by Purge's preload, cleared by the next
                                                             // Purge; only held, never read
};
State g;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g = State{}; });

constexpr const char* kLevelNames[] = {"OFF", "LOW", "MEDIUM", "HIGH", "MAXIMUM"};

// A pooled source tells the pool when its scene object goes, so the pool never holds a dangling source
// (the app's teardown destroys surviving objects too).
class PooledAudioSource : public AudioSourceComponent {
 public:
  void OnDestroy() override {
    AudioSourceComponent::OnDestroy();
    AUDIO::Forget(this);
  }
};

std::string ClipPath(const std::string& name) { return std::string(AUDIO::dirname_base) + "/" + name; }

float VolumeFromPercent(int percent) { return std::max(std::min(float(percent) / 100.0f, 1.0f), 0.0f); }
float PitchFromPercent(int percent) { return std::max(std::min(float(percent) / 100.0f, 3.0f), 0.2f); }

// Splits "name:V:P" into the name and applies the fields that parse to volume and pitch.
std::string SplitFields(const std::string& s, float& volume, float& pitch) {
  const size_t colon = s.find(':');
  if (colon == std::string::npos) return s;
  const std::string rest = s.substr(colon + 1);
  std::string volumeText = rest, pitchText = "100";
  if (const size_t second = rest.find(':'); second != std::string::npos) {
    volumeText = rest.substr(0, second);
    pitchText = rest.substr(second + 1);
  }
  if (auto v = audio_detail::ParseDecimalInt(volumeText)) volume = VolumeFromPercent(*v);
  if (auto p = audio_detail::ParseDecimalInt(pitchText)) pitch = PitchFromPercent(*p);
  return s.substr(0, colon);
}

// Loads every clip of the folder and makes its pool entries, the name's and (for name1 ... name9) the family's,
// so that a request during play finds its source and allocates nothing.
void Preload() {
  const std::string folder = AUDIO::dirname_base;
  for (const std::string& file : platform::Resources::List(folder)) {
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".wav") != 0) continue;
    const std::string name = file.substr(0, file.size() - 4);
    // The same key MakeAZZ uses, so its load finds this clip in memory.
    auto clip = LoadAppAudioClip(ClipPath(name));
    if (!clip) continue;
    g.preloaded_shared.push_back(std::move(clip));
    AUDIO::Get(name);
    if (name.size() > 1 && name.back() >= '1' && name.back() <= '9') AUDIO::Get(name.substr(0, name.size() - 1) + "#");
  }
}

}  // namespace

const char* ToString(AudioVolumeLevel level) {
  const int i = static_cast<int>(level);
  return i >= 0 && i < int(std::size(kLevelNames)) ? kLevelNames[i] : "";
}

const char* CurrentVolumeName() { return ToString(static_cast<AudioVolumeLevel>(SETTINGS::VolumeLevel())); }

AudioSourceComponent* AUDIO::MakeAZZ(const std::string& s) {
  auto clip = LoadAppAudioClip(ClipPath(s));
  if (!clip) return nullptr;
  SceneObject* object = SceneObject::Create("AUDIO:'" + s + "'");
  platform::DontDestroyOnLoad(object);
  auto* azz = object->AddComponent<PooledAudioSource>();
  azz->source().SetClip(std::move(clip));
  return azz;
}

const std::vector<AudioSourceComponent*>& AUDIO::Get(const std::string& s) {
  if (!g.sources) g.sources.emplace();
  Pool& pool = *g.sources;
  if (auto it = pool.find(s); it != pool.end()) return it->second;
  std::vector<AudioSourceComponent*>& list = pool[s];
  if (!s.empty() && s.back() == '#') {
    const std::string base = s.substr(0, s.size() - 1);
    for (int i = 1; i <= 9; ++i) {  // members need not be contiguous: boom2 and boom7 make a family
      AudioSourceComponent* member = MakeAZZ(base + std::to_string(i));
      if (!member) continue;
      member->sceneObject()->name += " (family " + s + ")";
      list.push_back(member);
    }
  } else if (AudioSourceComponent* azz = MakeAZZ(s)) {
    list.push_back(azz);
  }
  return list;
}

void AUDIO::Play(const std::string& s, float volume, float pitch) {
  const std::string name = SplitFields(s, volume, pitch);
  const float factor = AudioCurrentVolume();
  const auto& list = Get(name);
  if (list.empty()) {
    platform::Log::Warning("Failed to load sound '" + name + "'");
    return;
  }
  platform::AudioSource& source = list[size_t(platform::Random::Range(0, int(list.size())))]->source();
  source.SetVolume(volume * factor);
  source.SetPitch(pitch);
  if (name.starts_with("loop_")) {
    source.SetLoop(true);
    if (source.isPlaying()) return;  // a loop goes on with the new volume and pitch
  }
  source.Play();
}

void AUDIO::PlayAccept() { Play("ackbeep:25", 1.0f, 1.0f); }

void AUDIO::MuteAll() {
  if (!g.sources) return;
  for (auto& [name, list] : *g.sources)
    for (AudioSourceComponent* azz : list) azz->source().SetVolume(0.0f);
}

void AUDIO::Purge() {
  g.preloaded_shared.clear();
  if (g.sources) {
    Pool pool = std::move(*g.sources);
    g.sources.reset();  // first, so the sources' OnDestroy finds nothing of theirs to forget
    for (auto& [name, list] : pool)
      for (AudioSourceComponent* azz : list) {
        azz->source().Stop();  // the destroy itself waits for the end of the frame
        platform::Destroy(azz->sceneObject());
      }
  }
  Preload();
}

void AUDIO::SoundsArrived() {
  Purge();
  platform::Log::Info("AUDIO: the sounds arrived (" + std::to_string(g.preloaded_shared.size()) + " clips)");
}

void AUDIO::Forget(const AudioSourceComponent* source) {
  if (!g.sources) return;
  for (auto& [name, list] : *g.sources) std::erase(list, source);
}

float AUDIO::AudioCurrentVolume() {
  const int level = std::clamp(SETTINGS::VolumeLevel(), 0, int(VolumeTable.size()) - 1);
  return VolumeTable[size_t(level)];
}

AudioSourceComponent* AUDIO::PlayClip(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return nullptr;
  SceneObject* object = SceneObject::Create("AUDIO.PlayClip(" + clip->name() + ");");
  auto* azz = object->AddComponent<AudioSourceComponent>();
  platform::AudioSource& source = azz->source();
  source.SetBypassListenerEffects(true);
  source.SetBypassEffects(false);
  source.SetClip(clip);
  source.SetVolume(AudioCurrentVolume());
  source.Play();
  DestroyAZZWhenFinished::Attach(azz);
  return azz;
}

}  // namespace qb
