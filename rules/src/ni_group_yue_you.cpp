// The end of the に group's chain: 故 and よう.
#include <vector>

#include "ni_group.h"

namespace karavel::rules {

using namespace rows;  // NOLINT(google-build-using-namespace)

const std::vector<Row>& NiRowsYueYou() {
  static const std::vector<Row> rows = {};
  return rows;
}

}  // namespace karavel::rules
