#pragma once

#include <string>
#include <vector>

#include "listing/TDirectoryListBox.h"

namespace twinfold::test {

// The texts of a list's entries, in order.
template <typename List>
std::vector<std::string> TextsOf(const List& list) {
    std::vector<std::string> texts;
    for (const auto& item : list.Items()) texts.push_back(item.text);
    return texts;
}

// The names of the subdirectories a directory list shows, in order.
inline std::vector<std::string> SubdirectoriesOf(const TDirectoryListBox& list) {
    std::vector<std::string> names;
    for (const auto& item : list.Items()) {
        if (item.kind == TDirectoryListBox::EntryKind::Subdirectory) names.push_back(item.text);
    }
    return names;
}

}  // namespace twinfold::test
