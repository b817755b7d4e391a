/*
 * Test double for file dialogs. Each of the four requests is appended to its own record, and its
 * answer is popped from the front of one shared queue. Answers must therefore be queued in the
 * exact order the code under test will ask, whatever the dialog kind. An empty queue answers
 * nullopt, which stands for a cancelled dialog.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "main/forms/file_dialogs.h"

namespace zmk::test {

// File dialogs answered from a script (nullopt: cancelled); every request is recorded.
struct ScriptedFileDialogs : FileDialogs {
    std::vector<FileOpenRequest> requests;
    std::vector<FileSaveRequest> saveRequests;
    // One queue serves all four dialog kinds, so an answer meant for one kind can be taken by
    // another.
    std::deque<std::optional<std::string>> answers;  // for both kinds; when empty: cancelled

    std::optional<std::string> openFile(const FileOpenRequest& request) override
    {
        requests.push_back(request);
        return nextAnswer();
    }
    std::optional<std::string> saveFile(const FileSaveRequest& request) override
    {
        saveRequests.push_back(request);
        return nextAnswer();
    }
    std::optional<std::string> chooseFolder(const std::string& title) override
    {
        folderTitles.push_back(title);
        return nextAnswer();
    }
    std::vector<std::string> folderTitles;
    std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                         const std::string& preset) override
    {
        inputRequests.push_back({title, prompt, preset});
        return nextAnswer();
    }
    std::vector<std::vector<std::string>> inputRequests;  // title, prompt, preset

  private:
    std::optional<std::string> nextAnswer()
    {
        // A queued nullopt and an empty queue both read as a cancelled dialog.
        if (answers.empty())
            return std::nullopt;
        // Copied out before pop_front() destroys the front element.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace zmk::test
