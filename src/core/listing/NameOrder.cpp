#include "listing/NameOrder.h"

#include <algorithm>

#include "util/Ascii.h"

namespace twinfold {

bool ListedBefore(std::string_view a, std::string_view b) {
    // One pass: sorting a directory of many thousand names calls this often.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldCase(a[i]);
        const unsigned char y = FoldCase(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace twinfold
