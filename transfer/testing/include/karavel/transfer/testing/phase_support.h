#pragma once
// Test support for the transfer phases: what a node holds as one readable line, a guard over the
// driver's phase table, and a whole transfer from a builder description to Chinese in UTF-8.
#include <string>
#include <string_view>

#include "karavel/transfer/driver.h"
#include "karavel/transfer/records.h"

namespace karavel::transfer::testing {

// Node n's Chinese side, Chinese in UTF-8, empty fields left out, in this order:
//   "off" when inactive, "class:z", "main:是", "A:…" "B:…" "C:…" "D:…" "E:…",
//   then each non-empty slot as "s6:在@4" (its link after "@" when the slot has one and it is
//   not 0), words separated by one space. Example: "class:z main:去 D:？ s8:不@3".
std::string NodeDump(const JcSentence& s, int n);

// Restores the whole phase table when it ends; Set() changes one entry meanwhile.
class ScopedPhases {
 public:
  ScopedPhases() : saved_(InstalledPhases()) {}
  ~ScopedPhases() { InstalledPhases() = saved_; }
  ScopedPhases(const ScopedPhases&) = delete;
  ScopedPhases& operator=(const ScopedPhases&) = delete;

  ScopedPhases& Set(TransferPhase TransferPhases::*entry, TransferPhase phase) {
    InstalledPhases().*entry = phase;
    return *this;
  }

 private:
  TransferPhases saved_;
};

// The description through the real intake and RunJcTransfer with the installed phases: the Chinese
// of CHNGEN.TMP in UTF-8 (empty when the transfer failed).
std::string TransferToChinese(std::string_view description);

}  // namespace karavel::transfer::testing
