#pragma once

#include <string>

#include "controls/Signal.h"
#include "controls/TForm.h"
#include "desktop/Desktop.h"
#include "log/LogList.h"
#include "log/LogListFile.h"

namespace twinfold {

// The run-log dialog. It owns the three outcome lists that the engine appends
// to; only "Clear" empties them. Each list can be saved as text, one entry per
// line ending in "\r\n".
class TLogFilebx : public TForm {
public:
    // The names each list is proposed under when it is saved.
    static constexpr const char* kSuccessFileName = "TFSuccess.txt";
    static constexpr const char* kOldFileName = "TFOlder.txt";
    static constexpr const char* kFailedFileName = "TFFailed.txt";

    explicit TLogFilebx(Desktop& desktop);

    LogList FileSuccess;
    LogList FileOld;
    LogList FileFailed;

    // BitBtn1, "OK": closes the dialog.
    void BitBtn1Click() { Close(); }
    // BitBtn2, "Clear": empties all three lists, without asking.
    void BitBtn2Click();
    // "Save" beside each list: proposes the list's own file name every time.
    void SaveSuccessClick() { SaveLogList(desktop_, FileSuccess, kSuccessFileName, saveDirectory); }
    void SaveOldClick() { SaveLogList(desktop_, FileOld, kOldFileName, saveDirectory); }
    void SaveFailClick() { SaveLogList(desktop_, FileFailed, kFailedFileName, saveDirectory); }

    // Where Save As starts: the settings folder, then the folder last saved in.
    std::string saveDirectory;

private:
    Desktop& desktop_;
};

}  // namespace twinfold
