/*
 * Reads and writes settings through a TIniFile in two sections, Settings and Options. Reading asks
 * for each key separately and falls back on `defaults` key by key, then clamps the copy buffer and
 * window sizes. Writing gathers every key into one IniUpdate and passes it to UpdateFile in a
 * single call.
 */
#include "settings/SyncSettings.h"

#include <algorithm>

namespace twinfold {
namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kOptions = "Options";

}  // namespace

SyncSettings ReadSyncSettings(const TIniFile& file, const SyncSettings& defaults) {
    SyncSettings read;
    read.SourceDir = file.ReadString(kSettings, "SourceDir", defaults.SourceDir);
    read.DestDir = file.ReadString(kSettings, "DestDir", defaults.DestDir);
    read.SaveSettings = file.ReadBool(kSettings, "SaveSettings", defaults.SaveSettings);
    read.BatchDir = file.ReadString(kSettings, "BatchDir", defaults.BatchDir);
    read.SyncAll = file.ReadBool(kSettings, "SyncAll", defaults.SyncAll);
    read.SelectAll = file.ReadBool(kSettings, "SelectAll", defaults.SelectAll);
    read.Exclude = file.ReadString(kOptions, "Exclude", defaults.Exclude);
    read.Include = file.ReadString(kOptions, "Include", defaults.Include);
    // The one check of the size: zero or less would never finish a copy.
    const std::int32_t buffer = file.ReadInteger(kOptions, "CopyBuffer", defaults.CopyBuffer);
    // Example: CopyBuffer=0 or -5 reads as 32768, and 100000000 is cut to 16777216. A missing key
    // yields defaults.CopyBuffer, which is clamped the same way.
    read.CopyBuffer = buffer <= 0 ? kDefaultCopyBufferSize : std::min(buffer, kMaxCopyBufferSize);
    read.Filetype = file.ReadInteger(kOptions, "Filetype", defaults.Filetype);
    // A negative width or height reads as 0. A missing or unparsable value falls back to the
    // default, which is clamped as well.
    read.WindowWidth =
        std::max(0, file.ReadInteger(kSettings, "WindowWidth", defaults.WindowWidth));
    read.WindowHeight =
        std::max(0, file.ReadInteger(kSettings, "WindowHeight", defaults.WindowHeight));
    return read;
}

Status WriteSyncSettings(TIniFile& file, const SyncSettings& s) {
    // Because the update is built first, no key reaches the file unless every value is storable
    // and the file could be read for a change.
    IniUpdate update;
    update.WriteString(kSettings, "SourceDir", s.SourceDir)
        .WriteString(kSettings, "DestDir", s.DestDir)
        .WriteBool(kSettings, "SaveSettings", s.SaveSettings)
        .WriteString(kSettings, "BatchDir", s.BatchDir)
        .WriteBool(kSettings, "SyncAll", s.SyncAll)
        .WriteBool(kSettings, "SelectAll", s.SelectAll)
        .WriteInteger(kSettings, "WindowWidth", s.WindowWidth)
        .WriteInteger(kSettings, "WindowHeight", s.WindowHeight)
        .WriteString(kOptions, "Exclude", s.Exclude)
        .WriteString(kOptions, "Include", s.Include)
        .WriteInteger(kOptions, "CopyBuffer", s.CopyBuffer)
        .WriteInteger(kOptions, "Filetype", s.Filetype);
    return file.UpdateFile(update);
}

Status WriteFirstStart(TIniFile& file, const std::string& source, const std::string& dest) {
    // Only these five keys are set. The file's other keys stay as they were, because UpdateFile
    // changes the parsed document in place.
    return file.UpdateFile(IniUpdate()
                               .WriteString(kSettings, "SourceDir", source)
                               .WriteString(kSettings, "DestDir", dest)
                               .WriteBool(kSettings, "SyncAll", false)
                               .WriteBool(kSettings, "SelectAll", false)
                               .WriteBool(kSettings, "SaveSettings", true));
}

}  // namespace twinfold
