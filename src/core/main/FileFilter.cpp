// The file-type box: four fixed masks and the custom include/exclude mode.
#include "listing/MaskFilter.h"
#include "main/TMain.h"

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

void TMain::EditFilterChange() {
    const std::string chosen = EditFilter_.Text();
    Status status = Ok();
    if (chosen == kAllFiles) {
        status = FileList_.SetMask("*.*");
        // Brings back what an earlier exclusion pass removed under "*.*".
        if (status.ok()) status = FileList_.Reload();
    } else if (chosen == kCustom) {
        const std::string& include = Options().includeFilters();
        status = FileList_.SetMask(include.empty() ? "*.*" : include);
        if (status.ok()) FilterFileList();
    } else {
        for (const auto& filter : kFixedFilters) {
            if (chosen == filter.text) status = FileList_.SetMask(filter.mask);
        }
    }
    if (!status.ok()) desktop_.Failure(status.error().message);
}

void TMain::FilterFileList() {
    if (DropExcluded()) FileListClick();
}

// Every occurrence of each name the exclude patterns list goes, in one step, by the rule a
// synchronisation applies to each directory: the list shows what would be synced.
bool TMain::DropExcluded() {
    std::vector<std::string> listed;
    for (const auto& item : FileList_.Items()) listed.push_back(item.text);
    const auto excluded = NamesMatching(listed, Options().excludeFilters());
    std::vector<int> removed;
    for (std::size_t at : ExcludedPositions(listed, excluded))
        removed.push_back(static_cast<int>(at));
    FileList_.Delete(removed);
    return !removed.empty();
}

bool TMain::CustomFilterChosen() const { return EditFilter_.Text() == kCustom; }

void TMain::FileListChange() {
    if (CustomFilterChosen() && !showingWalk_) DropExcluded();
    FileListClick();
}

}  // namespace twinfold
