#pragma once

#include <QApplication>
#include <QTest>

#include "qt/MainWindow.h"
#include "support/ProgramTest.h"

namespace twinfold::test {

// The program with its main window built over its windows.
template <typename TestDesktop = ScriptedDesktop>
class WindowTest : public ProgramTest<TestDesktop> {
protected:
    // Shows the main window as the active one and waits until it is drawn.
    void ShowWindow() {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    qt::MainWindow window{this->windows, this->desktop};
};

}  // namespace twinfold::test
