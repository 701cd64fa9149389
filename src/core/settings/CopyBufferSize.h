#pragma once

#include <cstdint>

namespace twinfold {

// The copy buffer size that settings files, the Options dialog and the copy
// fall back on.
inline constexpr std::int32_t kDefaultCopyBufferSize = 32768;

}  // namespace twinfold
