#pragma once

#include <string>

#include "common/user_dialogs.h"
#include "main/archive/backup_file.h"
#include "main/archive/skipped_file.h"

namespace zmk::cli {

class ProgressLine;

// The archive engine's messages on standard error, after "zamiatek-cli
// COMMAND: "; a question gets its first answer.
class ConsoleDialogs : public UserDialogs {
  public:
    ConsoleDialogs(const char* command, ProgressLine& progress) : m_command(command), m_progress(progress) {}
    MessageResult messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override;

  private:
    const char* m_command;
    ProgressLine& m_progress;
};

// The engine's events on the console: its progress on the progress line
// (after `what`, how far the operation is, how many files are done and the
// file at hand), its errors on standard error after "zamiatek-cli COMMAND: ".
void followOnConsole(TBackupFile& engine, ProgressLine& progress, const char* command, std::string what);

// Why the engine passed over a file or folder, as a line names it.
const char* skipReasonText(SkipReason reason);

}  // namespace zmk::cli
