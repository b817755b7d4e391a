#pragma once

#include <optional>
#include <string>
#include <vector>

#include "main/forms/file_details/file_details_form.h"

namespace zmk::test {

// The details window's collaborators for tests that only need its fields:
// no result list to step through, no type-ignore list to add to.
struct NoNavigation : FileDetailsNavigator {
    std::optional<std::size_t> currentIndex() override { return std::nullopt; }
    std::size_t count() override { return 0; }
    void makeCurrent(std::size_t) override {}
    void goToFileLocation() override {}
    void openSelectedFile() override {}
    void showDescriptionsTab() override {}
};

struct NoTypeIgnoreList : TypeIgnoreList {
    std::vector<std::string> list;
    const std::vector<std::string>& entries() override { return list; }
    void append(std::string) override {}
    void setLabel_IgnorowanTypy(std::string) override {}
};

}  // namespace zmk::test
