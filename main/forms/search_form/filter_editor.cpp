#include "main/forms/search_form/filter_editor.h"

#include <algorithm>

#include "common/case_fold.h"
#include "common/date_time.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/text_encoding.h"
#include "common/user_dialogs.h"
#include "platform/platform.h"

namespace zmk {

std::span<const ControlBinding<FilterEditorState>> filterEditorControls()
{
    using S = FilterEditorState;
    static const ControlBinding<S> controls[] = {
        {"PanelEdytorFiltrow", &S::PanelEdytorFiltrow}, {"EditDodajFiltr", &S::EditDodajFiltr},
        {"EditSzukajFiltra", &S::EditSzukajFiltra},     {"LabelKomunikat", &S::LabelKomunikat},
        {"DataSystemowa", &S::DataSystemowa},
    };
    return controls;
}
namespace {


constexpr const char* kOpenWarning =
    "Przechodzisz do edytora bazy filtrów Zamiatka.\nJeśli wprowadzisz zmiany bezmyślnie, możesz "
    "doprowadzić\n"
    "do znalezienia plików niebędących tymczasowymi śmieciami.\n\n"
    "Dla bezpieczeństwa zostanie utworzona kopia zapasowa baz filtrów.";
constexpr const char* kEditFileNotice =
    "Edytor baz filtrów zostanie zamknięty. Wprowadzisz zmiany ręcznie nadpisując edytowany plik.";
constexpr const char* kNothingToAdd = "Nie podano żadnego typu filtra !";
constexpr const char* kNothingSelected = "Nie zaznaczono żadnego typu filtra do usunięcia !";
constexpr const char* kNothingToRenameTo = "Nie podałeś żadnego filtra !";
constexpr const char* kCannotWrite = "Nie można zapisać pliku: ";

char32_t firstCodePoint(std::string_view text)
{
    return text.empty() ? U'\0' : decodeUtf8At(text, 0).codePoint;
}

}  // namespace

FilterEditor::FilterEditor(MaskList& list, Platform& platform, UserDialogs& dialogs, std::string filterFolder)
    : m_list(list), m_platform(platform), m_dialogs(dialogs), m_filterFolder(std::move(filterFolder))
{
}

std::string FilterEditor::selectedModeFile() const
{
    return m_mode ? joinPath(m_filterFolder, scanModeInfo(*m_mode).maskFile) : std::string();
}

void FilterEditor::Button25Click()
{
    if (m_state.PanelEdytorFiltrow.visible)
        close();
    else
        open();
}

void FilterEditor::open()
{
    m_dialogs.messageBox(kOpenWarning, padTitle("Ostrzeżenie", 76), MessageIcon::Warning, MessageButtons::Ok);
    m_state.PanelEdytorFiltrow.visible = true;
    m_state.DataSystemowa.text = dateTimeStampNow(m_platform.locale().localeFormats());
    FileSystem& files = m_platform.fileSystem();
    for (const char* name : kBackedUpFiles) {
        const std::string source = joinPath(m_filterFolder, name);
        // A copy that exists already or fails is skipped without a word.
        files.copyFileNoOverwrite(source, source + ".(" + m_state.DataSystemowa.text + ").backup");
    }
}

void FilterEditor::close()
{
    m_state.PanelEdytorFiltrow.visible = false;
    const std::string path = selectedModeFile();
    if (!path.empty() && !writeListFile(path, m_list.ListBoxFiltry))
        m_dialogs.messageBox(kCannotWrite + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
}

bool FilterEditor::contains(const std::string& text) const
{
    return std::any_of(m_list.ListBoxFiltry.begin(), m_list.ListBoxFiltry.end(),
                       [&](const std::string& entry) { return equalsIgnoreCase(entry, text); });
}

void FilterEditor::addAndSelectLast(const std::string& text)
{
    m_list.add(text);
    m_list.showCount();
    m_list.ItemIndex = static_cast<int>(m_list.ListBoxFiltry.size()) - 1;
}

void FilterEditor::warn(const char* text, std::size_t titleLength)
{
    m_dialogs.messageBox(text, padTitle(kErrorTitle, titleLength), MessageIcon::Warning, MessageButtons::Ok);
}

void FilterEditor::Button10Click()
{
    if (m_state.EditDodajFiltr.text.empty()) {
        warn(kNothingToAdd, 31);
        return;
    }
    if (contains(m_state.EditDodajFiltr.text)) {
        m_state.LabelKomunikat.text = "Filtr: " + m_state.EditDodajFiltr.text + "  już istnieje w bazie. Nie będzie dodany !";
        return;
    }
    addAndSelectLast(m_state.EditDodajFiltr.text);
    m_state.LabelKomunikat.text = "Dodano nowy filtr do bazy: " + m_state.EditDodajFiltr.text;
}

void FilterEditor::Button14Click()
{
    if (m_list.ItemIndex < 0) {
        warn(kNothingSelected, 38);
        return;
    }
    m_list.ListBoxFiltry.erase(m_list.ListBoxFiltry.begin() + m_list.ItemIndex);
    m_list.ItemIndex = -1;
    m_list.showCount();
    m_state.LabelKomunikat.text = "Usunięto filtr: " + m_state.EditDodajFiltr.text + " z bazy !";
}

void FilterEditor::Button27Click()
{
    if (m_list.ItemIndex < 0) {
        warn(kNothingSelected, 40);
        return;
    }
    if (m_state.EditDodajFiltr.text.empty()) {
        warn(kNothingToRenameTo, 31);
        return;
    }
    m_list.ListBoxFiltry.erase(m_list.ListBoxFiltry.begin() + m_list.ItemIndex);
    m_list.ItemIndex = -1;
    if (contains(m_state.EditDodajFiltr.text)) {
        m_state.LabelKomunikat.text = "Filtr: " + m_state.EditDodajFiltr.text + " już istnieje w bazie. Nie będzie dodany !";
        m_list.showCount();
        return;
    }
    addAndSelectLast(m_state.EditDodajFiltr.text);
    m_state.LabelKomunikat.text = "Zmieniono nazwę filtra na: " + m_state.EditDodajFiltr.text;
}

void FilterEditor::Button20Click()
{
    m_list.sortEntries();
    m_list.ItemIndex = -1;
    m_state.LabelKomunikat.text = "Posortowano wpisy filtrów w bazie";
}

void FilterEditor::Button29Click()
{
    m_dialogs.messageBox(kEditFileNotice, padTitle("Zamykanie edytora", 55), MessageIcon::Information,
                         MessageButtons::Ok);
    m_state.PanelEdytorFiltrow.visible = false;
    const std::string path = selectedModeFile();
    if (!path.empty())
        m_platform.shell().openInTextEditor(path);
}

void FilterEditor::EditSzukajFiltraChange()
{
    m_state.LabelKomunikat.text = "Nie znaleziono dla: " + m_state.EditSzukajFiltra.text;
    if (m_state.EditSzukajFiltra.text.empty())
        return;
    const char32_t first = firstCodePoint(m_state.EditSzukajFiltra.text);
    for (std::size_t i = 0; i < m_list.ListBoxFiltry.size(); ++i) {
        const std::string& entry = m_list.ListBoxFiltry[i];
        if (firstCodePoint(entry) == first && entry.find(m_state.EditSzukajFiltra.text) != std::string::npos) {
            m_list.ItemIndex = static_cast<int>(i);
            m_state.LabelKomunikat.text = "Znaleziono wynik dla pozycji: " + m_state.EditSzukajFiltra.text;
            return;
        }
    }
}

void FilterEditor::ListBoxFiltryClick()
{
    if (m_list.ItemIndex >= 0 && m_list.ItemIndex < static_cast<int>(m_list.ListBoxFiltry.size()))
        m_state.EditDodajFiltr.text = m_list.ListBoxFiltry[static_cast<std::size_t>(m_list.ItemIndex)];
}

}  // namespace zmk
