#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "settings/CopyBufferSize.h"

namespace twinfold::run {

// What one synchronisation is to do, settled before it starts: the window
// builds it from its controls, a batch from a settings file.
struct RunPlan {
    std::string source;
    std::string destination;
    // The whole tree below `source`, or below its one subdirectory `only`;
    // otherwise those of `files` of `source` itself that are `marked` (all
    // when none is), in that order.
    bool wholeTree = false;
    std::string only;
    std::vector<std::string> files;
    std::vector<bool> marked;
    // A whole-tree run's filter: the names matching `include`, less those
    // matching `exclude` where the file type is the custom one.
    std::string include = "*.*";
    std::optional<std::string> exclude;
    std::size_t bufferSize = kDefaultCopyBufferSize;
    // Workers that copy whole directories side by side; 0 copies on the
    // person's thread.
    int workers = 0;
    // Decide everything, change nothing.
    bool dryRun = false;
};

}  // namespace twinfold::run
