#pragma once

#include "main/forms/advanced_restore/archive_worker.h"
#include "main/update/update_download.h"

namespace zmk {

// The windows that the main window's logic shows modally.
enum class ModalWindow {
    FileDetails,      // TForm8
    FullList,         // TForm1
    AdvancedRestore,  // TForm9
};

// What the main window's logic asks of the window that shows it. Its
// archiveEventsWaiting() (from ArchiveWorkView) queues one call of
// TSearchForm::deliverArchiveEvents() on the window thread, and its
// updateEventsWaiting() (from UpdateWorkView) one call of
// TSearchForm::deliverUpdateEvents(). The window
// layer implements every member and hands itself to TSearchForm when it is
// made; tests implement it with a recorder. Everything else the logic needs
// from the window is in its state, which the window renders after every
// handler, and its timers, which the window runs.
class SearchFormView : public ArchiveWorkView, public UpdateWorkView {
  public:
    virtual ~SearchFormView() = default;

    // Called on the walk's worker thread when found files are waiting after
    // an empty take. The window queues one call of
    // TSearchForm::deliverWalkBatch() on the window thread and returns at once.
    virtual void walkBatchWaiting() = 0;

    // Shows the window modally; returns when it has closed.
    virtual void showModal(ModalWindow window) = 0;
    // Opens the database update panel, as the link "Sprawdź uaktualnienia..." does.
    virtual void openUpdatePanel() = 0;
    // Ends the program at once (after a command-line start with scanning disabled).
    virtual void endProgram() = 0;
    // Whether the desktop has a notification area now, where the window's icon
    // can bring back a hidden window.
    virtual bool notificationAreaAvailable() const = 0;
};

}  // namespace zmk
