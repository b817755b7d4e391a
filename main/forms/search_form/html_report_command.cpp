/*
 * Exports the scan results as an HTML page. It refreshes the found-count sum and gathers the
 * database signature, the current date and time, the form's labels, the settings and the report
 * rows into one figures record. It then asks for a file name. Cancelling writes nothing; otherwise
 * the page is written atomically to a path built from the chosen name and a fresh stamp. A failed
 * write shows an error naming the path, and Label12 is set only after a successful one.
 */
#include "main/forms/search_form/html_report_command.h"

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/results/application_title.h"
#include "main/results/html_report.h"
#include "platform/platform.h"

namespace zmk {

HtmlReportCommand::HtmlReportCommand(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                                     FileDialogs& fileDialogs, SearchFormClock& clock)
    : m_state(state), m_platform(platform), m_dialogs(dialogs), m_fileDialogs(fileDialogs), m_clock(clock)
{
}

void HtmlReportCommand::RaportHTMLClick()
{
    SearchFormState& s = m_state;
    // Refreshed first, because the figures below read LabelIloscZnalez.
    s.LabelIloscZnalez.text = listSum(s.ListBoxLiczbaZnalez.Items);
    const LocaleFormats formats = m_platform.locale().localeFormats();
    // A time that cannot be turned into local time falls back to a zeroed std::tm.
    const std::tm now = localTimeOf(m_clock.now()).value_or(std::tm{});
    const HtmlReportFigures figures{kApplicationTitle,
                                    s.database.Sygnatura_Data,
                                    s.database.Sygnatura_WersjaCODE + s.database.Sygnatura_WersjaMODE,
                                    formatDateTime("%d %B %Y", now, formats),
                                    formatLongTime(now, formats),
                                    s.LabelIloscZnalez.text,
                                    s.Label57.text,
                                    s.Label48.text,
                                    s.Label53.text,
                                    s.Label18.text,
                                    std::to_string(s.work.reportedFileLines.size()),
                                    s.settings.Label15,
                                    s.settings.Label16,
                                    s.settings.Label20,
                                    s.settings.Label26,
                                    s.Label27.text,
                                    s.settings.Label22,
                                    s.settings.checked(OptionBox::CheckBox102)};
    // On cancel, nothing is written and DataSystemowa keeps its old stamp.
    const auto chosen = m_fileDialogs.saveFile({texts::kReportSaveTitle, texts::kReportFileFilter, "Raport"});
    if (!chosen)
        return;
    // The stamp is taken anew once the name is chosen; the page keeps the time it was built at.
    s.DataSystemowa.text = dateTimeStamp(localTimeOf(m_clock.now()).value_or(std::tm{}), formats);
    // Two reports saved under the same chosen name get different paths only when their stamps
    // differ.
    const std::string path = htmlReportPath(*chosen, s.DataSystemowa.text);
    // The page is UTF-8 and says so, whatever the system's code page.
    if (!writeFileAtomically(path, joinListText(htmlReport(figures, s.work.reportRows)))) {
        m_dialogs.messageBox(texts::kCannotWriteFile + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // Set only after the write succeeded, so a failed export leaves the label as it was.
    s.Label12.text = texts::kReportExported;
}

}  // namespace zmk
