#include "sync/TSyncBox.h"

namespace twinfold {

TSyncBox::TSyncBox(Desktop& desktop) : desktop_(desktop) {}

void TSyncBox::SetModalResult(int value) {
    if (value == kRunOn) token_.Reset();
    if (value == kCancelled) token_.Confirm();
}

void TSyncBox::CancelClick() {
    // The run state reads "cancelled" while the question is on screen.
    token_.Request();
    if (desktop_.Confirm("Are you sure you wish to cancel?")) {
        token_.Confirm();
        Close();
    } else {
        token_.Resume();
    }
}

}  // namespace twinfold
