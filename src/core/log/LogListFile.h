#pragma once

#include <string>

#include "desktop/Desktop.h"
#include "log/LogList.h"
#include "platform/Result.h"

namespace twinfold {

// Writes `list` to `path` as text, every entry followed by "\r\n". The file
// is replaced in one step, so a failure leaves whatever was there before and
// no partial file; a link standing at `path` is replaced, not followed. The
// error's message is the one the person is shown: "Cannot create file
// <path>: <reason>" or "Stream write error: <path>: <reason>".
Status WriteLogList(const LogList& list, const std::string& path);

// "Save" of a list of lines: asks for a text file, proposing `proposedName`
// in `directory` and asking before it replaces one, and writes `list` into
// it; a failure is shown. `directory` becomes the folder chosen.
void SaveLogList(Desktop& desktop, const LogList& list, const std::string& proposedName,
                 std::string& directory);

}  // namespace twinfold
