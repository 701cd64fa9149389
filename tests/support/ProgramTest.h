#pragma once

#include <gtest/gtest.h>

#include <string>

#include "main/Windows.h"
#include "support/ListTexts.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDir.h"

namespace twinfold::test {

// Every window of the program, started on a fresh tree with the test's own
// program directory; the process's current directory comes back afterwards.
template <typename TestDesktop = ScriptedDesktop>
class ProgramTest : public ::testing::Test {
protected:
    TMain& main() { return windows.main; }

    // Moves the source and the destination pane to directories of the tree.
    void Open(const std::string& source, const std::string& dest) {
        ASSERT_TRUE(main().SourceDirListBox().SetDirectory(dir.Path(source)).ok());
        ASSERT_TRUE(main().DestDirListBox().SetDirectory(dir.Path(dest)).ok());
    }

    CurrentDirectoryGuard cwd;
    TestDir dir;
    TestDesktop desktop;
    Windows windows{desktop, dir.ProgramDir()};
};

}  // namespace twinfold::test
