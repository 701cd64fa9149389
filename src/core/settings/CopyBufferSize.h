#pragma once

#include <cstdint>

namespace twinfold {

// The copy buffer size that settings files, the Options dialog and the copy
// fall back on.
inline constexpr std::int32_t kDefaultCopyBufferSize = 32768;
// More gains nothing, and every worker holds a buffer of its own: a settings
// file that asks for gigabytes must not run the machine out of memory.
inline constexpr std::int32_t kMaxCopyBufferSize = 16 * 1024 * 1024;

}  // namespace twinfold
