#pragma once

#include <cstddef>
#include <string>

#include "run/RunObserver.h"

namespace twinfold {
class TSyncBox;
}

namespace twinfold::run {

// Shows a run in the progress dialog: the two directories, the file and what
// is done to it, the gauge, and in a whole-tree run the overall line. The
// window and the console's progress line both read the dialog.
class SyncBoxView : public RunObserver {
public:
    SyncBoxView(TSyncBox& box, bool wholeTree) : box_(box), wholeTree_(wholeTree) {}

    // A run of listed files: `files` are to be synchronised from `source`
    // into `destination`.
    void Start(const std::string& source, const std::string& destination, int files);
    bool WholeTree() const { return wholeTree_; }

    void DirectoryEntered(const sync::DirectoryJob& job) override;
    void DestinationRead(const sync::DirectoryJob& job,
                         const sync::DestinationIndex& index) override;
    void FileStarted(const sync::DirectoryJob& job, std::size_t k) override;
    void FileDecided(const sync::DirectoryJob&, std::size_t, bool copying) override;
    void FileDone(const sync::DirectoryJob&, std::size_t) override;
    void Progress(const RunProgress& progress) override;

private:
    void StartGauge(int files);

    TSyncBox& box_;
    const bool wholeTree_;
    int processed_ = 0;
};

}  // namespace twinfold::run
