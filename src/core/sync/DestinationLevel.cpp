/*
 * Reaches destination directories level by level. Child asks Reach for this level's own handle,
 * and on first use Reach recurses through the parent's Child. The named subdirectory is then
 * opened, or made, under that handle. Results are kept in own_ under a mutex that is not held
 * during file-system calls.
 */
#include "sync/DestinationLevel.h"

#include <cerrno>

#include "platform/FileSystem.h"

namespace twinfold::sync {

using platform::DirectoryHandle;

DestinationLevel::DestinationLevel(std::shared_ptr<const DirectoryHandle> root) {
    // A missing root is stored as an ENOENT failure, so every level below reports it as refused
    // above.
    own_ =
        root ? Own{std::move(root), false, std::nullopt} : Own{nullptr, false, FromErrno(ENOENT)};
}

DestinationLevel::DestinationLevel(std::shared_ptr<DestinationLevel> parent, std::string name,
                                   std::string relative, std::uint32_t permissions)
    : parent_(std::move(parent)),
      name_(std::move(name)),
      relative_(std::move(relative)),
      permissions_(permissions) {}

DestinationLevel::Reached DestinationLevel::Child(const std::string& name,
                                                  std::uint32_t permissions, bool dryRun,
                                                  std::vector<std::string>& made) {
    const Own here = Reach(dryRun, made);
    Reached child;
    if (!here.handle) {
        child.planned = here.planned;
        child.error = here.error;
        child.refusedAbove = here.error.has_value();
        return child;
    }
    auto opened = here.handle->OpenChild(name);
    // Only a missing directory is made. Any other open error is returned unchanged.
    if (!opened && opened.error().code == ENOENT) {
        if (dryRun) {
            child.planned = true;
            return child;
        }
        opened = here.handle->MakeChild(name, permissions);
        if (opened)
            made.push_back(relative_.empty() ? name : relative_ + platform::kSeparator + name);
    }
    if (opened) {
        child.handle = std::move(opened).value();
    } else {
        child.error = opened.error();
    }
    return child;
}

// Whoever comes first opens or makes it; a failure stays a failure for
// every directory below. Two that come at once both open it, and the first
// answer is kept.
DestinationLevel::Own DestinationLevel::Reach(bool dryRun, std::vector<std::string>& made) {
    {
        std::lock_guard lock(mutex_);
        if (own_) return *own_;
    }
    Reached reached = parent_->Child(name_, permissions_, dryRun, made);
    Own own{reached.handle ? std::make_shared<const DirectoryHandle>(std::move(*reached.handle))
                           : nullptr,
            reached.planned, reached.error};
    std::lock_guard lock(mutex_);
    if (own_) return *own_;
    // A failure is always kept, so it is never retried. A handle is kept only while the level is
    // held; otherwise the next Reach opens it again through the parent.
    if (held_ || !own.handle) own_ = own;
    return own;
}

void DestinationLevel::LetGo() {
    std::lock_guard lock(mutex_);
    held_ = false;
    // The root has no parent_ that could reopen it, so its handle is never dropped.
    if (own_ && own_->handle && parent_) own_.reset();
}

void DestinationLevel::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

}  // namespace twinfold::sync
