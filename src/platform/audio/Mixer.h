// Mixer.h -- sums every playing AudioSource into one float stereo stream at 48 kHz.
// Windowed runs feed an SDL audio device from it; headless runs and tests pump Render by hand.
#pragma once

namespace qb::platform {

class AudioSource;

// Threads. Sources are made, changed and destroyed on the main thread (or any one thread at a time); the
// stream is rendered on one other thread, the SDL audio thread or a test's. They share only atomic words:
// the registry of sources is a fixed array of atomic pointers, and every source setting is a single atomic
// word (see AudioSource.h). Nothing is locked, ever, so a sample callback never waits on the main thread.
//
// Lifetime. Render bumps a render epoch when it starts and when it ends (odd while rendering). Whoever
// unpublishes something the audio thread may be reading (a destroyed source, a replaced clip or sample
// callback) first clears the atomic pointer to it, then calls WaitForRender: if a block is under way it
// yields until that block is over; a block that starts later can no longer see the old object. The main
// thread waits at most one block (about 20 ms at the device's block size), and only on those rare calls.
struct Mixer {
  static constexpr int kSampleRate = 48000;  // frames per second of the output
  static constexpr int kChannels = 2;        // interleaved left, right
  static constexpr int kMaxBlockFrames = 4096;  // Render works in blocks of at most this many frames
  static constexpr int kMaxSources = 512;       // sources beyond this many stay silent (one warning each)

  // Opens the default SDL audio device (float32, stereo, 48 kHz; SDL converts if the hardware differs)
  // and starts it pulling from Render. Returns false and logs "AUDIO: ..." when no device opens; sources
  // still work and the mixer can still be pumped by hand. Close stops the device and waits for its thread.
  static bool Open();
  static void Close();  // also waits for an opening under way (below) and closes what it opened
  static bool isOpen();  // false while an opening is under way

  // Opening a device can take a tenth of a second (ALSA probing where no sound server runs): too long for start-up
  // to wait. OpenInBackground does Open's work on a thread of its own and returns at once; FinishOpening, the
  // engine's call once a frame, takes the outcome when there is one (starting the device and logging as Open
  // does) and otherwise returns at once. Sources play into the mixer meanwhile and are heard once the device runs.
  static void OpenInBackground();
  static void FinishOpening();

  // Overwrites out (frames * kChannels interleaved floats) with the sum of every playing source times the
  // master volume; no clamping. Runs each source's sample callback once per block of up to kMaxBlockFrames.
  // Allocates nothing. Only one thread may render at a time; a device that is open renders on its own.
  static void Render(float* out, int frames);

  static float masterVolume();
  static void SetMasterVolume(float volume);  // clamped to 0..1, takes effect from the next block

  // Blocks until the audio thread is not inside a Render that began before this call. Returns at once
  // when nothing renders. Must not be called from a sample callback (it would wait on itself).
  static void WaitForRender();

  // Rendering thread only: true while the calling thread runs Render (used to catch misuse).
  static bool onRenderThread();

 private:
  friend class AudioSource;
  static bool Register(AudioSource* source);  // false when every slot is taken
  static void Unregister(AudioSource* source);  // returns after the audio thread let go of it
};

}  // namespace qb::platform
