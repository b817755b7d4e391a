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
    std::deque<std::optional<std::string>> answers;  // when empty: cancelled

    std::optional<std::string> openFile(const FileOpenRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace zmk::test
