/*
 * Tests the frameless file-details window over the TForm8 logic. StubResultList plays the search
 * results: makeCurrent fills the form's labels as a selection handler would, and each navigation
 * call is logged. A real temporary program folder holds filtr_descript.dat in code page 1250, from
 * which the window shows the description, signature and frequency for the current file's
 * extension. whileShown selects an entry, opens the form from the result list and runs the body on
 * a zero-delay timer inside the modal loop.
 */
#include "main/window/file_details/file_details_window.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "main/window/qt_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk::window {
namespace {

struct Found {
    std::string name;
    std::string extension;
    std::string path;
};

// The result list as the window steps through it: its selection handler
// fills the window's file fields.
class StubResultList : public FileDetailsNavigator {
  public:
    // Current index and count feed the "Plik n / m" label: index 1 of 3 shows as "Plik 2  /  3".
    std::optional<std::size_t> currentIndex() override { return current; }
    std::size_t count() override { return files.size(); }
    // Logs "select <index>" and writes the entry's name, extension and path plus a fixed size,
    // level and risk icons into the state; at() throws if the index is out of range.
    void makeCurrent(std::size_t index) override
    {
        current = index;
        calls.push_back("select " + std::to_string(index));
        TForm8State& state = form->state();
        state.Label9.text = files.at(index).name;
        state.Label10.text = files.at(index).extension;
        state.Label11.text = "670000 bajtów, 654 KB";
        state.Label12.text = files.at(index).path;
        state.Label14.text = "Średni";
        state.riskIcons = {false, true, false};
    }
    void goToFileLocation() override { calls.push_back("location"); }
    void openSelectedFile() override { calls.push_back("open"); }
    void showDescriptionsTab() override { calls.push_back("tab"); }

    // Must be set before any makeCurrent call; the fixture constructor sets it.
    TForm8* form = nullptr;
    std::vector<Found> files;
    std::optional<std::size_t> current;
    std::vector<std::string> calls;
};

// Keeps appended masks in memory and records the last label text set, which the ignore-list test
// reads back.
class StubTypeIgnoreList : public TypeIgnoreList {
  public:
    const std::vector<std::string>& entries() override { return list; }
    void append(std::string mask) override { list.push_back(std::move(mask)); }
    void setLabel_IgnorowanTypy(std::string text) override { label = std::move(text); }

    std::vector<std::string> list;
    std::string label;
};

// The .rej section gives description, signature REGEDIT4, frequency 40 and type 5; the Brak danych
// section holds texts for a file with no data.
constexpr const char* kDescriptions =
    "[.rej]\n"
    ".rej=Kopia rejestru zrobiona przed zmianą\n"
    "sygnatura=REGEDIT4\n"
    "pos=40\n"
    "typ=5\n"
    "[Brak danych]\n"
    "Brak danych=Nieznany plik\n"
    "sygnatura=Brak sygnatury\n"
    "pos=0\n";

class FileDetailsWindowTest : public ::testing::Test {
  protected:
    FileDetailsWindowTest()
    {
        // The program folder is the temporary folder; the description file goes under Filtry in
        // code page 1250, and the ignore-list file is later written to that same Filtry folder.
        platform.folders.program = withTrailingSeparator(utf8Path(folder.path()));
        folder.write("Filtry/filtr_descript.dat", utf8ToWindows1250(kDescriptions));
        results.form = &form;
        // The three entries give the .rej section twice and a .nic extension with no section of
        // its own.
        results.files = {{"Pierwszy.REJ", ".REJ", "/dom/pierwszy.rej"},
                         {"Drugi.rej", ".rej", "/dom/Drugi.rej"},
                         {"Obcy.nic", ".nic", "/dom/Obcy.nic"}};
    }

    template <typename Widget>
    Widget& widget(const char* name)
    {
        // findChild searches every descendant of the window by object name.
        auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
        if (found == nullptr) throw std::runtime_error(std::string("no widget ") + name);
        return *found;
    }

    // Opens the window on an entry of the result list as the main window
    // does; `inside` runs while it shows, and a window it left open is shut.
    void whileShown(std::size_t entry, const std::function<void()>& inside)
    {
        // makeCurrent fills the state before opening; its own "select" log is cleared so only
        // calls caused by the body are compared.
        results.makeCurrent(entry);
        results.calls.clear();
        form.openFromResultList();
        bool ran = false;
        // ran lets the assertion catch a body that never ran.
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            inside();
            if (window.isVisible()) window.done(QDialog::Rejected);
        });
        window.showModal();
        ASSERT_TRUE(ran);
    }

    test::TempFolder folder;
    FakePlatform platform;
    ScriptedDialogs dialogs;
    StubResultList results;
    StubTypeIgnoreList typeIgnoreList;
    std::string version = "PRO";
    std::string date = "2005-04-05";
    // version and date are fixture members declared before form, so both exist when it is built.
    TForm8 form{platform, dialogs, results, typeIgnoreList, {version, date}};
    OpenWindows windows;
    FileDetailsWindow window{form, windows, nullptr};
};

TEST_F(FileDetailsWindowTest, EveryControlIsAWidgetOfItsKind)
{
    // Each binding's member type decides the Qt class expected: labels and images are QLabel,
    // timers QTimer, and so on; any other type maps to "?", which no object inherits.
    for (const ControlBinding<TForm8State>& control : form8Controls()) {
        QObject* object = findControl(window, control.name);
        ASSERT_NE(object, nullptr) << control.name;
        const char* kind = std::visit(
            Overloaded{
                [](Label TForm8State::*) { return "QLabel"; },
                [](Image TForm8State::*) { return "QLabel"; },
                [](Edit TForm8State::*) { return "QLineEdit"; },
                [](Button TForm8State::*) { return "QPushButton"; },
                [](Timer TForm8State::*) { return "QTimer"; },
                [](ProgressBar TForm8State::*) { return "QProgressBar"; },
                [](auto) { return "?"; },
            },
            control.member);
        EXPECT_TRUE(object->inherits(kind)) << control.name << " is no " << kind;
    }

    struct Command {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Command commands[] = {
        {"Button1", "Zamknij", ""},
        {"Button2", "Idź do lokalizacji", ""},
        {"Button3", "Opisy filtrów", ""},
        {"Button4", "/\\", "Poprzedni znaleziony plik"},
        {"Button5", "\\/", "Następny znaleziony plik."},
        {"Button6", "Otwórz plik", ""},
        {"Button7", "Dodaj do filtra ignorow.",
         "Dodaje ten typ pliku do listy ignorowanych plików (obsługuje znaki wieloznaczne: *, ?)"},
    };
    for (const Command& command : commands) {
        auto& button = widget<QPushButton>(command.name);
        EXPECT_EQ(button.text(), QString::fromUtf8(command.caption)) << command.name;
        EXPECT_EQ(button.toolTip(), QString::fromUtf8(command.hint)) << command.name;
    }
    // The pictures are compiled in.
    for (const char* badge : {"Alert_Niski", "Alert_Sredni", "Alert_Wysoki", "Alert_Nieznany"})
        EXPECT_FALSE(widget<QLabel>(badge).pixmap().isNull()) << badge;

    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window has a fixed 467 by 440 size; the long-text test checks that it keeps it.
    EXPECT_EQ(window.size(), QSize(467, 440));
}

TEST_F(FileDetailsWindowTest, ShowsTheFileAndItsDescriptionUntilZamknij)
{
    QWidget mainWindow;
    // mainWindow is the top window before opening; the details window takes its place while shown
    // and hands it back on closing.
    windows.setTopWindow(&mainWindow);
    whileShown(1, [&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(windows.topWindow(), &window);
        EXPECT_EQ(widget<QLabel>("Label9").text(), "Drugi.rej");
        EXPECT_EQ(widget<QLabel>("Label12").text(), "/dom/Drugi.rej");
        // Nazwa holds the name lower-cased: "Drugi.rej" becomes "drugi.rej".
        EXPECT_EQ(widget<QLineEdit>("Nazwa").text(), "drugi.rej");
        EXPECT_EQ(widget<QLabel>("Label18").text(), "Plik 2  /  3");
        EXPECT_EQ(widget<QLabel>("Label17").text(), "Kopia rejestru zrobiona przed zmianą");
        EXPECT_EQ(widget<QLabel>("Label21").text(), "REGEDIT4");
        // pos=40 from the .rej section sets both the bar's value and its text "40  %".
        EXPECT_EQ(widget<QProgressBar>("Spotykalnosc").value(), 40);
        EXPECT_EQ(widget<QProgressBar>("Spotykalnosc").text(), "40  %");

        auto& level = widget<QLabel>("Label14");
        EXPECT_EQ(level.text(), "Średni");
        EXPECT_FALSE(widget<QLabel>("Alert_Niski").isVisible());
        // riskIcons {false, true, false} show only the middle badge.
        EXPECT_TRUE(widget<QLabel>("Alert_Sredni").isVisible());
        EXPECT_FALSE(widget<QLabel>("Alert_Wysoki").isVisible());
        auto& category = widget<QLabel>("categoryIcon");
        EXPECT_TRUE(category.isVisible());
        EXPECT_FALSE(category.pixmap().isNull());

        EXPECT_FALSE(widget<QLabel>("Alert_Nieznany").isVisible());
        EXPECT_FALSE(widget<QLabel>("LabelWyslijRaport").isVisible());
        // What only holds values for the logic never shows.
        EXPECT_FALSE(widget<QLabel>("Label_Pos").isVisible());
        EXPECT_FALSE(widget<QLabel>("Label_Typ").isVisible());
        EXPECT_FALSE(widget<QLineEdit>("Rozszerzenie").isVisible());

        // A box asked for while the window shows draws what the logic set before.
        form.state().Label15.text = "2005-04-05,  14:07:08";
        // renderAll draws every window registered as open, so the new Label15 text appears.
        windows.renderAll();
        EXPECT_EQ(widget<QLabel>("Label15").text(), "2005-04-05,  14:07:08");

        QTest::mouseClick(&widget<QPushButton>("Button1"), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_FALSE(form.state().Visible);
    // Zamknij closes without any navigation call.
    EXPECT_TRUE(results.calls.empty());
    EXPECT_EQ(windows.topWindow(), &mainWindow);
    // Closed, the window no longer renders with the others.
    form.state().Label15.text = "później";
    // Once closed, the window is left out of renderAll, so Label15 keeps its old text.
    windows.renderAll();
    EXPECT_EQ(widget<QLabel>("Label15").text(), "2005-04-05,  14:07:08");
}

// Wherever the user dragged it, each opening puts the window in the middle of the screen.
TEST_F(FileDetailsWindowTest, EachOpeningCentresTheWindowOnTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QRect centred(QPoint(), QSize(467, 440));
    // Expected place: a 467 by 440 rectangle centred on the primary screen's geometry.
    centred.moveCenter(screen->geometry().center());
    for (std::size_t entry : {0u, 1u}) {
        QPoint shownAt;
        whileShown(entry, [&] {
            shownAt = window.pos();
            // Moving it between openings checks that each opening centres it again.
            window.move(3, 4);  // dragged away by its strip
        });
        EXPECT_EQ(shownAt, centred.topLeft()) << entry;
    }
}

TEST_F(FileDetailsWindowTest, StepButtonsMoveTheCurrentEntryAndClose)
{
    struct Step {
        std::size_t from;
        const char* button;
        std::vector<std::string> calls;
        bool closes;
        bool previousEnabled;
    };
    // Each step opens afresh at from, so the logged calls, the closing and Button4's state belong
    // to that one click.
    const Step steps[] = {
        {0, "Button4", {}, false, false},  // on the first entry it only disables itself
        {0, "Button5", {"select 1"}, true, true},
        {2, "Button5", {"select 2"}, true, true},  // the last entry stays
        {2, "Button4", {"select 1"}, true, true},
    };
    for (const Step& step : steps) {
        bool closed = false;
        bool previousEnabled = false;
        whileShown(step.from, [&] {
            QTest::mouseClick(&widget<QPushButton>(step.button), Qt::LeftButton);
            closed = !window.isVisible();
            previousEnabled = widget<QPushButton>("Button4").isEnabled();
        });
        EXPECT_EQ(results.calls, step.calls) << step.from << step.button;
        EXPECT_EQ(closed, step.closes) << step.from << step.button;
        EXPECT_EQ(previousEnabled, step.previousEnabled) << step.from << step.button;
    }
}

TEST_F(FileDetailsWindowTest, CommandsRunAndCloseTheWindowAsDoEscapeAndClosing)
{
    struct Way {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;
    };
    // Button2, Button3 and Button6 run their command and then close; Escape and close only close.
    const Way ways[] = {
        {"Button2", [&] { QTest::mouseClick(&widget<QPushButton>("Button2"), Qt::LeftButton); }, {"location"}},
        {"Button3", [&] { QTest::mouseClick(&widget<QPushButton>("Button3"), Qt::LeftButton); }, {"tab"}},
        {"Button6", [&] { QTest::mouseClick(&widget<QPushButton>("Button6"), Qt::LeftButton); }, {"open"}},
        {"Escape", [&] { QTest::keyClick(&window, Qt::Key_Escape); }, {}},
        {"close", [&] { window.close(); }, {}},
    };
    for (const Way& way : ways) {
        bool closed = false;
        whileShown(0, [&] {
            way.act();
            closed = !window.isVisible();
        });
        EXPECT_TRUE(closed) << way.what;
        EXPECT_FALSE(form.state().Visible) << way.what;
        EXPECT_EQ(results.calls, way.calls) << way.what;
    }
}

TEST_F(FileDetailsWindowTest, MailLinkOfAnUnknownFileOpensTheReportThenSaysItIsReady)
{
    whileShown(2, [&] {
        auto& link = widget<QLabel>("LabelWyslijRaport");
        // Entry 2 (.nic) has no description section, so the report link and unknown badge show and
        // the category icon is hidden.
        ASSERT_TRUE(link.isVisible());
        EXPECT_TRUE(widget<QLabel>("Alert_Nieznany").isVisible());
        EXPECT_FALSE(widget<QLabel>("categoryIcon").isVisible());

        // The click opens a mailto: target through the shell, and the label shows a waiting text
        // while a 200 ms timer runs.
        QTest::mouseClick(&link, Qt::LeftButton);
        ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
        EXPECT_EQ(platform.shellCalls.calls[0].what, "open");
        EXPECT_TRUE(platform.shellCalls.calls[0].target.starts_with("mailto:"));
        EXPECT_EQ(link.text(), "Czekaj... trwa przygotowanie raportu");
        auto& timer = widget<QTimer>("reportReadyTimer");
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), 200);

        // qWaitFor keeps processing events for up to 2000 ms until the timer puts in the ready
        // text; the timer then stops and the window stays open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return link.text() == "Gotowe... wyślij klientem poczty ten raport."; }, 2000));
        EXPECT_FALSE(timer.isActive());
        EXPECT_TRUE(window.isVisible());
    });
}

TEST_F(FileDetailsWindowTest, LongTextsStayInTheWindowAndHoveringShowsThemInFull)
{
    // A path of about 200 characters, far wider than the label.
    const std::string deep = "/dom/" + std::string(40, 'k') + "/" + std::string(60, 'p') + "/" + std::string(80, 'z') +
                             "/Drugi.rej";
    results.files[1].path = deep;
    whileShown(1, [&] {
        // Set after opening and drawn with a direct render, as the logic would do.
        form.state().Label21.text = std::string(200, 's');
        window.render();
        EXPECT_EQ(window.size(), QSize(467, 440));

        struct Hover {
            const char* label;
            QEvent::Type event;
            std::string text;
        };
        const Hover hovers[] = {{"Label12", QEvent::Enter, deep}, {"Label21", QEvent::MouseMove, std::string(200, 's')}};
        for (const Hover& hover : hovers) {
            auto& label = widget<QLabel>(hover.label);
            // Each label ends within the window's width and has no tooltip until it is hovered.
            EXPECT_LE(label.geometry().right(), window.width()) << hover.label;
            EXPECT_TRUE(label.toolTip().isEmpty()) << hover.label;
            // Label12 reacts to an Enter event and Label21 to a mouse move; each then carries its
            // full text as tooltip.
            if (hover.event == QEvent::Enter) {
                QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                QApplication::sendEvent(&label, &enter);
            } else {
                QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(&label, &move);
            }
            EXPECT_EQ(label.toolTip().toStdString(), hover.text) << hover.label;
        }
    });
}

TEST_F(FileDetailsWindowTest, TypedNameGoesInLowerCaseWhereTypedAndIsAddedToTheIgnoreList)
{
    whileShown(1, [&] {
        auto& name = widget<QLineEdit>("Nazwa");
        // The cursor goes after "drugi" (5 characters); "*" and a shifted "Ż" are inserted there
        // lower-cased, giving "drugi*ż.rej" with the cursor at 7.
        name.setCursorPosition(5);
        QTest::keyClicks(&name, "*");
        // Key_unknown with text "Ż" delivers the character through the event's text alone.
        QKeyEvent capital(QEvent::KeyPress, Qt::Key_unknown, Qt::ShiftModifier, QStringLiteral("Ż"));
        QApplication::sendEvent(&name, &capital);
        EXPECT_EQ(name.text(), "drugi*ż.rej");
        EXPECT_EQ(form.state().Nazwa.text, "drugi*ż.rej");
        EXPECT_EQ(name.cursorPosition(), 7);

        // Button7 adds the typed mask and leaves the window open.
        QTest::mouseClick(&widget<QPushButton>("Button7"), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
    });
    // The mask goes to the ignore list, the label becomes the count "1", and filtr_ignoraltyp.dat
    // in Filtry holds the same mask.
    EXPECT_EQ(typeIgnoreList.list, std::vector<std::string>{"drugi*ż.rej"});
    EXPECT_EQ(typeIgnoreList.label, "1");
    EXPECT_EQ(readListFile(joinPath(folder / "Filtry", "filtr_ignoraltyp.dat")),
              std::vector<std::string>{"drugi*ż.rej"});
}

}  // namespace
}  // namespace zmk::window
