#pragma once
// Write faults of the device, for tests: a folder of the device root can be made to behave as a
// full card (writes that need space fail, deletes and renames still work) or a read-only one
// (every change fails). The faults live in <root>/write_faults, one line per folder:
//     full fs/Storage Card
//     read-only registry
// (the folder relative to the device root), so the programs a test starts meet them too. Every
// writer of the platform (files.h, registry.h) looks at them before it writes.
#include <string_view>

namespace karavel::platform {

inline constexpr const char* kWriteFaultsFile = "write_faults";

enum class WriteFault { None, Full, ReadOnly };

// Sets (or with None clears) the fault of a folder given relative to the device root.
void SetWriteFault(std::string_view rootRelativeFolder, WriteFault fault);

}  // namespace karavel::platform
