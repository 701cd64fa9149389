// The file-type box: four fixed masks and the custom include/exclude mode.
#include "listing/MaskFilter.h"
#include "main/TMain.h"
#include "settings/FileTypes.h"

namespace twinfold {

void TMain::EditFilterChange() {
    const auto filter = FilterOfFileType(EditFilter_.Text(), Options().includeFilters());
    if (!filter) return;
    Status status = FileList_.SetMask(filter->mask);
    // Brings back what an earlier exclusion pass removed under "*.*".
    if (status.ok() && filter->allFiles) status = FileList_.Reload();
    if (status.ok() && filter->custom) FilterFileList();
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

bool TMain::CustomFilterChosen() const {
    const auto filter = FilterOfFileType(EditFilter_.Text(), {});
    return filter && filter->custom;
}

void TMain::FileListChange() {
    if (CustomFilterChosen() && !showingWalk_) DropExcluded();
    FileListClick();
}

}  // namespace twinfold
