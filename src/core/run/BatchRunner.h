#pragma once

#include <functional>
#include <string>

#include "batch/BatchReport.h"

namespace twinfold {
class Desktop;
struct SyncSettings;
}  // namespace twinfold

namespace twinfold::run {

// What became of one entry's synchronisation.
struct EntryOutcome {
    bool declined = false;   // nothing was synchronised: nothing marked, or the person said no
    bool cancelled = false;  // the person cancelled it
    bool complete = false;   // it ran to its end and nothing in it failed
};

// Whoever synchronises a batch's entries: the main window with its panes and
// its Sync command.
class BatchEntries {
public:
    virtual ~BatchEntries() = default;
    // The entry's settings take effect, those of an entry that is skipped too.
    virtual void Apply(const SyncSettings& settings) = 0;
    // Moves to the entry's directories; false when either cannot be entered.
    virtual bool Enter(const std::string& source, const std::string& dest) = 0;
    // Synchronises the entry as its settings say.
    virtual EntryOutcome Sync(bool selectAll) = 0;
};

// Runs the settings files a batch file lists one after the other, says what
// is wrong with an entry that cannot run, and closes with one message:
// "Batch Process Sync Successful!" only when every entry synchronised
// everything. A stop request of the desktop ends it before the next entry,
// without a closing message.
class BatchRunner {
public:
    BatchRunner(Desktop& desktop, BatchEntries& entries) : desktop_(desktop), entries_(entries) {}

    // `beforeEnd`, when given, runs once the entries are done and before the
    // closing message (the console writes its run logs there); false when it
    // failed, which the closing message then says.
    BatchReport Run(const std::string& batchFile, const std::function<bool()>& beforeEnd);

private:
    void RunEntry(const std::string& entry);
    bool EntryValid(const std::string& entry, const SyncSettings& settings);
    void End(const std::string& batchFile);

    Desktop& desktop_;
    BatchEntries& entries_;
    BatchReport report_;
};

}  // namespace twinfold::run
