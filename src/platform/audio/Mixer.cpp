// Mixer.cpp -- the registry of sources, the render epoch that makes their lifetime safe, and the SDL device.
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

// The sources Render mixes. Fields say who sets and who clears them.
struct Registry {
  std::atomic<AudioSource*> slots[Mixer::kMaxSources];  // set by Add, cleared by Remove (main thread); read by Render
  std::atomic<int> highWater{0};             // raised by Add: slots at or above it were never used
  std::atomic<std::uint64_t> epoch{0};       // advanced by Render as it starts and ends: odd while one runs
  std::atomic<float> master{1.0f};           // set by SetMasterVolume
  float scratch[Mixer::kMaxBlockFrames * Mixer::kChannels];  // one source's block; rendering thread only
};
Registry g_registry;

thread_local bool t_rendering = false;  // set by Render for its duration, on the thread that runs it

// An opening under way on its own thread. The thread writes device and error, then sets done; the main thread
// reads them only after done, or after joining.
struct Opening {
  std::thread thread;
  std::atomic<bool> done{false};
  SDL_AudioDeviceID device = 0;
  std::string error;
};

// The output device; main thread only, but for the opening's own thread as described above.
struct Output {
  SDL_AudioDeviceID device = 0;  // set when an opening started a device, cleared by Close
  Opening opening;               // started by OpenInBackground, joined when done or by Close
};
Output g_output;

// Pulls one device buffer from the mixer; SDL's float output would wrap past +-1 on some backends.
void DeviceCallback(void*, Uint8* stream, int length) {
  float* out = reinterpret_cast<float*>(stream);
  const int frames = length / int(sizeof(float) * Mixer::kChannels);
  Mixer::Render(out, frames);
  for (int i = 0; i < frames * Mixer::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

const bool g_reset = RegisterStaticReset([] {
  Mixer::Close();
  Mixer::SetMasterVolume(1.0f);
});

// Open's SDL work, which may run off the main thread (so it logs nothing): the paused device, or 0 and why not.
SDL_AudioDeviceID OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("AUDIO: Failed to start the audio subsystem: ") + SDL_GetError();
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts for us
  if (device == 0) {
    error = std::string("AUDIO: Failed to open the audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return device;
}

// Main thread: starts an opened device, or logs why there is none.
bool StartDevice(SDL_AudioDeviceID device, const std::string& error) {
  if (device == 0) {
    Log::Warning(error);
    return false;
  }
  g_output.device = device;
  SDL_PauseAudioDevice(g_output.device, 0);
  Log::Info("AUDIO: Opened the audio device (" + std::to_string(Mixer::kSampleRate) + " Hz, stereo)");
  return true;
}

void JoinOpening() {
  Opening& opening = g_output.opening;
  if (!opening.thread.joinable()) return;
  opening.thread.join();
  StartDevice(opening.device, opening.error);
}

}  // namespace

bool Mixer::Open() {
  JoinOpening();
  if (g_output.device != 0) return true;
  std::string error;
  const SDL_AudioDeviceID device = OpenDevice(error);
  return StartDevice(device, error);
}

void Mixer::OpenInBackground() {
#ifdef __EMSCRIPTEN__
  Open();  // no threads in the page; the browser lets the sound play from the first touch or key on
#else
  Opening& opening = g_output.opening;
  if (g_output.device != 0 || opening.thread.joinable()) return;
  opening.done.store(false);
  opening.device = 0;
  opening.error.clear();
  opening.thread = std::thread([&opening] {
    opening.device = OpenDevice(opening.error);
    SDL_TLSCleanup();  // SDL frees its per-thread state (the error text) only for threads it made itself
    opening.done.store(true, std::memory_order_release);
  });
#endif
}

void Mixer::FinishOpening() {
  const Opening& opening = g_output.opening;
  if (opening.thread.joinable() && opening.done.load(std::memory_order_acquire)) JoinOpening();
}

void Mixer::Close() {
  JoinOpening();
  if (g_output.device == 0) return;
  SDL_CloseAudioDevice(g_output.device);  // returns after the device thread has left its callback
  g_output.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::isOpen() { return g_output.device != 0; }

float Mixer::masterVolume() { return g_registry.master.load(std::memory_order_relaxed); }

void Mixer::SetMasterVolume(float volume) {
  g_registry.master.store(volume > 0.0f ? std::min(volume, 1.0f) : 0.0f, std::memory_order_relaxed);
}

bool Mixer::onRenderThread() { return t_rendering; }

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  t_rendering = true;
  g_registry.epoch.fetch_add(1);  // seq_cst: pairs with the pointer stores before WaitForRender
  std::fill(out, out + frames * kChannels, 0.0f);
  const float master = g_registry.master.load(std::memory_order_relaxed);
  const int used = g_registry.highWater.load();
  for (int done = 0; done < frames; done += kMaxBlockFrames) {
    const int block = std::min(kMaxBlockFrames, frames - done);
    for (int i = 0; i < used; ++i) {
      if (AudioSource* source = g_registry.slots[i].load())
        source->RenderBlock(g_registry.scratch, out + done * kChannels, block, master);
    }
  }
  g_registry.epoch.fetch_add(1);
  t_rendering = false;
}

void Mixer::WaitForRender() {
  assert(!t_rendering && "a sample callback must not replace or destroy sources; defer it to the main thread");
  const std::uint64_t seen = g_registry.epoch.load();
  if ((seen & 1) == 0) return;
  while (g_registry.epoch.load() == seen) std::this_thread::yield();
}

bool Mixer::Register(AudioSource* source) {
  for (int i = 0; i < kMaxSources; ++i) {
    AudioSource* expected = nullptr;
    if (!g_registry.slots[i].compare_exchange_strong(expected, source)) continue;
    int high = g_registry.highWater.load();
    while (high < i + 1 && !g_registry.highWater.compare_exchange_weak(high, i + 1)) {
    }
    source->slot_ = i;
    return true;
  }
  Log::Warning("AUDIO: More than " + std::to_string(kMaxSources) + " audio sources; the new one stays silent");
  return false;
}

void Mixer::Unregister(AudioSource* source) {
  if (source->slot_ < 0) return;
  g_registry.slots[source->slot_].store(nullptr);
  source->slot_ = -1;
  WaitForRender();
}

}  // namespace qb::platform
