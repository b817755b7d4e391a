/*
 * Keeps a file list box in step with its folder. Rereading lists the folder's plain files that
 * match any mask in the list's semicolon-separated Mask, sorts them in collation order, clears
 * every selection and brings back the previous current name when it is still there. FileName joins
 * Directory with the current item, and selectedIndicesLastFirst gives the order for removing
 * selected items.
 */
#include "main/forms/file_list_box.h"

#include <algorithm>

#include "common/collation.h"
#include "main/scan/mask_pattern.h"
#include "platform/file_system.h"

namespace zmk {
namespace {

// Splits at each ';' and skips empty pieces: "*.txt;;*.log;" gives two masks. An empty text gives
// none, so no file matches.
std::vector<MaskPattern> masksOf(const std::string& maskText)
{
    std::vector<MaskPattern> masks;
    std::size_t start = 0;
    while (start <= maskText.size()) {
        // npos from find is clamped to the size, so the last piece is taken even without a
        // trailing ';', and the loop ends at size + 1.
        const std::size_t end = std::min(maskText.find(';', start), maskText.size());
        if (end > start)
            masks.emplace_back(std::string_view(maskText).substr(start, end - start));
        start = end + 1;
    }
    return masks;
}

}  // namespace

std::string FileListBox::FileName() const
{
    if (ItemIndex < 0 || static_cast<std::size_t>(ItemIndex) >= Items.size())
        return {};
    // Directory is prepended as it is, with no separator added between it and the name.
    return Directory + Items[static_cast<std::size_t>(ItemIndex)];
}

void rereadFileList(FileSystem& files, FileListBox& list)
{
    // The current entry is kept by name, not by index, because the new contents and the sort move
    // entries around.
    const std::string current =
        list.ItemIndex >= 0 && static_cast<std::size_t>(list.ItemIndex) < list.Items.size()
            ? list.Items[static_cast<std::size_t>(list.ItemIndex)]
            : std::string();
    const std::vector<MaskPattern> masks = masksOf(list.Mask);
    std::vector<std::string> names;
    files.listFolder(list.Directory, [&](const FolderEntry& entry) {
        if (entry.kind != EntryKind::File)
            return;
        if (std::any_of(masks.begin(), masks.end(), [&](const MaskPattern& mask) { return mask.matches(entry.name); }))
            names.push_back(entry.name);
    });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return collatesBefore(a, b); });
    list.Items = std::move(names);
    list.Selected.assign(list.Items.size(), false);
    const auto found = std::find(list.Items.begin(), list.Items.end(), current);
    // An empty name never counts as found, so a list with no current entry stays at -1; a name
    // that vanished also leaves none current.
    list.ItemIndex = current.empty() || found == list.Items.end() ? -1 : static_cast<int>(found - list.Items.begin());
}

std::vector<std::size_t> selectedIndicesLastFirst(const FileListBox& list)
{
    std::vector<std::size_t> selected;
    // The post-decrement test counts down from the size, so index 0 is visited and an empty vector
    // runs no loop. Removing in this order keeps the lower indices valid.
    for (std::size_t index = list.Selected.size(); index-- > 0;)
        if (list.Selected[index])
            selected.push_back(index);
    return selected;
}

}  // namespace zmk
