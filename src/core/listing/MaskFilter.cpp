/*
 * Filters file names by a semicolon-separated mask and drops excluded names, comparing letters a
 * to z without case. NamesMatching splits the mask with SplitMask, drops empty pieces, keeps each
 * name once for every pattern it matches, and sorts the result by ListedBefore. RemoveExcluded
 * asks ExcludedPositions where the excluded items are and drops them in one pass.
 */
#include "listing/MaskFilter.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "listing/NameOrder.h"
#include "listing/Wildcard.h"
#include "util/Ascii.h"

namespace twinfold {

// "*.txt;*.ini;" gives "*.txt", "*.ini" and ""; an empty mask gives one empty piece.
std::vector<std::string> SplitMask(const std::string& mask) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end; (end = mask.find(';', start)) != std::string::npos; start = end + 1) {
        pieces.push_back(mask.substr(start, end - start));
    }
    pieces.push_back(mask.substr(start));
    return pieces;
}

namespace {

// The mask's patterns; an empty piece lists nothing.
std::vector<std::string> Patterns(const std::string& mask) {
    std::vector<std::string> pieces = SplitMask(mask);
    std::erase(pieces, std::string());
    return pieces;
}

// Names that come in the lists' order (a walk's) need no sorting.
void SortAsListed(std::vector<std::string>& names) {
    // Checking first skips the sort when the names already arrive in order; the stable sort keeps
    // equal names in their input order.
    if (!std::is_sorted(names.begin(), names.end(), ListedBefore)) {
        std::stable_sort(names.begin(), names.end(), ListedBefore);
    }
}

}  // namespace

std::vector<std::string> NamesMatching(const std::vector<std::string>& names,
                                       const std::string& mask) {
    const std::vector<std::string> patterns = Patterns(mask);
    std::vector<std::string> matched;
    // Name first, then pattern, so a name that two patterns match is added twice, side by side.
    for (const std::string& name : names) {
        for (const std::string& pattern : patterns) {
            if (MatchesPattern(name, pattern)) matched.push_back(name);
        }
    }
    SortAsListed(matched);
    return matched;
}

std::vector<std::string> NamesMatching(std::vector<std::string>&& names, const std::string& mask) {
    const std::vector<std::string> patterns = Patterns(mask);
    // An empty mask (no patterns) and a mask of several patterns both go through the copying
    // overload; an empty mask returns nothing.
    if (patterns.size() != 1) return NamesMatching(names, mask);
    std::erase_if(names,
                  [&](const std::string& name) { return !MatchesPattern(name, patterns[0]); });
    SortAsListed(names);
    return std::move(names);
}

std::vector<std::size_t> ExcludedPositions(const std::vector<std::string>& items,
                                           const std::vector<std::string>& excluded) {
    std::vector<std::size_t> positions;
    if (excluded.empty()) return positions;
    std::unordered_set<std::string> folded;
    for (const std::string& name : excluded) folded.insert(LowerAscii(name));
    // Ascending i makes the positions ascending, which RemoveExcluded's single pass relies on.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (folded.count(LowerAscii(items[i])) != 0) positions.push_back(i);
    }
    return positions;
}

void RemoveExcluded(std::vector<std::string>& items, const std::vector<std::string>& excluded) {
    const std::vector<std::size_t> positions = ExcludedPositions(items, excluded);
    std::vector<std::string> kept;
    // The positions are distinct indexes into items, so this size never goes below zero.
    kept.reserve(items.size() - positions.size());
    auto next = positions.begin();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (next != positions.end() && *next == i) {
            ++next;
        } else {
            kept.push_back(std::move(items[i]));
        }
    }
    items = std::move(kept);
}

}  // namespace twinfold
