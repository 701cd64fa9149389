/*
 * Keeps the preview's lines and counts in step, signalling OnChange after each reset or added
 * line.
 */
#include "preview/TPreviewbx.h"

namespace twinfold {

TPreviewbx::TPreviewbx(Desktop& desktop) : desktop_(desktop) {}

void TPreviewbx::Clear() {
    lines_.Clear();
    counts_ = {};
    OnChange();
}

void TPreviewbx::Preview(const sync::PreviewLine& line) {
    lines_.Add(line.Text());
    counts_.Add(line);
    OnChange();
}

}  // namespace twinfold
