#pragma once

#include "main/forms/controls.h"

namespace zmk {

class FileSystem;

// Reads the list's folder anew: the files whose names match one of the masks
// of its Mask (separated by ";"), in collation order, none selected. The
// current file stays current when it is still there.
void rereadFileList(FileSystem& files, FileListBox& list);

// The indices of the selected files, last first: the order in which a
// command removes them from the list.
std::vector<std::size_t> selectedIndicesLastFirst(const FileListBox& list);

}  // namespace zmk
