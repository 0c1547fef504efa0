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

std::atomic<AudioSource*> g_slots[Mixer::kMaxSources];  // written by the main thread, read by Render
std::atomic<int> g_highWater{0};                        // slots at or above it were never used
std::atomic<std::uint64_t> g_epoch{0};                  // odd while a Render runs
std::atomic<float> g_master{1.0f};
float g_scratch[Mixer::kMaxBlockFrames * Mixer::kChannels];  // one source's block; rendering thread only
thread_local bool t_rendering = false;
SDL_AudioDeviceID g_device = 0;  // main thread only

// An opening under way on its own thread. The thread writes device and error, then sets done; the main thread
// reads them only after done, or after joining.
struct Opening {
  std::thread thread;
  std::atomic<bool> done{false};
  SDL_AudioDeviceID device = 0;
  std::string error;
};
Opening g_opening;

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
  g_device = device;
  SDL_PauseAudioDevice(g_device, 0);
  Log::Info("AUDIO: Opened the audio device (" + std::to_string(Mixer::kSampleRate) + " Hz, stereo)");
  return true;
}

void JoinOpening() {
  if (!g_opening.thread.joinable()) return;
  g_opening.thread.join();
  StartDevice(g_opening.device, g_opening.error);
}

}  // namespace

bool Mixer::Open() {
  JoinOpening();
  if (g_device != 0) return true;
  std::string error;
  const SDL_AudioDeviceID device = OpenDevice(error);
  return StartDevice(device, error);
}

void Mixer::OpenInBackground() {
  if (g_device != 0 || g_opening.thread.joinable()) return;
  g_opening.done.store(false);
  g_opening.device = 0;
  g_opening.error.clear();
  g_opening.thread = std::thread([] {
    g_opening.device = OpenDevice(g_opening.error);
    SDL_TLSCleanup();  // SDL frees its per-thread state (the error text) only for threads it made itself
    g_opening.done.store(true, std::memory_order_release);
  });
}

void Mixer::FinishOpening() {
  if (g_opening.thread.joinable() && g_opening.done.load(std::memory_order_acquire)) JoinOpening();
}

void Mixer::Close() {
  JoinOpening();
  if (g_device == 0) return;
  SDL_CloseAudioDevice(g_device);  // returns after the device thread has left its callback
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::isOpen() { return g_device != 0; }

float Mixer::masterVolume() { return g_master.load(std::memory_order_relaxed); }

void Mixer::SetMasterVolume(float volume) {
  g_master.store(volume > 0.0f ? std::min(volume, 1.0f) : 0.0f, std::memory_order_relaxed);
}

bool Mixer::onRenderThread() { return t_rendering; }

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  t_rendering = true;
  g_epoch.fetch_add(1);  // seq_cst: pairs with the pointer stores before WaitForRender
  std::fill(out, out + frames * kChannels, 0.0f);
  const float master = g_master.load(std::memory_order_relaxed);
  const int used = g_highWater.load();
  for (int done = 0; done < frames; done += kMaxBlockFrames) {
    const int block = std::min(kMaxBlockFrames, frames - done);
    for (int i = 0; i < used; ++i) {
      if (AudioSource* source = g_slots[i].load()) source->RenderBlock(g_scratch, out + done * kChannels, block, master);
    }
  }
  g_epoch.fetch_add(1);
  t_rendering = false;
}

void Mixer::WaitForRender() {
  assert(!t_rendering && "a sample callback must not replace or destroy sources; defer it to the main thread");
  const std::uint64_t seen = g_epoch.load();
  if ((seen & 1) == 0) return;
  while (g_epoch.load() == seen) std::this_thread::yield();
}

bool Mixer::Register(AudioSource* source) {
  for (int i = 0; i < kMaxSources; ++i) {
    AudioSource* expected = nullptr;
    if (!g_slots[i].compare_exchange_strong(expected, source)) continue;
    int high = g_highWater.load();
    while (high < i + 1 && !g_highWater.compare_exchange_weak(high, i + 1)) {
    }
    source->slot_ = i;
    return true;
  }
  Log::Warning("AUDIO: More than " + std::to_string(kMaxSources) + " audio sources; the new one stays silent");
  return false;
}

void Mixer::Unregister(AudioSource* source) {
  if (source->slot_ < 0) return;
  g_slots[source->slot_].store(nullptr);
  source->slot_ = -1;
  WaitForRender();
}

}  // namespace qb::platform
