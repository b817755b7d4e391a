// Scans a folder through the real main window (Qt, offscreen platform) and
// prints how long the scan took and the longest time the window's event loop
// went without turning, for bench/window-scan-compare.
//
// The window runs over a program folder of its own (a temporary copy of the
// filter database) and temporary settings and data folders, so that the
// user's settings are never touched and the first-run defaults apply. Message
// boxes are answered at once and named on standard error.
//
// usage: zmk_bench_window_scan ROOT
// prints: wall_ms=... max_gap_ms=... found=... rows=...
// and a second line of where the window thread's time went: its longest
// single event, the walk's deliveries (each a handler and its render), the
// delivery that ended the scan, and the paints.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/paths.h"
#include "common/user_dialogs.h"
#include "main/forms/file_dialogs.h"
#include "main/window/qt_dialogs.h"
#include "main/window/qt_sound.h"
#include "main/window/search_form/search_form_window.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A temporary folder, gone with the program.
class TempFolder {
  public:
    explicit TempFolder(const char* name)
    {
        std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

struct AnsweringDialogs : zmk::UserDialogs {
    int shown = 0;
    zmk::MessageResult messageBox(const std::string& text, const std::string& title, zmk::MessageIcon,
                                  zmk::MessageButtons buttons) override
    {
        ++shown;
        std::fprintf(stderr, "message: %s: %s\n", title.c_str(), text.c_str());
        return buttons == zmk::MessageButtons::YesNo ? zmk::MessageResult::Yes : zmk::MessageResult::Ok;
    }
};

// A scan asks for no file dialog; one that comes is cancelled and named.
struct CancellingFileDialogs : zmk::FileDialogs {
    std::optional<std::string> refuse(const char* what)
    {
        std::fprintf(stderr, "file dialog: %s\n", what);
        return std::nullopt;
    }
    std::optional<std::string> openFile(const zmk::FileOpenRequest&) override { return refuse("open"); }
    std::optional<std::string> saveFile(const zmk::FileSaveRequest&) override { return refuse("save"); }
    std::optional<std::string> chooseFolder(const std::string&) override { return refuse("folder"); }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override
    {
        return refuse("input");
    }
};

// The system's folders with the program folder moved to the temporary copy.
class MovedProgramFolder : public zmk::SystemFolders {
  public:
    MovedProgramFolder(zmk::SystemFolders& native, std::string programFolder)
        : m_native(native), m_program(std::move(programFolder))
    {
    }
    std::string programFolder() override { return m_program; }
    std::string userDataFolder() override { return m_native.userDataFolder(); }
    std::string defaultScanRoot() override { return m_native.defaultScanRoot(); }
    std::string browserCacheFolder() override { return m_native.browserCacheFolder(); }

  private:
    zmk::SystemFolders& m_native;
    std::string m_program;
};

class BenchPlatform : public zmk::Platform {
  public:
    BenchPlatform(std::unique_ptr<zmk::Platform> native, std::string programFolder)
        : m_native(std::move(native)), m_folders(m_native->systemFolders(), std::move(programFolder))
    {
    }
    zmk::FileSystem& fileSystem() override { return m_native->fileSystem(); }
    zmk::SettingsStore& settingsStore() override { return m_native->settingsStore(); }
    zmk::DesktopIntegration& desktopIntegration() override { return m_native->desktopIntegration(); }
    zmk::Shell& shell() override { return m_native->shell(); }
    zmk::Sound& sound() override { return m_native->sound(); }
    zmk::Power& power() override { return m_native->power(); }
    zmk::SystemFolders& systemFolders() override { return m_folders; }
    zmk::LocaleSource& locale() override { return m_native->locale(); }
    zmk::HttpClient& http() override { return m_native->http(); }
    std::shared_ptr<zmk::SystemOwnedFiles> systemOwnedFiles() override { return m_native->systemOwnedFiles(); }

  private:
    std::unique_ptr<zmk::Platform> m_native;
    MovedProgramFolder m_folders;
};

// Times every event the window thread handles from the event loop (nested
// ones count in their outer event). The queued calls are the walk's
// deliveries, each run() of the logic's handler with its render.
class TimingApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!m_timing || m_depth > 0) return QApplication::notify(receiver, event);
        ++m_depth;
        const QEvent::Type type = event->type();
        const bool wasScanning = m_scanning();
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        const double took = millisecondsBetween(start, Clock::now());
        --m_depth;
        if (took > longest) {
            longest = took;
            longestType = type;
        }
        if (type == QEvent::MetaCall) {
            ++queuedCalls;
            queuedCallsMs += took;
            if (took > 50) ++queuedCallsOver50Ms;
            if (wasScanning && !m_scanning()) endOfScanMs = took;
        } else if (type == QEvent::UpdateRequest || type == QEvent::Paint) {
            paintsMs += took;
        }
        return handled;
    }

    void startTiming(std::function<bool()> scanRunning)
    {
        m_scanning = std::move(scanRunning);
        m_timing = true;
    }
    void stopTiming() { m_timing = false; }

    double longest = 0;
    QEvent::Type longestType = QEvent::None;
    long queuedCalls = 0;
    long queuedCallsOver50Ms = 0;
    double queuedCallsMs = 0;
    double endOfScanMs = 0;  // the delivery that ended the scan
    double paintsMs = 0;

  private:
    std::function<bool()> m_scanning;
    bool m_timing = false;
    int m_depth = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zmk_bench_window_scan ROOT\n");
        return 2;
    }
    const std::string root = fs::absolute(argv[1]).lexically_normal().string();

    // Before the toolkit and the platform read them.
    TempFolder program("zmk-window-scan-program");
    TempFolder config("zmk-window-scan-config");
    TempFolder data("zmk-window-scan-data");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    fs::copy(fs::path(ZMK_BENCH_DATA_DIR) / "Filtry", program.path() / "Filtry", fs::copy_options::recursive);

    TimingApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    zmk::window::WindowPlatform platform(std::make_unique<BenchPlatform>(
        zmk::createNativePlatform(), zmk::withTrailingSeparator(program.path().string())));
    AnsweringDialogs dialogs;
    CancellingFileDialogs fileDialogs;
    zmk::window::OpenWindows windows;
    zmk::SearchFormClock clock;
    zmk::window::SearchFormWindow window(platform, dialogs, fileDialogs, windows, clock, {});
    const zmk::StartupResult started = window.create();
    if (started.outcome != zmk::StartupOutcome::Ready) {
        std::fprintf(stderr, "the window did not start ready (missing: %s)\n", started.missingFile.c_str());
        return 1;
    }
    window.createFileDetailsWindow();
    window.createFullListWindow();
    window.showFirstTime();
    // The show sequence's own timers and first paints settle before the scan.
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, &application, [] { QCoreApplication::exit(0); });
    settle.start(300);
    QApplication::exec();

    auto* scanButton = window.findChild<QAbstractButton*>(QStringLiteral("RozpocznijSkanowanie"));
    if (scanButton == nullptr || !scanButton->isEnabled()) {
        std::fprintf(stderr, "the scan button is missing or disabled\n");
        return 1;
    }

    // A 1 ms timer turns whenever the loop is free; its longest gap is the longest block.
    Clock::time_point scanStart;
    Clock::time_point scanEnd;
    Clock::time_point lastTurn;
    double maxGap = 0;
    bool clicked = false;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, &application, [&] {
        const auto now = Clock::now();
        if (!clicked) return;
        maxGap = std::max(maxGap, millisecondsBetween(lastTurn, now));
        lastTurn = now;
        if (!window.form().scan().scanning()) {
            scanEnd = now;
            turns.stop();
            QCoreApplication::exit(0);
        }
    });
    turns.start();
    QTimer::singleShot(0, &application, [&] {
        window.form().state().SkanujDysk.text = root;
        application.startTiming([&window] { return window.form().scan().scanning(); });
        scanStart = Clock::now();
        lastTurn = scanStart;
        clicked = true;
        scanButton->click();
    });
    QApplication::exec();
    application.stopTiming();

    const auto found = window.form().state().ListBox_ListaWynikow.size();
    const int rows = window.widgets().resultList->model()->rowCount();
    std::printf("wall_ms=%.1f max_gap_ms=%.1f found=%zu rows=%d\n", millisecondsBetween(scanStart, scanEnd),
                maxGap, found, rows);
    const char* longestType = QMetaEnum::fromType<QEvent::Type>().valueToKey(application.longestType);
    std::printf("longest_event_ms=%.1f longest_event=%s queued_calls=%ld queued_calls_ms=%.1f "
                "queued_calls_over_50ms=%ld end_of_scan_ms=%.1f paints_ms=%.1f messages=%d\n",
                application.longest, longestType != nullptr ? longestType : "?", application.queuedCalls,
                application.queuedCallsMs, application.queuedCallsOver50Ms, application.endOfScanMs,
                application.paintsMs, dialogs.shown);
    std::fflush(stdout);
    window.form().FormDestroy();
    return static_cast<int>(found) == rows ? 0 : 1;
}
