/*
 * Edits the selected scan mode's mask list in memory behind the filter editor panel. Opening
 * warns, stamps the time into DataSystemowa and copies every mask file in kBackedUpFiles to a
 * backup named with that stamp. Closing writes the list back to the mode's mask file. Adding and
 * renaming refuse a name already present, compared without case. Removing and renaming act on the
 * list's ItemIndex, which each change resets to -1 or to the last position. The search field
 * selects the first entry sharing its first code point and containing its text.
 */
#include "main/forms/search_form/filter_editor.h"

#include <algorithm>

#include "common/case_fold.h"
#include "common/date_time.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/text_encoding.h"
#include "common/user_dialogs.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/forms/search_form/search_form_texts.h"
#include "platform/platform.h"

namespace zmk {

// The table is static, so the span returned over it stays valid after the call.
std::span<const ControlBinding<FilterEditorState>> filterEditorControls()
{
    using S = FilterEditorState;
    static const ControlBinding<S> controls[] = {
        {"PanelEdytorFiltrow", &S::PanelEdytorFiltrow}, {"EditDodajFiltr", &S::EditDodajFiltr},
        {"EditSzukajFiltra", &S::EditSzukajFiltra},     {"LabelKomunikat", &S::LabelKomunikat},
    };
    return controls;
}

using namespace texts;

namespace {

// Empty text gives U'\0' instead of decoding past its end.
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
    // With no mode selected, the path is empty, and close() and Button29Click() then skip writing
    // and opening.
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
    m_dialogs.messageBox(kFilterEditorWarning, padTitle(kWarningTitle, 76), MessageIcon::Warning,
                         MessageButtons::Ok);
    m_state.PanelEdytorFiltrow.visible = true;
    m_state.DataSystemowa.text = dateTimeStampNow(m_platform.locale().localeFormats());
    FileSystem& files = m_platform.fileSystem();
    // Each file gets a copy beside it, named e.g. filtr_a1.dat.(<stamp>).backup. Because the copy
    // never overwrites, a second opening with the same stamp keeps the first copy.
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
    // A failed write is reported with its path, but the panel stays closed and the list stays in
    // memory.
    if (!path.empty() && !writeListFile(path, m_list.ListBoxFiltry))
        m_dialogs.messageBox(kCannotWriteFile + path, kErrorTitle, MessageIcon::Error,
                             MessageButtons::Ok);
}

bool FilterEditor::contains(const std::string& text) const
{
    // The comparison ignores case, so "ABC.tmp" counts as a duplicate of "abc.TMP".
    return std::any_of(m_list.ListBoxFiltry.begin(), m_list.ListBoxFiltry.end(),
                       [&](const std::string& entry) { return equalsIgnoreCase(entry, text); });
}

void FilterEditor::addAndSelectLast(const std::string& text)
{
    m_list.add(text);
    m_list.showCount();
    // Selects the list's last position and shows the new count.
    m_list.ItemIndex = static_cast<int>(m_list.ListBoxFiltry.size()) - 1;
}

void FilterEditor::warn(const char* text, std::size_t titleLength)
{
    m_dialogs.messageBox(text, padTitle(kErrorTitle, titleLength), MessageIcon::Warning, MessageButtons::Ok);
}

void FilterEditor::Button10Click()
{
    if (m_state.EditDodajFiltr.text.empty()) {
        warn(kNoFilterToAdd, 31);
        return;
    }
    // A duplicate only changes the message; the list is left as it was.
    if (contains(m_state.EditDodajFiltr.text)) {
        m_state.LabelKomunikat.text = filterExistsOnAdd(m_state.EditDodajFiltr.text);
        return;
    }
    addAndSelectLast(m_state.EditDodajFiltr.text);
    m_state.LabelKomunikat.text = kFilterAdded + m_state.EditDodajFiltr.text;
}

void FilterEditor::Button14Click()
{
    // A negative ItemIndex means nothing is selected; only that case is refused before erasing.
    if (m_list.ItemIndex < 0) {
        warn(kNoFilterSelected, 38);
        return;
    }
    m_list.ListBoxFiltry.erase(m_list.ListBoxFiltry.begin() + m_list.ItemIndex);
    m_list.ItemIndex = -1;
    m_list.showCount();
    m_state.LabelKomunikat.text = filterRemoved(m_state.EditDodajFiltr.text);
}

void FilterEditor::Button27Click()
{
    if (m_list.ItemIndex < 0) {
        warn(kNoFilterSelected, 40);
        return;
    }
    if (m_state.EditDodajFiltr.text.empty()) {
        warn(kNoFilterToRenameTo, 31);
        return;
    }
    // The selected entry is erased before the duplicate check, so renaming an entry to a case
    // variant of itself passes. When another entry already matches, the erased entry stays removed
    // and only the count is refreshed.
    m_list.ListBoxFiltry.erase(m_list.ListBoxFiltry.begin() + m_list.ItemIndex);
    m_list.ItemIndex = -1;
    if (contains(m_state.EditDodajFiltr.text)) {
        m_state.LabelKomunikat.text = filterExistsOnRename(m_state.EditDodajFiltr.text);
        m_list.showCount();
        return;
    }
    addAndSelectLast(m_state.EditDodajFiltr.text);
    m_state.LabelKomunikat.text = kFilterRenamed + m_state.EditDodajFiltr.text;
}

void FilterEditor::Button20Click()
{
    // The selection is cleared because, after sorting, its index no longer points at the same
    // entry.
    m_list.sortEntries();
    m_list.ItemIndex = -1;
    m_state.LabelKomunikat.text = kFiltersSorted;
}

void FilterEditor::Button29Click()
{
    m_dialogs.messageBox(kFilterEditorClosing, padTitle(kFilterEditorClosingTitle, 55),
                         MessageIcon::Information, MessageButtons::Ok);
    // The panel is hidden without calling close(), so the in-memory list is not written before the
    // file opens in the editor.
    m_state.PanelEdytorFiltrow.visible = false;
    const std::string path = selectedModeFile();
    if (!path.empty())
        openInEditor(path, m_platform, m_dialogs);
}

void FilterEditor::EditSzukajFiltraChange()
{
    // The not-found message is set first and replaced only on a match, so an empty search leaves
    // it showing.
    m_state.LabelKomunikat.text = kFilterNotFound + m_state.EditSzukajFiltra.text;
    if (m_state.EditSzukajFiltra.text.empty())
        return;
    const char32_t first = firstCodePoint(m_state.EditSzukajFiltra.text);
    for (std::size_t i = 0; i < m_list.ListBoxFiltry.size(); ++i) {
        const std::string& entry = m_list.ListBoxFiltry[i];
        // The first code points must be equal, and the containment test is case-sensitive. E.g.
        // searching "tmp" selects "tmp*.log" but not "*.tmp", whose first code point is '*'.
        if (firstCodePoint(entry) == first && entry.find(m_state.EditSzukajFiltra.text) != std::string::npos) {
            m_list.ItemIndex = static_cast<int>(i);
            m_state.LabelKomunikat.text = kFilterFound + m_state.EditSzukajFiltra.text;
            return;
        }
    }
}

void FilterEditor::ListBoxFiltryClick()
{
    // Both ends are checked because ItemIndex is -1 after most edits.
    if (m_list.ItemIndex >= 0 && m_list.ItemIndex < static_cast<int>(m_list.ListBoxFiltry.size()))
        m_state.EditDodajFiltr.text = m_list.ListBoxFiltry[static_cast<std::size_t>(m_list.ItemIndex)];
}

}  // namespace zmk
