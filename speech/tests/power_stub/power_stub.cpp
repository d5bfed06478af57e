// A stand-in for the power library: it records how it was started and watches nothing.
#include <cstdint>

namespace {
int g_starts = 0;
std::uint32_t g_window = 0;
unsigned g_message = 0;
}  // namespace

extern "C" {
int StartRecieveMsg(std::uint32_t window, unsigned message) {
  ++g_starts;
  g_window = window;
  g_message = message;
  return 1;
}
int ReleaseRes() { return 1; }

// For the tests: how often and with what it was started.
int PowerStubStarts() { return g_starts; }
std::uint32_t PowerStubWindow() { return g_window; }
unsigned PowerStubMessage() { return g_message; }
void PowerStubReset() { g_starts = 0, g_window = 0, g_message = 0; }
}
