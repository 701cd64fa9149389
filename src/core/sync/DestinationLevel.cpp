#include "sync/DestinationLevel.h"

#include <cerrno>

#include "platform/FileSystem.h"

namespace twinfold::sync {

using platform::DirectoryHandle;

DestinationLevel::DestinationLevel(std::shared_ptr<const DirectoryHandle> root)
    : root_(std::move(root)) {}

DestinationLevel::DestinationLevel(std::shared_ptr<DestinationLevel> parent, std::string name,
                                   std::string relative, std::uint32_t permissions)
    : parent_(std::move(parent)),
      name_(std::move(name)),
      relative_(std::move(relative)),
      permissions_(permissions) {}

DestinationLevel::Reached DestinationLevel::Child(const std::string& name,
                                                  std::uint32_t permissions, bool dryRun,
                                                  std::vector<std::string>& made) {
    std::lock_guard lock(mutex_);
    Reached child;
    const DirectoryHandle* here = root_ ? root_.get() : nullptr;
    if (parent_) {
        const Reached& reached = Reach(dryRun, made);
        child.planned = reached.planned;
        if (reached.error) {
            child.error = reached.error;
            child.refusedAbove = true;
        }
        here = reached.handle ? &*reached.handle : nullptr;
    } else if (!root_) {
        child.error = FromErrno(ENOENT);
        child.refusedAbove = true;
    }
    if (here == nullptr) return child;
    auto opened = here->OpenChild(name);
    if (!opened && opened.error().code == ENOENT) {
        if (dryRun) {
            child.planned = true;
            return child;
        }
        opened = here->MakeChild(name, permissions);
        if (opened)
            made.push_back(relative_.empty() ? name : relative_ + platform::kSeparator + name);
    }
    if (opened) {
        child.handle = std::move(opened).value();
    } else {
        child.error = opened.error();
    }
    if (!held_ && reached_ && reached_->handle) reached_.reset();
    return child;
}

// Whoever reaches first opens or makes it; a failure stays a failure for
// every directory below.
const DestinationLevel::Reached& DestinationLevel::Reach(bool dryRun,
                                                         std::vector<std::string>& made) {
    if (!reached_) reached_ = parent_->Child(name_, permissions_, dryRun, made);
    return *reached_;
}

void DestinationLevel::LetGo() {
    std::lock_guard lock(mutex_);
    held_ = false;
    if (reached_ && reached_->handle) reached_.reset();
}

void DestinationLevel::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

}  // namespace twinfold::sync
