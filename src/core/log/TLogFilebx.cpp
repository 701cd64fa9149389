/*
 * Builds the run-log dialog and empties all three outcome lists together.
 */
#include "log/TLogFilebx.h"

namespace twinfold {

TLogFilebx::TLogFilebx(Desktop& desktop) : desktop_(desktop) {}

void TLogFilebx::BitBtn2Click() {
    FileSuccess.Clear();
    FileOld.Clear();
    FileFailed.Clear();
}

}  // namespace twinfold
