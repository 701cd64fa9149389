#pragma once

#include <string>
#include <vector>

#include "listing/TFileListBox.h"
#include "log/LogList.h"
#include "run/BatchRunner.h"
#include "settings/SyncSettings.h"

namespace twinfold {

class Desktop;
class TSyncBox;

namespace run {
class RunObserver;
}

// The console's side of a batch: each entry is synchronised straight from
// its settings, with no window. Its files are listed as the main window
// would list them; the run reports to the console's desktop and progress
// line and fills the three run-log lists.
class ConsoleBatch : public run::BatchEntries {
public:
    // `box` is the progress the console prints and its cancel; `lines`, when
    // given, hears a dry run's decisions (then nothing is written).
    ConsoleBatch(Desktop& desktop, TSyncBox& box, run::RunObserver* lines);

    void Apply(const SyncSettings& settings) override { settings_ = settings; }
    bool Enter(const std::string& source, const std::string& dest) override;
    run::EntryOutcome Sync(bool selectAll) override;

    LogList copied;
    LogList skipped;
    LogList failed;

private:
    std::vector<std::string> ListFiles(const std::string& mask, bool custom);

    Desktop& desktop_;
    TSyncBox& box_;
    run::RunObserver* lines_;
    SyncSettings settings_;
    std::string source_;
    std::string dest_;
    // The entry's files, as the main window's list shows them.
    TFileListBox list_;
};

}  // namespace twinfold
