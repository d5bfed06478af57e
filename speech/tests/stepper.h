#pragma once
// Steps a manual wave device on a thread of its own, one buffer per `pause`, while it lives.
#include <atomic>
#include <chrono>
#include <thread>

#include "karavel/audio/manual_wave_out.h"

namespace karavel::speech::testing {

class Stepper {
 public:
  Stepper(audio::ManualWaveOut& device, std::chrono::microseconds pause)
      : thread_([this, &device, pause] {
          while (!stop_) {
            device.Step();
            std::this_thread::sleep_for(pause);
          }
        }) {}
  ~Stepper() {
    stop_ = true;
    thread_.join();
  }
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace karavel::speech::testing
