/*
 * Tests the batch console front end. ParseBatchCommandLine and CommandLinePath turn arguments into
 * an answer mode, log directory, batch file and help or version flags. ConsoleDesktop turns boxes
 * into single output lines and answers questions from the fixed mode or from typed input. Once its
 * interrupt callback fires, it cancels the TSyncBox it follows. ConsoleProgress draws a
 * width-limited progress line from that box and redraws it in place, while BatchExitStatus and
 * WriteRunLogs end the run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "console/BatchCommandLine.h"
#include "console/BatchConsole.h"
#include "console/ConsoleDesktop.h"
#include "console/ConsoleProgress.h"
#include "main/CommandLine.h"
#include "platform/FileSystem.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDir.h"
#include "sync/TSyncBox.h"

using namespace twinfold;

namespace {

// ---- command line ----

TEST(BatchCommandLineTest, AcceptedForms) {
    // Each case pairs an argument list with the fields expected after parsing; options are
    // accepted before or after the batch file.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ConsoleAnswer answer;
        std::string logDir;
        std::string batchFile;
    };
    // The last two cases pin the edge rules: after "--" every argument is a file name, and
    // "--log-dir" takes the next argument as its value even when it starts with "--", so the
    // answer stays Ask.
    const Case cases[] = {
        {"file only", {"a.tfw"}, ConsoleAnswer::Ask, "", "a.tfw"},
        {"yes", {"--yes", "a.tfw"}, ConsoleAnswer::Yes, "", "a.tfw"},
        {"no after file", {"a.tfw", "--no"}, ConsoleAnswer::No, "", "a.tfw"},
        {"yes twice", {"--yes", "--yes", "a.tfw"}, ConsoleAnswer::Yes, "", "a.tfw"},
        {"log dir", {"--log-dir", "logs", "a.tfw"}, ConsoleAnswer::Ask, "logs", "a.tfw"},
        {"log dir with =",
         {"--log-dir=/var/l", "--no", "a.tfw"},
         ConsoleAnswer::No,
         "/var/l",
         "a.tfw"},
        {"file after --", {"--", "--yes"}, ConsoleAnswer::Ask, "", "--yes"},
        {"log dir named like an option",
         {"--log-dir", "--no", "a.tfw"},
         ConsoleAnswer::Ask,
         "--no",
         "a.tfw"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        auto line = ParseBatchCommandLine(c.args);
        // ASSERT_TRUE returns from the whole test body, so after one parse failure the remaining
        // cases are not checked; the streamed message shows why parsing failed.
        ASSERT_TRUE(line.ok()) << line.error().message;
        EXPECT_EQ(line.value().answer, c.answer);
        EXPECT_EQ(line.value().logDir, c.logDir);
        EXPECT_EQ(line.value().batchFile, c.batchFile);
        EXPECT_FALSE(line.value().help);
    }
}

// A repeated option is accepted, but conflicting ones are not, and an empty "--log-dir=" value
// gets the same message as a missing one.
TEST(BatchCommandLineTest, WrongFormsSayWhatIsWrong) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"nothing", {}, "no batch file given"},
        {"options only", {"--yes"}, "no batch file given"},
        {"two files", {"a.tfw", "b.tfw"}, "more than one batch file given"},
        {"yes and no", {"--yes", "--no", "a.tfw"}, "--yes and --no exclude each other"},
        {"log dir without value", {"a.tfw", "--log-dir"}, "--log-dir needs a directory"},
        {"empty log dir", {"--log-dir=", "a.tfw"}, "--log-dir needs a directory"},
        {"unknown option", {"--fast", "a.tfw"}, "unknown option --fast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = ParseBatchCommandLine(c.args);
        ASSERT_FALSE(line.ok());
        EXPECT_EQ(line.error().message, c.message);
    }
}

// "--version" wins even when a batch file is also given. After "--" it is taken as the batch file,
// so neither flag is set and parsing still succeeds.
TEST(BatchCommandLineTest, HelpAndVersionNeedNoFileAndTheUsageNamesEveryOption) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool help;
        bool version;
    };
    const Case cases[] = {
        {"help", {"--help"}, true, false},
        {"short help", {"-h"}, true, false},
        {"version", {"--version"}, false, true},
        {"version with a file", {"--yes", "a.tfw", "--version"}, false, true},
        {"version after --", {"--", "--version"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = ParseBatchCommandLine(c.args);
        ASSERT_TRUE(line.ok()) << line.error().message;
        EXPECT_EQ(line.value().help, c.help);
        EXPECT_EQ(line.value().version, c.version);
    }
    const std::string usage = BatchUsage();
    // rfind with position 0 can only match at the start, so this checks that the usage begins with
    // exactly this line.
    EXPECT_EQ(
        usage.rfind("Usage: twinfold-batch [--yes | --no] [--dry-run] [--log-dir DIR] BATCHFILE\n",
                    0),
        0u);
    for (const char* option : {"--yes", "--no", "--log-dir DIR", "--help", "--version"}) {
        // Each option must appear indented by two spaces and followed by a space, as a row of the
        // option table.
        EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    EXPECT_EQ(usage.back(), '\n');
}

TEST(CommandLinePathTest, RelativeArgumentsAreResolvedAgainstTheStartDirectory) {
    // SetCurrentDirectory changes process-wide state, so the guard is needed to put the working
    // directory back for later tests.
    test::CurrentDirectoryGuard cwd;
    test::TestDir dir;
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.path()).ok());
    // A relative argument is joined to the start directory with "/", an absolute one is kept, and
    // an empty one stays empty instead of becoming the directory.
    EXPECT_EQ(CommandLinePath("jobs/night.tfw"), dir.path() + "/jobs/night.tfw");
    EXPECT_EQ(CommandLinePath("/abs/night.tfw"), "/abs/night.tfw");
    EXPECT_EQ(CommandLinePath(""), "");
}

// ---- console desktop ----

struct Console {
    // Members are built in declaration order, so the three streams and the flag exist before
    // desktop takes references to them. The lambda reads interrupted on every call, so a test can
    // set it after construction.
    explicit Console(ConsoleAnswer answer, std::string typed = "")
        : in(std::move(typed)), desktop(out, prompts, in, answer, [this] { return interrupted; }) {}

    // out collects the echoed boxes and answers, prompts collects only the questions actually
    // asked, and in holds what the user typed.
    std::ostringstream out;
    std::ostringstream prompts;
    std::istringstream in;
    bool interrupted = false;
    ConsoleDesktop desktop;
};

TEST(ConsoleDesktopTest, EveryBoxIsOneLineWithItsCaption) {
    Console console(ConsoleAnswer::No);
    // A Plain box and Message both get the program caption as prefix, Information gets
    // "Information:", and Show reports true.
    EXPECT_TRUE(console.desktop.Show({BoxKind::Plain, "", "Batch Process Sync Successful!"}));
    console.desktop.Message("Operation Canceled!");
    console.desktop.Information("The ini file: x is invalid...process will be skipped!");
    EXPECT_EQ(console.out.str(),
              "Twinfold for Windows: Batch Process Sync Successful!\n"
              "Twinfold for Windows: Operation Canceled!\n"
              "Information: The ini file: x is invalid...process will be skipped!\n");
    EXPECT_TRUE(console.prompts.str().empty());
}

TEST(ConsoleDesktopTest, QuestionsCarryTheirAnswer) {
    struct Case {
        const char* name;
        ConsoleAnswer answer;
        std::string typed;
        bool yes;
        bool asked;
    };
    // With a fixed answer nothing is read or prompted, even when "y" was typed. Under Ask, an
    // empty line or end of input counts as No, and every case echoes the final answer to out.
    const Case cases[] = {
        {"--yes", ConsoleAnswer::Yes, "", true, false},
        {"--no", ConsoleAnswer::No, "y\n", false, false},
        {"typed y", ConsoleAnswer::Ask, "y\n", true, true},
        {"typed yes", ConsoleAnswer::Ask, "yes\n", true, true},
        {"typed n", ConsoleAnswer::Ask, "n\n", false, true},
        {"just Enter", ConsoleAnswer::Ask, "\n", false, true},
        {"end of input", ConsoleAnswer::Ask, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console(c.answer, c.typed);
        EXPECT_EQ(console.desktop.Warning("Continue?"), c.yes);
        EXPECT_EQ(console.out.str(),
                  std::string("Warning: Continue? -> ") + (c.yes ? "Yes" : "No") + "\n");
        EXPECT_EQ(console.prompts.str(), c.asked ? "Warning: Continue? [y/N] " : "");
    }
}

TEST(ConsoleDesktopTest, AfterAStopNothingIsAskedAndEveryPumpCancelsTheRun) {
    Console console(ConsoleAnswer::Ask, "y\n");
    test::ScriptedDesktop quiet;
    TSyncBox box(quiet);
    console.desktop.Follow(box);
    box.SetModalResult(TSyncBox::kRunOn);
    // While not interrupted, a pump leaves the followed box running.
    console.desktop.ProcessMessages();
    EXPECT_EQ(box.ModalResult(), TSyncBox::kRunOn);
    EXPECT_FALSE(console.desktop.StopRequested());

    console.interrupted = true;
    // The interrupt is seen on the next pump, which marks the box cancelled and latches the stop.
    console.desktop.ProcessMessages();
    EXPECT_EQ(box.ModalResult(), TSyncBox::kCancelled);
    EXPECT_TRUE(console.desktop.StopRequested());
    // After a stop, Confirm answers No without prompting, although "y\n" is waiting in the input.
    EXPECT_FALSE(console.desktop.Confirm("Sure?"));
    EXPECT_EQ(console.out.str(), "Confirm: Sure? -> No\n");
    EXPECT_TRUE(console.prompts.str().empty());
}

TEST(ConsoleDesktopTest, DialogsAreCancelled) {
    // Even with --yes, every file and text dialog reports that it was cancelled.
    Console console(ConsoleAnswer::Yes);
    EXPECT_FALSE(console.desktop.OpenFile({}));
    EXPECT_FALSE(console.desktop.SaveFile({}));
    EXPECT_FALSE(console.desktop.Prompt("Rename", "New name:", "a"));
}

// ---- progress line ----

class ConsoleProgressTest : public ::testing::Test {
protected:
    // Step sets the captions and gauge the way a running sync would; the result of SetMaxValue is
    // deliberately discarded.
    void Step(const std::string& dir, const std::string& file, int done, int total) {
        box.SyncDirFrom.SetCaption(dir);
        box.FileName.SetCaption(file);
        (void)box.Gauge.SetMaxValue(total);
        box.Gauge.SetProgress(done);
    }

    // quiet is declared before box, so it is alive when box is constructed with it.
    test::ScriptedDesktop quiet;
    TSyncBox box{quiet};
};

TEST_F(ConsoleProgressTest, TheLineShowsPercentDirectoryAndFileWithinTheWidth) {
    Step("/data/photos", "img001.jpg", 21, 50);
    // 21 of 50 gives 42%, right-aligned in three columns, then the directory, two spaces and the
    // file name.
    EXPECT_EQ(ConsoleProgress::Line(box, 80), " 42% /data/photos  img001.jpg");
    // The directory gives way first, then the line is cut.
    Step("/data/photos/2024/summer", "img001.jpg", 50, 50);
    EXPECT_EQ(ConsoleProgress::Line(box, 35), "100% /.../2024/summer  img001.jpg");
    EXPECT_EQ(ConsoleProgress::Line(box, 12), "100% summer");
    // Characters count, not bytes.
    Step("/d", "\xC3\xA9t\xC3\xA9.txt", 0, 1);
    // The expected line counts é as one character, making it 11 characters at width 12, the same
    // as "100% summer" above.
    EXPECT_EQ(ConsoleProgress::Line(box, 12), "  0% d  \xC3\xA9t\xC3\xA9");
}

TEST_F(ConsoleProgressTest, RedrawsInPlaceAndClearsWhenTheDialogCloses) {
    std::ostringstream terminal;
    // An interval of zero lets every caption change redraw the line.
    ConsoleProgress progress(terminal, 80, std::chrono::milliseconds(0));
    progress.Follow(box);
    box.Show();
    box.SyncDirFrom.SetCaption("/src");
    box.FileName.SetCaption("a.txt");
    const std::string drawn = terminal.str();
    // Each redraw starts with a carriage return and ESC[K, so it overwrites the previous line
    // instead of appending to it.
    EXPECT_NE(drawn.find("\r\033[K  0% /src  a.txt"), std::string::npos);
    box.Close();
    // Closing the box leaves only the erase sequence, so no stale line remains on the terminal.
    EXPECT_EQ(terminal.str().substr(drawn.size()), "\r\033[K");
    progress.Clear();  // nothing left to erase
    // The 4 bytes are the single erase written on close; Clear on an already cleared line writes
    // nothing more.
    EXPECT_EQ(terminal.str().size(), drawn.size() + 4);
}

TEST_F(ConsoleProgressTest, ALongIntervalKeepsRedrawsRare) {
    std::ostringstream terminal;
    // With a one-hour interval only the first change is drawn; the other 99 captions are dropped.
    ConsoleProgress progress(terminal, 80, std::chrono::hours(1));
    progress.Follow(box);
    for (int i = 0; i < 100; ++i) box.FileName.SetCaption("f" + std::to_string(i));
    // The directory caption is empty here, which leaves three spaces between "0%" and the file
    // name.
    EXPECT_EQ(terminal.str(), "\r\033[K  0%   f0");
}

TEST(ConsoleDesktopProgressTest, ABoxTakesTheProgressLineAwayFirst) {
    std::ostringstream terminal;
    ConsoleProgress progress(terminal, 80, std::chrono::milliseconds(0));
    test::ScriptedDesktop quiet;
    TSyncBox box(quiet);
    progress.Follow(box);
    Console console(ConsoleAnswer::Yes);
    // The desktop is told about the progress line so it can clear it before printing its own
    // output.
    console.desktop.SetProgress(&progress);
    box.FileName.SetCaption("a.txt");
    console.desktop.Message("Operation Canceled!");
    // The erase after the line shows that Message removed the progress line from the terminal
    // before its text went to out.
    EXPECT_EQ(terminal.str(), "\r\033[K  0%   a.txt\r\033[K");
}

// ---- exit status and log files ----

TEST(BatchExitStatusTest, CleanRunsOnly) {
    struct Case {
        const char* name;
        BatchReport report;
        int status;
    };
    // The Error stands for a batch file that could not be read.
    const Error missing{"No such file or directory", 2};
    // Only the clean case exits with 0 and only the interrupted one with 130; an empty batch,
    // skipped, cancelled or failed files, unwritten logs and an unreadable batch file all give 1.
    const Case cases[] = {
        {"clean", {3, 0, 0, false, {}, 0, false}, 0},
        {"empty batch", {0, 0, 0, false, {}, 0, false}, 1},
        {"skipped", {3, 1, 0, false, {}, 1, false}, 1},
        {"cancelled", {3, 0, 1, false, {}, 1, false}, 1},
        {"failed file", {3, 0, 0, false, {}, 1, false}, 1},
        {"logs not written", {3, 0, 0, false, {}, 0, true}, 1},
        {"interrupted", {3, 0, 1, true, {}, 1, true}, 130},
        {"unreadable batch file", {0, 0, 0, false, missing, 0, false}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BatchExitStatus(c.report), c.status);
    }
}

TEST(WriteRunLogsTest, ThreeFilesInTheSaveFormatInADirectoryMadeForThem) {
    test::TestDir dir;
    LogList copied, skipped, failed;
    copied.Add("/src/a.txt");
    copied.Add("/src/b.txt");
    failed.Add("/src/c.txt");
    std::ostringstream errors;
    // The nested log directory does not exist yet; WriteRunLogs creates it and reports success.
    EXPECT_TRUE(WriteRunLogs({copied, skipped, failed}, dir.Path("logs/nightly"), errors));
    // Copied files go to TFSuccess.txt, skipped ones to TFOlder.txt and failed ones to
    // TFFailed.txt, one path per line ending in CRLF.
    EXPECT_EQ(dir.ReadFile("logs/nightly/TFSuccess.txt"), "/src/a.txt\r\n/src/b.txt\r\n");
    // An empty list still produces its file, just with no content.
    EXPECT_EQ(dir.ReadFile("logs/nightly/TFOlder.txt"), "");
    EXPECT_EQ(dir.ReadFile("logs/nightly/TFFailed.txt"), "/src/c.txt\r\n");
    EXPECT_TRUE(errors.str().empty());
}

// Links planted in a log directory are replaced; nothing is written where
// they lead.
TEST(WriteRunLogsTest, LinksAtTheLogNamesAreReplacedNotFollowed) {
    test::TestDir dir;
    const std::string victim = dir.CreateFile("victim.conf", "secret");
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    dir.CreateDirectory("logs");
    // One link points at an existing file and the other at a path that does not exist yet,
    // covering both kinds of target.
    std::filesystem::create_symlink(victim, dir.Path("logs/TFSuccess.txt"));
    std::filesystem::create_symlink(dir.Path("planted"), dir.Path("logs/TFFailed.txt"));
    LogList copied, skipped, failed;
    copied.Add("/src/a.txt");
    std::ostringstream errors;
    EXPECT_TRUE(WriteRunLogs({copied, skipped, failed}, dir.Path("logs"), errors));
    // The file behind the link keeps its content, and the dangling target is not created.
    EXPECT_EQ(dir.ReadFile("victim.conf"), "secret");
    EXPECT_FALSE(dir.Exists("planted"));
    for (const char* name : {"logs/TFSuccess.txt", "logs/TFFailed.txt"})
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.Path(name))));
    EXPECT_EQ(dir.ReadFile("logs/TFSuccess.txt"), "/src/a.txt\r\n");
}

TEST(WriteRunLogsTest, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
    test::TestDir dir;
    LogList copied, skipped, failed;
    skipped.Add("/src/a.txt");
    // A directory sitting at the success log's name makes that one file impossible to create.
    dir.CreateDirectory("logs/TFSuccess.txt");
    std::ostringstream errors;
    EXPECT_FALSE(WriteRunLogs({copied, skipped, failed}, dir.Path("logs"), errors));
    // The failure is reported as one line with the program prefix, the full path and the system's
    // reason, and the call returns false.
    EXPECT_EQ(errors.str(), "twinfold-batch: Cannot create file " + dir.Path("logs/TFSuccess.txt") +
                                ": Is a directory\n");
    // The other two logs are still written after the failure.
    EXPECT_EQ(dir.ReadFile("logs/TFOlder.txt"), "/src/a.txt\r\n");
    EXPECT_TRUE(dir.Exists("logs/TFFailed.txt"));
}

}  // namespace
