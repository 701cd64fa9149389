#pragma once

#include <cstddef>
#include <string>

#include "run/RunObserver.h"

namespace twinfold {
class Desktop;
struct RunLog;
}  // namespace twinfold

namespace twinfold::run {

class SyncRun;

// Tells the person how a run went, in the window as on the console: each
// failure in a box until the person asks for no more, each outcome in the
// run log, and the closing box.
class RunReporter : public RunObserver {
public:
    // Without a `log` the run log is left alone (the window's preview).
    RunReporter(Desktop& desktop, RunLog* log) : desktop_(desktop), log_(log) {}

    void Failure(const std::string& text, const std::string& detail) override;
    void Log(Logged list, const std::string& source) override;

    // The closing box of `run`, which was not cancelled: `command`
    // "Successful!" only when nothing failed, and only if `saySuccess`; a
    // preview says its failures in its own lines instead. True when nothing
    // failed.
    bool End(const std::string& command, const SyncRun& run, bool saySuccess);

private:
    Desktop& desktop_;
    RunLog* log_;
    // The person asked to see no more failure boxes in this run; those not
    // shown are counted for the closing box.
    bool quiet_ = false;
    std::size_t unshown_ = 0;
};

}  // namespace twinfold::run
