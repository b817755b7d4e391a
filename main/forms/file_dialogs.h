#pragma once

#include <optional>
#include <string>

namespace zmk {

// What a file-open dialog is asked to show.
struct FileOpenRequest {
    std::string initialFolder;
    std::string filter;  // "Description|*.ext;*.ext2", as the toolkit's filter text
    std::string title = {};  // empty: the toolkit's own
};

// What a file-save dialog is asked to show. It adds no extension of its own.
struct FileSaveRequest {
    std::string title;
    std::string filter;
    std::string initialName = {};
};

// File dialogs of the main window, and its box for typing a file spec. The window layer shows real ones; tests
// answer from a script.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen file's full path; nullopt when the user cancelled.
    virtual std::optional<std::string> openFile(const FileOpenRequest& request) = 0;
    // The name the user chose to save under; nullopt when the user cancelled.
    virtual std::optional<std::string> saveFile(const FileSaveRequest& request) = 0;
    // The folder the user chose in the system's folder-browse dialog, as the
    // dialog gives it (no separator added); nullopt when the user cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& title) = 0;
    // The text the user entered in an input box; nullopt when cancelled.
    virtual std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                                 const std::string& preset) = 0;
};

}  // namespace zmk
