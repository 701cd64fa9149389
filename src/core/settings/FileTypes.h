#pragma once

#include <optional>
#include <string>
#include <vector>

namespace twinfold {

// The entries of the file-type box, in the order the settings files count.
std::vector<std::string> FileTypeEntries();

// What file type `entry` lists: its mask, "*.*" for all files, and for the
// custom type the include patterns (all files when there are none), which
// its exclude patterns then thin out.
struct FileTypeFilter {
    std::string mask;
    bool allFiles = false;
    bool custom = false;
};

// Nothing for a text that is no entry of the box.
std::optional<FileTypeFilter> FilterOfFileType(const std::string& entry,
                                               const std::string& include);

}  // namespace twinfold
