#pragma once

// Sets TESSIVO_ROW_KERNEL, which picks the row kernel and the pixel writer, for the tests
// that check the choice; null removes it.

#include <cstdlib>

namespace tessivo::testing {

inline void SetKernelVariable(const char* value) {
#ifdef _WIN32
  _putenv_s("TESSIVO_ROW_KERNEL", value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv("TESSIVO_ROW_KERNEL");
  } else {
    setenv("TESSIVO_ROW_KERNEL", value, 1);
  }
#endif
}

}  // namespace tessivo::testing
