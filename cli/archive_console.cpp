/*
 * Connects the archive engine to the console. A dialog prints each engine message to standard
 * error and answers every question itself. Handlers turn the engine's progress into updates of a
 * shared progress line and its errors into lines on standard error. A lookup gives the text for
 * each skip reason. Each writer to standard error clears the progress line first, so a message
 * never lands in the middle of it.
 */
#include "cli/archive_console.h"

#include <cstdio>

#include "common/console_text.h"
#include "cli/output_escaping.h"
#include "cli/progress_line.h"

namespace zmk::cli {

MessageResult ConsoleDialogs::messageBox(const std::string& text, const std::string&, MessageIcon,
                                         MessageButtons buttons)
{
    m_progress.clear();
    printText(stderr, "zamiatek-cli %s: %s\n", m_command, text.c_str());
    // No one is asked, so the command never waits for input: a yes-no question gets Yes, and any
    // other set of buttons gets Ok.
    return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

void followOnConsole(TBackupFile& engine, ProgressLine& progress, const char* command, std::string what)
{
    // The handlers hold `progress` by reference, so the progress line must outlive every event the
    // engine raises through them; `what` is moved into the capture and owned by the handler.
    engine.OnProgress = [&progress, what = std::move(what)](TBackupFile& sender, const std::string& file,
                                                            TPercentage percent, bool&) {
        progress.update([&] {
            // With `what` as "backing up: " and 40 percent, the head is "backing up: 40%, "; with
            // 3 of 10 files done it becomes "backing up: 40%, 3 of 10 files, ".
            std::string head = what + std::to_string(percent) + "%, ";
            if (sender.FileCount() > 0)  // not yet known as the operation starts
                head += std::to_string(sender.FilesDone()) + " of " + std::to_string(sender.FileCount()) +
                        " files, ";
            return ProgressLine::Text{std::move(head), escapedForLine(file)};
        });
    };
    // Only the `command` pointer is captured, so the text it points to must stay alive as long as
    // the engine can report an error.
    engine.OnError = [&progress, command](TBackupFile&, std::int32_t code, const std::string& text) {
        progress.clear();
        printText(stderr, "zamiatek-cli %s: %s (error %d)\n", command, text.c_str(), code);
    };
}

const char* skipReasonText(SkipReason reason)
{
    switch (reason) {
        case SkipReason::None: return "";
        case SkipReason::FolderUnreadable: return "cannot read this folder";
        case SkipReason::FileUnreachable: return "no such file, or it cannot be reached";
        case SkipReason::Vanished: return "vanished before its turn";
        case SkipReason::SameNameOtherCase:
            return "another file of this name in other letter case is stored; an archive keeps names in one "
                   "case";
        case SkipReason::ChangedSinceSeen:
            return "changed since the scan, or not the file the scan found (a link, another file)";
        case SkipReason::NameTooLong: return "the path is too long for the system";
        case SkipReason::LinkInTheWay: return "a symbolic link is in the way (left as it is)";
        case SkipReason::NotAFolder: return "a file stands where a folder of the path goes";
        case SkipReason::FolderNotMade: return "cannot create a folder of the path";
        case SkipReason::TargetNotAFile: return "not a regular file";
        case SkipReason::IsTheArchive: return "this is the archive itself";
        case SkipReason::WriteFailed: return "cannot write the file";
        case SkipReason::UnsafeName: return "its stored name would lead outside the target folder";
        case SkipReason::NameTaken:
            return "another file of the archive went to this name already (their names differ only in case or "
                   "in characters this system cannot hold)";
        case SkipReason::ReadOnlyTarget: return "the file there is read-only; it is left as it is";
    }
    // Reached only for a value that matches none of the cases above, which then gets the same
    // empty text as None.
    return "";
}

}  // namespace zmk::cli
