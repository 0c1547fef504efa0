// main.cpp -- quillbox's command line and start-up (placeholder until the engine loop lands).
#include "platform/Log.h"

int main() {
  qb::platform::Log::Info("quillbox starting");
  return 0;
}
