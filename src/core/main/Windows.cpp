/*
 * Builds every window, the main window first, since members are made in declaration order. The
 * main window gets its links to the others before its start-up read, and the Options dialog is
 * created from what that read returned before the stored file type is applied.
 */
#include "main/Windows.h"

#include <utility>

namespace twinfold {

Windows::Windows(Desktop& desktop, std::string programDir)
    : main(desktop, std::move(programDir)),
      batchEditor(desktop, main.currentBatchFile()),
      deleteBox(desktop),
      syncBox(desktop),
      logFile(desktop),
      preview(desktop) {
    logFile.saveDirectory = preview.saveDirectory = main.programDir();
    main.Link({syncBox, preview, RunLog{logFile.FileSuccess, logFile.FileOld, logFile.FileFailed},
               logFile, options, options, about, batchEditor, deleteBox});
    deleteBox.Link(main.SourceDirListBox(), main.DestDirListBox());
    const SyncSettings stored = main.FormCreate();
    about.LinkSpecial(special);
    options.FormCreate(stored);
    optionsCommitted_ = options.OnCommitted.Connect([this] {
        // The type's own read follows; an unreadable directory lists nothing.
        (void)main.FileList().Reload();
        main.EditFilterChange();
    });
    // Last, because the stored file type needs the patterns the Options dialog has just received.
    main.ApplyStartupFileType();
}

}  // namespace twinfold
