#pragma once

#include <cstddef>
#include <string>

#include "run/RunProgress.h"

namespace twinfold::sync {
class DestinationIndex;
class DirectoryJob;
struct PreviewLine;
}  // namespace twinfold::sync

namespace twinfold::run {

// Which run-log list an outcome goes to.
enum class Logged { Copied, Skipped, Failed };

// What a run tells while it goes on, in the walk's order and on the thread
// that started it: the window moves its panes and its progress dialog from
// it, a preview lists it, the console prints it. Every call has a default
// that ignores it.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    // Before each directory and file, and while the run waits for a worker
    // or a copy (no more often than every 50 ms): the place where the
    // person's events, and so a Cancel, are handled.
    virtual void Pump() {}
    // A directory's turn: its files are about to be synchronised.
    virtual void DirectoryEntered(const sync::DirectoryJob&) {}
    // Its destination has been read, or in a preview planned.
    virtual void DestinationRead(const sync::DirectoryJob&, const sync::DestinationIndex&) {}
    // Item `k` of the directory is next, and then whether it is copied.
    virtual void FileStarted(const sync::DirectoryJob&, std::size_t) {}
    virtual void FileDecided(const sync::DirectoryJob&, std::size_t, bool) {}
    // Item `k` is done and logged.
    virtual void FileDone(const sync::DirectoryJob&, std::size_t) {}
    // A failure to show the person, with the system's reason as `detail`
    // (none in a preview, whose failures are lines).
    virtual void Failure(const std::string&, const std::string&) {}
    // What the run log records: each file's outcome, or a directory that
    // failed with no file to stand for it.
    virtual void Log(Logged, const std::string&) {}
    // In a preview: what the run would do.
    virtual void Preview(const sync::PreviewLine&) {}
    // A whole-tree run's overall progress, after each file and directory.
    virtual void Progress(const RunProgress&) {}
};

}  // namespace twinfold::run
