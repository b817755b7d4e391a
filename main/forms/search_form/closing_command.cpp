/*
 * Handles the close command. While a scan is running (its stop button enabled), it pauses Timer1
 * and asks whether to end anyway. Otherwise it stamps the current date-time and the summed found
 * count into the form, writes the cleaning log when CheckBox100 is checked, and ends the program
 * through the view. writeLog gathers the form's labels and settings into one figures record and
 * tries the detailed log, then the error form, at the same path. Only when both fail does it
 * remove a file it created itself and leave the program open.
 */
#include "main/forms/search_form/closing_command.h"

#include <filesystem>

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/results/application_title.h"
#include "main/results/cleaning_log.h"
#include "platform/platform.h"

namespace zmk {
ClosingCommand::ClosingCommand(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                               SearchFormClock& clock, SearchFormView& view)
    : m_state(state), m_platform(platform), m_dialogs(dialogs), m_clock(clock), m_view(view)
{
}

void ClosingCommand::Zamknij_ZmkClick()
{
    // Ending the program stops the walk; no log is written then.
    if (m_state.btnStop.enabled) {
        // Timer1 is stopped so it cannot tick while the question is open; it is restarted only on
        // "No", and on "Yes" the program ends with it still stopped.
        m_state.Timer1.enabled = false;
        const MessageResult answer = m_dialogs.messageBox(texts::kCloseDuringScan, texts::kCloseDuringScanTitle,
                                                          MessageIcon::Error, MessageButtons::YesNo);
        if (answer == MessageResult::Yes)
            m_view.endProgram();
        else
            m_state.Timer1.enabled = true;
        return;
    }
    // When the clock's time cannot be turned into local time, a zeroed std::tm is stamped rather
    // than the close failing.
    const std::tm now = localTimeOf(m_clock.now()).value_or(std::tm{});
    m_state.DataSystemowa.text = dateTimeStamp(now, m_platform.locale().localeFormats());
    // Both the stamp and this sum are set before writeLog, because the figures it builds read them
    // from these labels.
    m_state.LabelIloscZnalez.text = listSum(m_state.ListBoxLiczbaZnalez.Items);
    if (m_state.settings.checked(OptionBox::CheckBox100) && !writeLog())
        return;  // the program stays open; its close box ends it without a log
    m_view.endProgram();
}

bool ClosingCommand::writeLog()
{
    const SearchFormState& s = m_state;
    const CleaningLogFigures figures{kApplicationTitle,
                                     s.DataSystemowa.text,
                                     s.LabelIloscZnalez.text,
                                     s.Label57.text,
                                     s.Label48.text,
                                     s.Label53.text,
                                     s.Label24.text,
                                     s.Label18.text,
                                     s.settings.Label15,
                                     s.settings.Label16,
                                     s.settings.Label20,
                                     s.settings.Label26,
                                     s.settings.Label22,
                                     s.Label27.text};
    // The path is built from the log folder Edit5 and the fresh stamp, so each close that logs
    // gets its own stamped name.
    const std::string path = cleaningLogPath(s.settings.Edit5, figures.stamp);
    // The log names the deleted files: it is made private and empty first, and
    // the replace that writes it keeps that.
    const bool made = createPrivateFile(path);
    // The detailed log comes first; only when writing it fails is the error form, built from the
    // deleted-path lines, tried at the same path.
    if (writeListFile(path, cleaningLog(figures, s.work.logDetailLines)))
        return true;
    if (writeListFile(path, cleaningErrorLog(figures, s.work.deletedPathLines)))
        return true;
    // Only a file this call reported creating is removed, so a file that already stood at that
    // path is left untouched.
    if (made) {
        std::error_code ignored;
        std::filesystem::remove(filesystemPath(path), ignored);
    }
    m_dialogs.messageBox(texts::kCannotWriteFile + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

}  // namespace zmk
