// Deletes every file under a folder as the main window's "Usuń wszystkie
// zaznaczone pliki" does, with the speed mode's fast deletion (or, with
// --bookkeeping, the single-entry deletion with its selection handler, log
// blocks and report rows), and prints how long the deletions took. The
// files are listed first, untimed, as a scan would have listed them.
//
// usage: zmk_bench_window_cleaning ROOT [--bookkeeping]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "common/user_dialogs.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/search_form/search_form.h"
#include "platform/platform.h"

namespace {

// Every message box is counted and its text echoed to standard error, and each is answered Ok;
// main returns 1 when any box was shown, so a message during the deletions fails the run.
struct SilentDialogs : zmk::UserDialogs {
    int shown = 0;
    zmk::MessageResult messageBox(const std::string& text, const std::string&, zmk::MessageIcon,
                                  zmk::MessageButtons) override
    {
        ++shown;
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return zmk::MessageResult::Ok;
    }
};

// Every file dialog and text prompt is cancelled by returning no value.
struct NoFileDialogs : zmk::FileDialogs {
    std::optional<std::string> openFile(const zmk::FileOpenRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const zmk::FileSaveRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(const std::string&) override { return std::nullopt; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

// The view's callbacks do nothing and report no notification area, so the form runs without a
// window or an event loop.
struct HeadlessView : zmk::SearchFormView {
    void walkBatchWaiting() override {}
    void archiveEventsWaiting() override {}
    void updateEventsWaiting() override {}
    void showModal(zmk::ModalWindow) override {}
    void openUpdatePanel() override {}
    void endProgram() override {}
    bool notificationAreaAvailable() const override { return false; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zmk_bench_window_cleaning ROOT [--bookkeeping]\n");
        return 2;
    }
    // Only the second argument is checked; anything other than exactly "--bookkeeping" runs the
    // fast mode.
    const bool bookkeeping = argc > 2 && std::strcmp(argv[2], "--bookkeeping") == 0;
    auto platform = zmk::createNativePlatform();
    SilentDialogs dialogs;
    NoFileDialogs fileDialogs;
    HeadlessView view;
    zmk::SearchFormClock clock;
    zmk::TSearchForm form(*platform, dialogs, fileDialogs, view, clock, {});
    zmk::SearchFormState& state = form.state();
    // The speed box is set for the fast mode, CheckBox100 and CheckBox102 follow the bookkeeping
    // flag, and CheckBox122 is cleared in both modes.
    state.settings.setChecked(zmk::OptionBox::CheckBoxSpeed, !bookkeeping);
    state.settings.setChecked(zmk::OptionBox::CheckBox100, bookkeeping);
    state.settings.setChecked(zmk::OptionBox::CheckBox102, bookkeeping);
    state.settings.setChecked(zmk::OptionBox::CheckBox122, false);

    zmk::FileSystem& files = platform->fileSystem();
    // Only regular files are listed; folders and other entries are passed over.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = zmk::utf8Path(entry.path());
        const auto seen = files.describe(path);
        state.ListBox_ListaWynikow.add(path, zmk::seenFileOf(*seen));
    }
    // Every row is selected so that the click deletes all of them.
    state.ListBox_ListaWynikow.selectAll();
    const std::size_t listed = state.ListBox_ListaWynikow.size();

    // The clock starts after the untimed listing, so only the deletions are measured.
    const auto start = std::chrono::steady_clock::now();
    form.UsunWszystkieZaznaczonePlikiClick();
    // No event loop runs here, so the cleaning timer's tick is called directly until the form
    // disables the timer.
    while (state.cleaningTimer.enabled)
        form.cleaningTimerTimer();
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);

    std::printf("%zu files listed, %zu left, %.1f ms\n", listed, state.ListBox_ListaWynikow.size(), elapsed.count());
    // Exit 0 only when the list was emptied and no message box appeared; 2 is kept for the usage
    // error.
    return state.ListBox_ListaWynikow.empty() && dialogs.shown == 0 ? 0 : 1;
}
