#include "run/RunProgress.h"

#include <cmath>
#include <cstdio>

#include "util/GroupedCount.h"

namespace twinfold::run {
namespace {

// Megabytes up to a gigabyte, gigabytes beyond: "3125.7 MB" is hard to read.
std::string Amount(std::uint64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    const bool giga = megabytes >= 1024.0;
    char text[32];
    std::snprintf(text, sizeof text, giga ? "%.1f GB" : "%.1f MB",
                  giga ? megabytes / 1024.0 : megabytes);
    return text;
}

// A guess from the pace so far; only worth saying once every file is known.
std::string TimeLeft(const RunProgress& progress) {
    if (!progress.counted || progress.done == 0 || progress.done >= progress.planned) return {};
    const double left = progress.elapsedSeconds / static_cast<double>(progress.done) *
                        static_cast<double>(progress.planned - progress.done);
    if (left < 60) return ", about " + std::to_string(std::lround(std::ceil(left))) + " s left";
    return ", about " + std::to_string(std::lround(std::ceil(left / 60))) + " min left";
}

}  // namespace

std::string OverallText(const RunProgress& progress) {
    return GroupedCount(progress.done) + " of " + GroupedCount(progress.planned) + " files" +
           (progress.counted ? "" : " found so far") + ", " + Amount(progress.bytesCopied) +
           " copied" + TimeLeft(progress);
}

}  // namespace twinfold::run
