// OndoSingleton.cpp -- the shared container object, the quitting flag and the singleton log lines.
#include "input/OndoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

// The container and the quitting flag. Fields say who sets and who clears them.
struct State {
  platform::SceneObject* container = nullptr;  // made by Container() on first call, again once it was destroyed
  bool quitting = false;                       // set for good by MarkQuitting
  int generation = 0;                          // moved on by every reset, so each singleton forgets its instance
};
State g;

// The whole state returns to its defaults except the generation, which is saved first and goes up
// by one (0 becomes 1), so a number kept from before the reset no longer matches. The container
// pointer is only dropped here, not destroyed.
[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] {
  const int next = g.generation + 1;
  g = State{};
  g.generation = next;
});

}  // namespace

platform::SceneObject* SingletonContainer::Container() {
  // A container already marked for destruction counts as absent, so new singletons are not
  // attached to an object about to vanish.
  if (!g.container || g.container->destroyPending()) {
    g.container = platform::SceneObject::Create("Singleton Container");
    platform::DontDestroyOnLoad(g.container);
  }
  return g.container;
}

bool SingletonContainer::applicationIsQuitting() { return g.quitting; }

// Nothing but the static reset lowers the flag again.
void SingletonContainer::MarkQuitting() { g.quitting = true; }

int SingletonContainer::Generation() { return g.generation; }

// Built on first use; being recursive, it lets a thread that already holds it lock again without
// deadlock.
std::recursive_mutex& SingletonContainer::Lock() {
  static std::recursive_mutex lock;
  return lock;
}

void SingletonContainer::LogAlreadyDestroyed(const std::string& typeName) {
  platform::Log::Warning("[Singleton] Instance '" + typeName +
                         "' already destroyed on application quit. Won't create again - returning null.");
}

void SingletonContainer::LogMoreThanOne() {
  platform::Log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
      "scene might fix it.");
}

void SingletonContainer::LogUsingExisting(const std::string& objectName) {
  platform::Log::Info("[Singleton] Using instance already created: " + objectName);
}

std::string SingletonContainer::TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter; on failure the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keeps what follows the last "::", so "qb::MyInput" becomes "MyInput".
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace qb
