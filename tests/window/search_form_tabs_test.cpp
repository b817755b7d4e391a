/*
 * Tests the main window's tabs through the SearchFormWindowTest fixture. Controls are looked up by
 * object name, so the names here tie the widgets to the form's logic. The tests click and type
 * into the widgets, then read back both the widgets and made->form().state(). Saving followed by
 * start() rebuilds the window over the same store and folders to check persistence. Page opens and
 * editor calls are read from platform.shellCalls, and the update check is answered from
 * platform.web.answers.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/forms/search_form/window_commands.h"
#include "main/window/text_fader.h"
#include "search_form_fixture.h"

namespace zmk::window {
namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SearchFormTabsTest : public SearchFormWindowTest {
  protected:
    QLineEdit* edit(const char* name) { return widget<QLineEdit>(name); }
    QAbstractButton* button(const char* name) { return widget<QAbstractButton>(name); }
    QString text(const char* name) { return widget<QLabel>(name)->text(); }

    // keyClicks types one key at a time, so every per-change handler fires, as the filter search
    // relies on. The prior clear keeps old text from being appended to.
    void type(const char* field, const QString& text)
    {
        edit(field)->clear();
        QTest::keyClicks(edit(field), text);
    }

    // Sends one MouseMove with no buttons at 5,5 inside the target, with the matching global
    // point, straight to the widget.
    void moveMouseOver(QWidget* target)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }

    // Points into the Filtry folder the fixture copied into the program folder.
    std::filesystem::path filterFile(const char* name) { return program.path() / "Filtry" / name; }
};

// Names are gathered from the form's own option, mode, closing-choice, text-field, hint and link
// lists, plus a fixed list. Each name must resolve to a widget, and the window must report no
// missing controls.
TEST_F(SearchFormTabsTest, EveryControlOfTheTabsIsAWidgetOfItsName)
{
    std::vector<std::string> names;
    for (OptionBox box : kOptionBoxes) names.emplace_back(controlName(box));
    for (ScanMode mode : kScanModes) names.emplace_back(controlName(mode));
    for (ClosingChoice choice : kClosingChoices) names.emplace_back(controlName(choice));
    for (std::string_view field : SettingsModel::textControlNames()) {
        // These two text fields are never shown, so they have no widget to look for.
        if (field != "LabelBAK_Katalog" && field != "LabelLOG_Katalog") names.emplace_back(field);  // never shown
    }
    for (std::string_view hinted : hintedControls()) names.emplace_back(hinted);
    for (const LinkLabel& link : linkLabels()) names.emplace_back(link.control);
    for (const char* name :
         {"ListBoxFiltry", "Label_LiczbaFiltrow", "Label_EdytowanyTryb", "Button25", "ListView", "Sorted", "Button11",
          "rgCompressionLevel", "TrackBar_Czcionka", "Label_RozmiarDomyslny", "ListBox_Czcionka", "Button18",
          "Button19", "Button28", "Button26", "Button8", "Button30", "SpeedButton2", "SpeedButton3", "SkanujDysk",
          "Info", "Image1", "Sygnatura_Status", "Sygnatura_WersjaCODE", "Sygnatura_WersjaMODE", "Sygnatura_Data",
          "Sygnatura_Uzywane", "Sygnatura_Wszystkie", "Sygnatura_Spyware", "Sygnatura_Pornware", "RoznicaDat",
          "PanelUpdate", "Label_Info_Update", "Image_Update2", "Image_Update3"})
        names.emplace_back(name);
    for (const std::string& name : names) EXPECT_NE(widget(name.c_str()), nullptr) << name;
    EXPECT_TRUE(made->missingControls().empty()) << made->missingControls().front();

    // Captions and hints as the window's texts give them.
    EXPECT_EQ(button("RadioButton5")->text(), QStringLiteral("Tryb wyszukiwania szpiegów i trojanów"));
    EXPECT_EQ(button("RadioButton1")->toolTip(),
              QStringLiteral("Skanowanie potrwa około 5 minut (w zależności od ilości plików na dysku)"));
    EXPECT_EQ(button("SpeedButton1")->text(), QStringLiteral("      Odśwież statystyki       "));
    EXPECT_EQ(button("CheckBox2")->text(),
              QStringLiteral("Uruchamiaj monitor co 4 start systemu, a po przeanalizowaniu wyłącz monitor"));
    EXPECT_TRUE(edit("SkanujDysk")->isReadOnly());
    auto* table = widget<QTableWidget>("ListView");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Opis rozszerzenia używanego przez aplikację"));
    // The table shows exactly the rows of the logic's description list, and that list is not
    // empty.
    EXPECT_EQ(static_cast<std::size_t>(table->rowCount()), made->form().state().descriptionTable.ListView().size());
    EXPECT_GT(table->rowCount(), 0);
}

TEST_F(SearchFormTabsTest, SettingsChangedInTheTabsAreThereAgainAfterSavingAndARestart)
{
    button("CheckBox100")->click();  // logs off
    button("CheckBox102")->click();  // HTML reports on
    button("CheckBox99")->click();   // hints off
    type("EditWiekBazy", "45");
    type("Edit4", "/kopie/");
    type("EditInterval", "15000");
    // Picks the third button of the compression group; the same button must be checked after the
    // restart.
    widget<QButtonGroup>("compressionChoice")->button(2)->click();
    button("AutoZamykanie_Zmk")->click();
    widget<QSlider>("TrackBar_Czcionka")->setValue(12);
    button("RadioButton1")->click();  // "Pośredni"
    EXPECT_EQ(made->form().state().maskList.Label_EdytowanyTryb, "Pośredni");
    EXPECT_TRUE(button("RadioButton1")->isChecked());
    EXPECT_FALSE(button("RadioButton4")->isChecked());
    EXPECT_EQ(widget<QListWidget>("ListBoxFiltry")->count(), std::stoi(text("Label_LiczbaFiltrow").toStdString()));
    EXPECT_EQ(widget("ListBox_ListaWynikow")->font().pointSize(), 12);
    // Turning hints off clears tooltips at once, before any save.
    EXPECT_TRUE(button("Button2")->toolTip().isEmpty());  // the hints switch acted at once

    // Saving reports that the changes take effect at the next start; the settings are then read
    // again by start().
    button("ZapiszUstawienia")->click();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text,
              "Zapisano nowe ustawienia Zamiatka.\nZmiany będą wykonywane od następnego uruchomienia.");

    start();
    EXPECT_FALSE(button("CheckBox100")->isChecked());
    EXPECT_TRUE(button("CheckBox102")->isChecked());
    EXPECT_FALSE(button("CheckBox99")->isChecked());
    // CheckBox122 is untouched by the test and must keep its stored state across save and restart.
    EXPECT_TRUE(button("CheckBox122")->isChecked());  // untouched options keep theirs
    EXPECT_EQ(edit("EditWiekBazy")->text(), QStringLiteral("45"));
    EXPECT_EQ(edit("Edit4")->text(), QStringLiteral("/kopie/"));
    EXPECT_EQ(edit("EditInterval")->text(), QStringLiteral("15000"));
    EXPECT_TRUE(widget<QButtonGroup>("compressionChoice")->button(2)->isChecked());
    EXPECT_TRUE(button("AutoZamykanie_Zmk")->isChecked());
    EXPECT_EQ(widget<QSlider>("TrackBar_Czcionka")->value(), 12);
    EXPECT_TRUE(button("RadioButton1")->isChecked());
    EXPECT_EQ(made->form().state().maskList.ListBoxFiltry.size(),
              static_cast<std::size_t>(widget<QListWidget>("ListBoxFiltry")->count()));
    EXPECT_TRUE(button("Button2")->toolTip().isEmpty());
}

TEST_F(SearchFormTabsTest, SpeedUpTurnsTheMonitoringOptionsOffOnScreen)
{
    // A compression choice other than the first is set first, so the reset to button 0 by speed
    // mode can be seen.
    widget<QButtonGroup>("compressionChoice")->button(3)->click();
    button("CheckBoxSpeed")->click();
    for (const char* off : {"CheckBox100", "CheckBox102", "CheckBox103"}) EXPECT_FALSE(button(off)->isChecked()) << off;
    EXPECT_TRUE(widget<QButtonGroup>("compressionChoice")->button(0)->isChecked());
    // Turning a monitoring option back on turns speed mode off again.
    button("CheckBox100")->click();
    EXPECT_FALSE(button("CheckBoxSpeed")->isChecked());

    // Unchecking the auto-ignore option disables its size field.
    button("CheckBox141")->click();
    EXPECT_FALSE(edit("EditRozmiarIgnorowania")->isEnabled());
}

#ifndef _WIN32
// Linux files carry no system or archive attribute: those options cannot be
// changed there, and every attribute option's hint says what it means, the
// attribute reset's too.
TEST_F(SearchFormTabsTest, AttributeOptionsSayWhatTheyMeanOnLinux)
{
    // These attribute options stay usable on Linux; the two below are disabled and their hints
    // begin with a Linux-unavailable note.
    for (const char* usable : {"CheckBox144", "CheckBox145", "CheckBox149"})
        EXPECT_TRUE(button(usable)->isEnabled()) << usable;
    for (const char* missing : {"CheckBox146", "CheckBox148"}) {
        EXPECT_FALSE(button(missing)->isEnabled()) << missing;
        EXPECT_TRUE(button(missing)->toolTip().startsWith("Niedostępne w systemie Linux")) << missing;
    }
    EXPECT_TRUE(button("CheckBox149")->toolTip().contains("nie jest tylko do odczytu ani ukryty"));
    // The attribute reset changes no permission there; it still turns speed mode off.
    EXPECT_TRUE(button("CheckBox103")->isEnabled());
    EXPECT_TRUE(button("CheckBox103")->toolTip().startsWith("W systemie Linux nic nie zmienia")) << "CheckBox103";
}
#endif

TEST_F(SearchFormTabsTest, TheFilterEditorEditsTheModesFileAndBacksUpTheNineFirst)
{
    // The first click shows a warning, then opens the editor panel and backs up nine files in
    // Filtry, counted by their .backup extension.
    button("Button25")->click();  // the warning, then the panel
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Warning);
    EXPECT_FALSE(widget("PanelEdytorFiltrow")->isHidden());
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(program.path() / "Filtry"))
        backups += entry.path().extension() == ".backup" ? 1 : 0;
    EXPECT_EQ(backups, 9);

    const int before = widget<QListWidget>("ListBoxFiltry")->count();
    // Button10 adds the typed mask. The list, the message label and the filter counter all grow by
    // one.
    type("EditDodajFiltr", "zamiatek-test*.tmp");
    button("Button10")->click();
    EXPECT_EQ(widget<QListWidget>("ListBoxFiltry")->count(), before + 1);
    EXPECT_EQ(text("LabelKomunikat"), QStringLiteral("Dodano nowy filtr do bazy: zamiatek-test*.tmp"));
    EXPECT_EQ(text("Label_LiczbaFiltrow"), QString::number(before + 1));

    // Typing in the search field searches at each change.
    type("EditSzukajFiltra", "zamiatek-t");
    EXPECT_EQ(text("LabelKomunikat"), QStringLiteral("Znaleziono wynik dla pozycji: zamiatek-t"));
    EXPECT_EQ(widget<QListWidget>("ListBoxFiltry")->currentRow(), before);

    // Clicking an entry puts it in the input field.
    QListWidget* masks = widget<QListWidget>("ListBoxFiltry");
    // Clicks the centre of the first item so the item under the mouse, not just the current row,
    // fills the input field.
    QTest::mouseClick(masks->viewport(), Qt::LeftButton, {}, masks->visualItemRect(masks->item(0)).center());
    EXPECT_EQ(edit("EditDodajFiltr")->text(), masks->item(0)->text());

    // Closing the panel writes the list to the current mode's file, filtr_a1.dat, with CRLF after
    // each mask.
    button("Button25")->click();  // closing writes the list to the mode's file
    EXPECT_TRUE(widget("PanelEdytorFiltrow")->isHidden());
    const std::string written = readFile(filterFile("filtr_a1.dat"));
    EXPECT_TRUE(written.ends_with("zamiatek-test*.tmp\r\n")) << written.substr(written.size() - 40);
}

TEST_F(SearchFormTabsTest, TheDescriptionTableSortsAndFindsTheLastMatchingRow)
{
    auto* table = widget<QTableWidget>("ListView");
    // After sorting, every row's first column must match the logic's order row by row.
    button("Sorted")->click();
    const DescriptionTable& descriptions = made->form().state().descriptionTable;
    ASSERT_GT(table->rowCount(), 1);
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->item(row, 0)->text().toStdString(), descriptions.ListView()[static_cast<std::size_t>(row)].type);

    // The search selects the last row whose type contains "tmp": one selection range starting
    // there, and no later row containing it.
    type("EditWyszukaj", "tmp");
    button("Button11")->click();
    const std::optional<std::size_t> found = descriptions.selectedRow();
    ASSERT_TRUE(found.has_value());
    const QList<QTableWidgetSelectionRange> selected = table->selectedRanges();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().topRow(), static_cast<int>(*found));
    for (std::size_t row = *found + 1; row < descriptions.ListView().size(); ++row)
        EXPECT_EQ(descriptions.ListView()[row].type.find("tmp"), std::string::npos);

    // A click on a row selects it in the logic too.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    EXPECT_EQ(descriptions.selectedRow(), std::optional<std::size_t>(0));
}

TEST_F(SearchFormTabsTest, TheInfoTabShowsTheDatabaseAndItsLinksOpenThroughThePlatform)
{
    EXPECT_EQ(text("Sygnatura_Status"), QStringLiteral("Bazy załadowane - OK"));
    // The status label carries a colour in its style sheet.
    EXPECT_NE(widget("Sygnatura_Status")->styleSheet().indexOf("color"), -1);
    EXPECT_EQ(text("Sygnatura_Data").toStdString(), made->form().state().database.Sygnatura_Data);

    // The fading text stops with a scan and goes on when the mouse moves over the banner.
    auto* info = widget<TextFader>("Info");
    EXPECT_TRUE(info->running());
    scan(disk.path().string());
    EXPECT_FALSE(info->running());
    moveMouseOver(widget("Image1"));
    EXPECT_TRUE(info->running());

    // A page opens through the platform; the help file is missing here.
    QTest::mouseClick(widget("Label60"), Qt::LeftButton);
    ASSERT_FALSE(platform.shellCalls.calls.empty());
    EXPECT_EQ(platform.shellCalls.calls.back().target, findLinkLabel("Label60")->target);
    QTest::mouseClick(widget("Label76"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back().text, "Nie można otworzyć Pomocy, ponieważ brakuje pliku \"pomoc.htm\"");

    // Hovering flips a link to white; the tab's background sets it back to blue.
    moveMouseOver(widget("Label7"));
    EXPECT_EQ(made->form().state().linkColours.at("Label7"), TextColour::White);
    moveMouseOver(made->widgets().infoTab);
    EXPECT_EQ(made->form().state().linkColours.at("Label7"), TextColour::Blue);
}

// The forum's page opens maximised; the scan-error panel's link flips its
// colour on hover as the others do.
TEST_F(SearchFormTabsTest, TheForumOpensMaximisedAndTheScanErrorLinkFlipsOnHover)
{
    // Only the forum link asks for a maximised window; the Label7 link opens normally.
    QTest::mouseClick(widget("LabelCredit3"), Qt::LeftButton);
    ASSERT_FALSE(platform.shellCalls.calls.empty());
    EXPECT_EQ(platform.shellCalls.calls.back().target, std::string(kCreditForumPage));
    EXPECT_EQ(platform.shellCalls.calls.back().show, WindowShow::Maximised);
    QTest::mouseClick(widget("Label7"), Qt::LeftButton);
    EXPECT_EQ(platform.shellCalls.calls.back().show, WindowShow::Normal);

    auto* link = widget<QLabel>("Label93");
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Each move event over the link flips its colour, so a second move over the same link brings
    // back blue.
    moveMouseOver(link);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::white));
    moveMouseOver(link);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// A double click on a log shows it in the text editor, as "Przeglądaj wybrany raport" does.
TEST_F(SearchFormTabsTest, ADoubleClickOnALogOpensItInTheTextEditor)
{
    disk.write("zamiatek-log 2005-04-05 14-07-09.zmk", "log");
    // The log list is pointed at the temporary folder with a *.zmk mask, so the one written file
    // is its only entry.
    made->form().state().FileListBox2 = {withTrailingSeparator(disk.path().string()), "*.zmk"};
    made->show();
    made->widgets().tabs->setCurrentIndex(3);
    auto* logs = widget<QListWidget>("FileListBox2");
    ASSERT_EQ(logs->count(), 1);
    const QPoint at = logs->visualItemRect(logs->item(0)).center();
    // A single click must open nothing. The double click asks the platform to "edit" the file's
    // full path, exactly once.
    QTest::mouseClick(logs->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(platform.shellCalls.calls.empty());
    QTest::mouseDClick(logs->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls[0].what, "edit");
    EXPECT_EQ(platform.shellCalls.calls[0].target, (disk.path() / "zamiatek-log 2005-04-05 14-07-09.zmk").string());
}

// Places the design gives: the backup panel's count on one line after
// "Kompresowanie", and the download's progress text at 216,76 of the update panel.
TEST_F(SearchFormTabsTest, TheBackupCountIsOneLineAndTheDownloadProgressSitsInItsPlace)
{
    made->form().state().LabelBackup_PlikowKompresow.text = "12";
    made->form().state().LabelBackup_Plik_Plikow.text = "plików";
    made->form().state().Panel_Backup.visible = true;
    // State is set, rendered, then shown, and events are processed so the panel lays out its
    // labels before positions are read.
    made->render();
    made->show();
    QCoreApplication::processEvents();
    auto* panel = widget("Panel_Backup");
    // Positions are mapped into the panel so labels in nested widgets compare on the same axes.
    const auto placeOf = [panel](QWidget* part) { return QRect(part->mapTo(panel, QPoint(0, 0)), part->size()); };
    QLabel* caption = nullptr;
    for (auto* label : panel->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Kompresowanie")) caption = label;
    ASSERT_NE(caption, nullptr);
    const QRect captionPlace = placeOf(caption);
    const QRect count = placeOf(widget("LabelBackup_PlikowKompresow"));
    const QRect files = placeOf(widget("LabelBackup_Plik_Plikow"));
    // Caption, count and word share one top and run left to right without overlap, all inside the
    // panel's width.
    EXPECT_EQ(count.top(), captionPlace.top());
    EXPECT_EQ(files.top(), captionPlace.top());
    EXPECT_LT(captionPlace.right(), count.left());
    EXPECT_LT(count.right(), files.left());
    EXPECT_LE(files.right(), panel->width());
    EXPECT_EQ(text("LabelBackup_PlikowKompresow"), QStringLiteral("12"));

    // The progress label sits at 216,76 relative to PanelUpdate, its parent.
    EXPECT_EQ(widget("Label_Postep")->pos(), QPoint(216, 76));
    EXPECT_EQ(widget("Label_Postep")->parentWidget(), widget("PanelUpdate"));
}

// Hints stay 6000 ms on screen once the window has shown, the secondary windows' too.
TEST_F(SearchFormTabsTest, HintsStaySixSecondsOnScreen)
{
    // The 6000 ms durations are checked after showFirstTime, on main-window controls and on
    // Form8's Button4.
    made->showFirstTime();
    for (QWidget* hinted : {widget("RozpocznijSkanowanie"), widget("Zamknij_Zmk"), widget("Label93")})
        EXPECT_EQ(hinted->toolTipDuration(), 6000) << hinted->objectName().toStdString();
    auto* details = made->findChild<QWidget*>("Form8");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->findChild<QWidget*>("Button4")->toolTipDuration(), 6000);
}

TEST_F(SearchFormTabsTest, TheUpdateLinkOpensThePanelReadyForOneCheckAndZamknijHidesIt)
{
    // Label80 opens the update panel with the check button enabled, no progress bar and every
    // result mark hidden.
    QTest::mouseClick(widget("Label80"), Qt::LeftButton);
    EXPECT_FALSE(widget("PanelUpdate")->isHidden());
    EXPECT_EQ(text("LabelAktualizacjaInfo"), QStringLiteral("Kliknij \"Sprawdź uaktualnienia\", aby kontynuować"));
    EXPECT_TRUE(button("Sprawdz_Nowosci")->isEnabled());
    EXPECT_TRUE(widget("ProgressBar")->isHidden());
    for (const char* mark : {"Image_Update4", "Image_Update5", "Image_Update6", "Image_Update7"})
        EXPECT_TRUE(widget(mark)->isHidden()) << mark;
    // Button7 is looked up inside PanelUpdate so the panel's own close button is the one clicked.
    made->findChild<QWidget*>("PanelUpdate")->findChild<QAbstractButton*>("Button7")->click();
    EXPECT_TRUE(widget("PanelUpdate")->isHidden());
}

TEST_F(SearchFormTabsTest, ACheckRunsBesideTheWindowAndItsEndComesBackToThePanel)
{
    // The server answer carries the same mode version the program already has and a database date;
    // the version is read from the state, not hard-coded.
    platform.web.answers[std::string(kWebHost) + "/zamiatek/download/update.dll"] = {
        "[vers]\r\nmode=" + made->form().state().database.Sygnatura_WersjaMODE + "\r\n[sygn]\r\ndata=2027-01-05\r\n"};
    QTest::mouseClick(widget("Label80"), Qt::LeftButton);
    button("Sprawdz_Nowosci")->click();
    // The check runs beside the window, so the button is disabled at once. The result is waited
    // for through the event loop.
    EXPECT_FALSE(button("Sprawdz_Nowosci")->isEnabled());
    // The server signed no release: its data is shown and nothing is offered.
    ASSERT_TRUE(waitFor([this] { return text("LabelAktualizacjaInfo").startsWith(QStringLiteral("Data bazy:      2027-01-05")); }));
    EXPECT_FALSE(widget("Image_Update5")->isHidden());
    auto* close = made->findChild<QWidget*>("PanelUpdate")->findChild<QAbstractButton*>("Button7");
    EXPECT_TRUE(close->isEnabled());
    close->click();
    EXPECT_TRUE(widget("PanelUpdate")->isHidden());
}

TEST_F(SearchFormTabsTest, AutoustawienieEmptiesTheCacheFieldThenPutsThePlatformsCacheFolderInIt)
{
    // Button28 opens the cache-folder panel and the cancel button closes it without changes.
    button("Button28")->click();
    EXPECT_FALSE(widget("PanelWskazTemporary")->isHidden());
    button("AnulujWskazTemporary")->click();
    EXPECT_TRUE(widget("PanelWskazTemporary")->isHidden());

    platform.folders.browserCache = "/home/ania/.cache/przegladarka";
    button("Button28")->click();
    // The field is emptied at once while the folder is asked for. It then receives the platform's
    // browser cache folder with a trailing separator, and the panel hides.
    button("Autoustawienie")->click();
    EXPECT_TRUE(edit("EditTemporary")->text().isEmpty());  // shown empty while the folder is asked for
    ASSERT_TRUE(waitFor([this] { return widget("PanelWskazTemporary")->isHidden(); }));
    EXPECT_EQ(edit("EditTemporary")->text(), QStringLiteral("/home/ania/.cache/przegladarka/"));
}

}  // namespace
}  // namespace zmk::window
