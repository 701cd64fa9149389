/*
 * Drives the progress dialog from a run's observer calls: captions for both directories, the
 * current file and whether it is copied, a gauge of finished files, and the overall line. A run of
 * listed files sets the gauge once in Start, while a whole-tree run resets it as each directory is
 * entered.
 */
#include "run/SyncBoxView.h"

#include "sync/DirectoryJob.h"
#include "sync/TSyncBox.h"

namespace twinfold::run {

void SyncBoxView::Start(const std::string& source, const std::string& destination, int files) {
    StartGauge(files);
    box_.SyncDirFrom.SetCaption(source);
    box_.SyncDirTo.SetCaption(destination);
    box_.Show();
    box_.Repaint();
}

// Maximum first, as the minimum is always 0 and the maximum never negative:
// neither can be refused.
void SyncBoxView::StartGauge(int files) {
    (void)box_.Gauge.SetMaxValue(files);
    (void)box_.Gauge.SetMinValue(0);
    box_.Gauge.SetProgress(0);
    // processed_ restarts with the gauge, so FileDone counts from 1 within each directory.
    processed_ = 0;
}

void SyncBoxView::DirectoryEntered(const sync::DirectoryJob& job) {
    if (!wholeTree_) return;
    StartGauge(static_cast<int>(job.items().size()));
    box_.Show();
}

void SyncBoxView::DestinationRead(const sync::DirectoryJob& job, const sync::DestinationIndex&) {
    box_.SyncDirFrom.SetCaption(job.directory().sourcePath);
    box_.SyncDirTo.SetCaption(job.directory().destinationPath);
    box_.Repaint();
}

void SyncBoxView::FileStarted(const sync::DirectoryJob& job, std::size_t k) {
    box_.FileName.SetCaption(job.items()[k]);
}

void SyncBoxView::FileDecided(const sync::DirectoryJob&, std::size_t, bool copying) {
    box_.Process.SetCaption(copying ? "Copying" : "Skipping");
}

void SyncBoxView::FileDone(const sync::DirectoryJob&, std::size_t) {
    box_.Gauge.SetProgress(++processed_);
    // In a whole-tree run, while the box's token is not confirmed, focus moves to Cancel after
    // each file.
    if (wholeTree_ && !box_.Token().Confirmed()) {
        box_.SetFocus();
        box_.FocusCancel();
    }
}

void SyncBoxView::Progress(const RunProgress& progress) {
    box_.Overall.SetCaption(OverallText(progress));
}

}  // namespace twinfold::run
