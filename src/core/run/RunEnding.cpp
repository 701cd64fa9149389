/*
 * Builds the closing texts of runs that did not do everything, and the closing box's left-out
 * note, with each number grouped by GroupedCount.
 */
#include "run/RunEnding.h"

namespace twinfold::run {

std::string UnfinishedSyncText(const std::string& command, const RunCounts& counts) {
    return command + " finished: " + GroupedCount(counts.copied) + " copied, " +
           GroupedCount(counts.skipped) + " skipped, " + GroupedCount(counts.failed) +
           " failed. The failed files are in the run log (Log menu).";
}

std::string UnfinishedBatchText(const BatchReport& report) {
    std::string text = "Batch Process Sync finished with problems: ";
    if (report.incomplete > 0) {
        text += GroupedCount(static_cast<std::size_t>(report.incomplete)) + " of " +
                GroupedCount(static_cast<std::size_t>(report.entries)) +
                " entries did not sync completely";
        // The joining words appear only when both problems are present: 3 incomplete of 5 with
        // logsUnwritten gives "3 of 5 entries did not sync completely, and the run log could not
        // be written."
        if (report.logsUnwritten) text += ", and ";
    }
    if (report.logsUnwritten) text += "the run log could not be written";
    return text + ".";
}

std::string LeftOutText(std::size_t hiddenDirectories, std::size_t unshownFailures) {
    std::string text;
    if (hiddenDirectories > 0) {
        text = GroupedCount(hiddenDirectories) +
               (hiddenDirectories == 1 ? " hidden directory" : " hidden directories") +
               " left out.";
    }
    if (unshownFailures > 0) {
        // A newline goes in only when the hidden-directory part is already there; with both counts
        // at zero the text stays empty.
        text += (text.empty() ? "" : "\n") + GroupedCount(unshownFailures) +
                (unshownFailures == 1 ? " failure was" : " failures were") + " not shown.";
    }
    return text;
}

}  // namespace twinfold::run
