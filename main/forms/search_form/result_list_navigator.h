#pragma once

#include "main/forms/file_details/file_details_form.h"
#include "main/forms/search_form/result_list_commands.h"

namespace zmk {

// The result list as the details window (TForm8) steps through it.
class ResultListNavigator : public FileDetailsNavigator {
  public:
    static constexpr int kDescriptionsTab = 2;  // "Opisy filtrów"

    ResultListNavigator(SearchFormState& state, ResultListCommands& commands);

    std::optional<std::size_t> currentIndex() override;
    std::size_t count() override;
    void makeCurrent(std::size_t index) override;
    void goToFileLocation() override;
    void openSelectedFile() override;
    void showDescriptionsTab() override;

  private:
    SearchFormState& m_state;
    ResultListCommands& m_commands;
};

}  // namespace zmk
