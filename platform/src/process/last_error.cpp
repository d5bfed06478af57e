/*
 * Keeps the last error code separately for each thread, starting at 0.
 */
#include "karavel/platform/last_error.h"

namespace karavel::platform {
namespace {
thread_local unsigned t_lastError = 0;
}  // namespace

unsigned GetLastError() { return t_lastError; }
void SetLastError(unsigned error) { t_lastError = error; }

}  // namespace karavel::platform
