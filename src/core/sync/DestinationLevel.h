#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/DirectoryHandle.h"

namespace twinfold::sync {

// One directory of the destination tree as a walk reaches it: opened, or
// made, once, from the directory above it, and kept for the directories
// below, so that reaching a directory costs one step whatever its depth.
// Shared by the walk and the workers; no lock is held while a directory is
// opened, so any number of levels may be reached at once.
class DestinationLevel {
public:
    // What reaching a subdirectory of a level came to.
    struct Reached {
        // Opened or made; none in a preview whose run would make it, or on
        // a failure.
        std::optional<platform::DirectoryHandle> handle;
        // In a preview: it is missing, and the run would make it.
        bool planned = false;
        // Why it could not be reached, and whether a directory above it
        // was the one refused.
        std::optional<Error> error;
        bool refusedAbove = false;
    };

    // The run's destination root; none when it could not be opened.
    explicit DestinationLevel(std::shared_ptr<const platform::DirectoryHandle> root);
    // The subdirectory `name` of `parent`, `relative` below the root, made
    // with `permissions` when missing.
    DestinationLevel(std::shared_ptr<DestinationLevel> parent, std::string name,
                     std::string relative, std::uint32_t permissions);
    DestinationLevel(const DestinationLevel&) = delete;
    DestinationLevel& operator=(const DestinationLevel&) = delete;

    // Opens this level's subdirectory `name`, making it with `permissions`
    // (and this level and those above, when missing) unless `dryRun`. Each
    // directory made is added to `made`, from the top down, as its path
    // below the root.
    Reached Child(const std::string& name, std::uint32_t permissions, bool dryRun,
                  std::vector<std::string>& made);
    // Closes this level's directory and opens it afresh whenever it is
    // needed, until Hold: a deep walk must not hold a descriptor for every
    // level.
    void LetGo();
    void Hold();

private:
    // This level's own directory; the handle stays open while anyone uses it.
    struct Own {
        std::shared_ptr<const platform::DirectoryHandle> handle;
        bool planned = false;
        std::optional<Error> error;
    };
    Own Reach(bool dryRun, std::vector<std::string>& made);

    const std::shared_ptr<DestinationLevel> parent_;
    const std::string name_;
    const std::string relative_;
    const std::uint32_t permissions_ = 0700;
    std::mutex mutex_;
    std::optional<Own> own_;
    bool held_ = true;
};

}  // namespace twinfold::sync
