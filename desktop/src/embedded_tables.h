#pragma once
// The library's TEXT resources, carried inside it (made at build time from the table builder's
// output).
#include <cstdint>
#include <span>
#include <vector>

namespace karavel::desktop {

struct EmbeddedTable {
  int id = 0;
  std::span<const std::uint8_t> bytes;
};

const std::vector<EmbeddedTable>& EmbeddedTables();

}  // namespace karavel::desktop
