// Handlers that a phase calls in another phase not yet written: each does nothing until its own
// source replaces it (remove the stub here when you write the real one).
#include "karavel/transfer/phases.h"

namespace karavel::transfer {

}  // namespace karavel::transfer
