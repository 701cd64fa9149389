#include "console/BatchConsole.h"

#include <iostream>
#include <memory>
#include <utility>

#include "console/BatchCommandLine.h"
#include "console/ConsoleBatch.h"
#include "console/ConsoleDesktop.h"
#include "console/ConsoleProgress.h"
#include "listing/Paths.h"
#include "log/LogListFile.h"
#include "log/TLogFilebx.h"
#include "main/CommandLine.h"
#include "main/ProgramDir.h"
#include "platform/Interrupt.h"
#include "platform/Terminal.h"
#include "run/BatchRunner.h"
#include "run/RunObserver.h"
#include "settings/SyncSettings.h"
#include "sync/Preview.h"
#include "sync/TSyncBox.h"

namespace twinfold {
namespace {

constexpr int kWrongCommandLine = 2;
constexpr int kInterrupted = 130;

// Without --yes or --no a question is asked only where someone can answer.
ConsoleAnswer AnswerFor(ConsoleAnswer asked) {
    if (asked != ConsoleAnswer::Ask) return asked;
    return platform::IsTerminal(platform::StandardStream::Input) ? ConsoleAnswer::Ask
                                                                 : ConsoleAnswer::No;
}

// A dry run prints what each run would do, and counts it.
struct PreviewPrinter : run::RunObserver {
    void Preview(const sync::PreviewLine& decision) override {
        std::cout << decision.Text() << '\n';
        counts.Add(decision);
    }
    sync::PreviewCounts counts;
};

// A first start records where the program started, as the window program's
// does; a dry run writes nothing.
void FirstStart(Desktop& desktop, bool dryRun) {
    const std::string path = ProgramDirectory() + "tfoldw.ini";
    if (dryRun || platform::QueryEntry(path)) return;
    auto here = platform::CurrentDirectory();
    const std::string start = here ? here.value() : std::string(platform::kRoot);
    TIniFile file(path);
    if (Status written = WriteFirstStart(file, start, start); !written) {
        desktop.Failure(written.error().message);
    }
}

int RunBatch(const BatchCommandLine& line) {
    platform::InstallInterruptFlag();
    // The runs move the current directory: relative paths are fixed first.
    const std::string batchFile = CommandLinePath(line.batchFile);
    const std::string logDir = CommandLinePath(line.logDir);
    ConsoleDesktop desktop(std::cout, std::cerr, std::cin, AnswerFor(line.answer),
                           platform::InterruptRequested);
    TSyncBox box(desktop);
    desktop.Follow(box);
    std::unique_ptr<ConsoleProgress> progress;
    if (platform::IsTerminal(platform::StandardStream::Error)) {
        progress = std::make_unique<ConsoleProgress>(std::cerr, platform::TerminalColumns());
        desktop.SetProgress(progress.get());
        progress->Follow(box);
    }
    FirstStart(desktop, line.dryRun);
    PreviewPrinter printer;
    ConsoleBatch entries(desktop, box, line.dryRun ? &printer : nullptr);
    // The summary and the logs come before the closing line, so that it is
    // the last line and can tell whether the logs were written.
    const BatchReport report = run::BatchRunner(desktop, entries).Run(batchFile, [&] {
        if (progress) progress->Clear();
        if (line.dryRun) std::cout << "summary: " << printer.counts.Text() << '\n';
        return logDir.empty() ||
               WriteRunLogs({entries.copied, entries.skipped, entries.failed}, logDir, std::cerr);
    });
    if (progress) progress->Clear();
    return BatchExitStatus(report);
}

}  // namespace

int BatchExitStatus(const BatchReport& report) {
    if (report.interrupted) return kInterrupted;
    return report.Clean() ? 0 : 1;
}

bool WriteRunLogs(const RunLog& log, const std::string& dir, std::ostream& errors) {
    // A directory that could not be made fails each log's write, which says so.
    (void)MakeDirectoryPath(dir);
    const std::pair<const LogList*, const char*> lists[] = {
        {&log.copied, TLogFilebx::kSuccessFileName},
        {&log.skipped, TLogFilebx::kOldFileName},
        {&log.failed, TLogFilebx::kFailedFileName},
    };
    bool all = true;
    for (const auto& [list, name] : lists) {
        if (Status written = WriteLogList(*list, JoinPath(dir, name)); !written) {
            errors << "twinfold-batch: " << written.error().message << '\n';
            all = false;
        }
    }
    return all;
}

int RunBatchConsole(const std::vector<std::string>& arguments) {
    auto line = ParseBatchCommandLine(arguments);
    if (!line) {
        std::cerr << "twinfold-batch: " << line.error().message << '\n' << BatchUsage();
        return kWrongCommandLine;
    }
    if (line.value().help) {
        std::cout << BatchUsage();
        return 0;
    }
    return RunBatch(line.value());
}

}  // namespace twinfold
