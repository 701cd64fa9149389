/*
 * Maps the file-type box's texts to filters: FileTypeEntries lists the fixed texts, and
 * FilterOfFileType turns a chosen text back into a mask by exact comparison with the same
 * constants.
 */
#include "settings/FileTypes.h"

namespace twinfold {
namespace {

const char* const kAllFiles = "All files (*.*)";
const char* const kCustom = "Custom - Use Include/Exclude lists";

struct FixedFilter {
    const char* text;
    const char* mask;
};
const FixedFilter kFixedFilters[] = {
    {"Excel Files (*.xls)", "*.xls"},
    {"Lotus Files (*.wk*)", "*.wk*"},
    {"Documents (*.doc)", "*.doc"},
};

}  // namespace

std::vector<std::string> FileTypeEntries() {
    return {kAllFiles, kCustom, kFixedFilters[0].text, kFixedFilters[1].text,
            kFixedFilters[2].text};
}

std::optional<FileTypeFilter> FilterOfFileType(const std::string& entry,
                                               const std::string& include) {
    if (entry == kAllFiles) return FileTypeFilter{"*.*", true, false};
    // With no include patterns the custom entry matches every file as "*.*", yet it stays flagged
    // custom rather than allFiles.
    if (entry == kCustom) return FileTypeFilter{include.empty() ? "*.*" : include, false, true};
    for (const auto& filter : kFixedFilters) {
        if (entry == filter.text) return FileTypeFilter{filter.mask, false, false};
    }
    // The comparison is exact, so any other text, including one that differs only in case, gives
    // nothing.
    return std::nullopt;
}

}  // namespace twinfold
