// Every shipped look (the built-in one and each skin of Skiny/) keeps every
// text of the cleaner's windows readable and unclipped: each tab, each inner
// page, each panel and each secondary window is shown and measured.
//
// With ZMK_LOOK_SHOTS set to a folder, the test also leaves a picture of each
// view there (tools/screenshots uses it).

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTreeView>

#include <filesystem>

#include "window/look_checks.h"
#include "window/search_form_fixture.h"

namespace zmk::window {
namespace {

struct Look {
    const char* name;
    const char* skinFile;  // below the data folder; none for the built-in look
};

constexpr Look kLooks[] = {
    {"wbudowany", nullptr},
    {"Klasyczny", "Skiny/Klasyczny.skn"},
    {"Grafit", "Skiny/Grafit.skn"},
    {"Las", "Skiny/Las.skn"},
};

class ShippedSkinsTest : public SearchFormWindowTest, public ::testing::WithParamInterface<Look> {
  protected:
    ShippedSkinsTest()
    {
        const Look& look = GetParam();
        made->form().state().work.appliedSkin =
            look.skinFile != nullptr ? (std::filesystem::path(ZMK_TEST_DATA_DIR) / look.skinFile).string() : "";
        made->render();
    }
    ~ShippedSkinsTest() override { qApp->setStyleSheet(QString()); }  // the other tests run without a skin

    // What the counters and the status line hold after some use: long values, as people see them.
    void fillWithLongValues()
    {
        disk.write("a.tmp", std::string(2100, 'x'));
        disk.write(std::string(120, 'd') + "/" + std::string(150, 'n') + ".tmp", "");
        scan(disk.path().string());
        SearchFormState& s = made->form().state();
        s.settings.Label22 = "2026-12-14, 16:53:21";
        s.settings.Label26 = "20570 kB, 20,57 MB";
        s.settings.Label20 = "21063680";
        s.Label12.text = "Dodano plik(i) do listy ignorowanych...";
        made->render();
        // The file of the long name chosen: the details line names it.
        auto* list = widget<QTreeView>("ListBox_ListaWynikow");
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString().size() > 200)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        }
        const std::string& details = s.StatusGotowe.text;
        EXPECT_NE(details.find(std::string(150, 'n')), std::string::npos) << details;
    }

    // The view as it stands: its faults, and its picture when asked for.
    void check(QWidget& window, const QString& view, QWidget* within = nullptr)
    {
        QCoreApplication::processEvents();
        const std::vector<test::LookFault> faults = test::lookFaults(window, within);
        EXPECT_TRUE(faults.empty()) << GetParam().name << ", " << view.toStdString() << ":\n" << test::describe(faults);
        const QString shots = qEnvironmentVariable("ZMK_LOOK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, QString::fromLatin1(GetParam().name), view));
        }
    }
};

TEST_P(ShippedSkinsTest, EveryTextOfTheCleanerIsReadableAndUnclipped)
{
    made->show();
    fillWithLongValues();
    // The long name gives way in the middle; the size, date and alert stay whole.
    const auto* details = widget<QLabel>("StatusGotowe");
    const QString whole = QString::fromStdString(made->form().state().StatusGotowe.text);
    const QString tail = whole.mid(whole.lastIndexOf(QStringLiteral("    Rozmiar: ")));
    EXPECT_TRUE(details->text().startsWith(QStringLiteral("Plik: "))) << details->text().toStdString();
    EXPECT_TRUE(details->text().endsWith(tail)) << details->text().toStdString();
    EXPECT_TRUE(details->text().contains(QChar(0x2026)));
    EXPECT_EQ(details->toolTip(), whole);
    auto* tabs = widget<QTabWidget>("PageControl1");
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        if (tabs->currentWidget()->objectName() == QLatin1String("TabSheet6")) {
            auto* pages = widget<QTabWidget>("PageControl2");
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                check(*made, QStringLiteral("karta%1-%2").arg(tab + 1).arg(page + 1));
            }
        } else {
            check(*made, QStringLiteral("karta%1").arg(tab + 1));
        }
    }

    // The panels shown over the tabs, each on its own.
    tabs->setCurrentIndex(0);
    for (const char* name : {"PanelLokalizacja", "PanelError", "PanelWskazTemporary", "Panel_Backup", "PanelUpdate"}) {
        QWidget* panel = widget(name);
        ASSERT_NE(panel, nullptr) << name;
        panel->show();
        panel->raise();
        check(*made, QString::fromLatin1(name), panel);
        panel->hide();
    }

    // The secondary windows.
    for (const char* name : {"Form8", "Form1", "Form9"}) {
        auto* window = made->findChild<QDialog*>(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr) << name;
        window->show();
        check(*window, QString::fromLatin1(name));
        window->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLook, ShippedSkinsTest, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zmk::window
