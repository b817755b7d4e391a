#include "main/forms/search_form/show_sequence.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "common/date_time.h"
#include "settings/settings_schema.h"
#include "common/user_dialogs.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/results/application_title.h"
#include "platform/platform.h"

namespace zmk {
namespace {

constexpr int kHintHidePauseMs = 6000;
constexpr long long kMillisecondsPerDay = 24LL * 60 * 60 * 1000;
constexpr long long kFreshDatabaseDays = 30;

std::chrono::sys_days calendarDay(const std::tm& date)
{
    return std::chrono::year_month_day{std::chrono::year{date.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(date.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(date.tm_mday)}};
}

long long subsecondMilliseconds(std::chrono::system_clock::time_point time)
{
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    return milliseconds < 0 ? milliseconds + 1000 : milliseconds;
}

}  // namespace

std::optional<long long> databaseAgeDays(std::string_view databaseDate,
                                         std::chrono::system_clock::time_point now,
                                         const LocaleFormats& formats)
{
    const auto date = parseShortDate(databaseDate, formats);
    const auto local = localTimeOf(now);
    if (!date || !local)
        return std::nullopt;
    const long long days = (calendarDay(*local) - calendarDay(*date)).count();
    // The part of a second matters for a future date in the first second of a day.
    const long long millisecondsToday =
        (local->tm_hour * 3600LL + local->tm_min * 60LL + local->tm_sec) * 1000 + subsecondMilliseconds(now);
    return std::llabs(days * kMillisecondsPerDay + millisecondsToday) / kMillisecondsPerDay;
}

std::string ageLabelText(long long age)
{
    if (age == 0)
        return texts::kDatabaseFromToday;
    if (age == 1)
        return texts::kDatabaseFromYesterday;
    if (age <= kFreshDatabaseDays)
        return texts::databaseFreshAge(age);
    return texts::databaseOutdatedAge(age);
}

std::string updatePromptText(long long age)
{
    return texts::updatePrompt(age);
}

ShowSequence::ShowSequence(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                           SearchFormClock& clock, SearchFormView& view, std::vector<std::string> arguments)
    : m_state(state),
      m_platform(platform),
      m_dialogs(dialogs),
      m_clock(clock),
      m_view(view),
      m_arguments(std::move(arguments))
{
}

void ShowSequence::FormShow()
{
    m_state.animationFile = m_state.work.monitorClipFile;
    m_state.hintHidePauseMs = kHintHidePauseMs;
    // Every system this runs on reads the date in the short date format as it
    // stands; the old 9x branch that cut two characters off has no place here.
    showDatabaseAge();
    takeCommandLineFolder();
}

void ShowSequence::showDatabaseAge()
{
    const auto age =
        databaseAgeDays(m_state.database.Sygnatura_Data, m_clock.now(), m_platform.locale().localeFormats());
    // An unreadable date (the damaged state leaves "( ! )") keeps the label's text.
    if (!age)
        return;
    m_state.RoznicaDat.text = ageLabelText(*age);
    promptForUpdate(*age);
}

void ShowSequence::promptForUpdate(long long age)
{
    if (!m_state.settings.checked(OptionBox::CheckBoxUpdate))
        return;
    // A threshold that is not a number never asks.
    const auto threshold = parseStoredNumber(m_state.settings.EditWiekBazy);
    if (!threshold || age < *threshold)
        return;
    m_dialogs.messageBox(updatePromptText(age), kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
    m_view.openUpdatePanel();
}

void ShowSequence::takeCommandLineFolder()
{
    if (m_arguments.empty())
        return;
    m_state.SkanujDysk.text = m_arguments.front();
    // Maximised and back to normal: brings the window to the front.
    m_state.windowMinimised = false;
    m_state.trayIconEnabled = false;
    m_state.Praca_W_Tle.visible = false;
    m_state.commandLineTimer.enabled = true;
}

}  // namespace zmk
