#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

#include "main/window/qt_dialogs.h"

namespace zmk::window {
namespace {

// The box as shown: its text, and the widths of its lines in its label's font.
struct ShownBox {
    QString text;
    std::vector<int> lineWidths;
};

ShownBox showBox(const std::string& text)
{
    OpenWindows windows;
    QtUserDialogs dialogs(windows);
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.text = box->text();
        const QFontMetrics metrics(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font());
        for (const QString& line : box->text().split(QLatin1Char('\n'))) shown.lineWidths.push_back(metrics.horizontalAdvance(line));
        box->defaultButton()->click();
    });
    dialogs.messageBox(text, "Błąd", MessageIcon::Error, MessageButtons::Ok);
    return shown;
}

TEST(MessageBoxText, ALongTextIsPartedIntoLinesOfAboutEqualLength)
{
    const std::string cases[] = {
        "Nie można uruchomić Monitora Instalacji Oprogramowania, ponieważ brakuje pliku \"zmk_inst.exe\"",
        "Katalog na pliki kopii zapasowej lub raportów nie istnieje ! Proszę go ustawić w programie, zanim "
        "rozpoczniesz czyszczenie dysku z niepotrzebnych plików !",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const ShownBox shown = showBox(text);
        // The same words in the same order, parted only at blanks.
        EXPECT_EQ(QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char(' ')), QString::fromStdString(text));
        ASSERT_GE(shown.lineWidths.size(), 2u);
        // No word or "!" alone on a line: the shortest line is at least half the longest.
        const auto [shortest, longest] = std::minmax_element(shown.lineWidths.begin(), shown.lineWidths.end());
        EXPECT_GE(*shortest * 2, *longest) << shown.text.toStdString();
    }
}

TEST(MessageBoxText, AShortTextAndItsOwnLineBreaksStayAsTheyAre)
{
    EXPECT_EQ(showBox("Brak plików na liście !").text, QStringLiteral("Brak plików na liście !"));
    EXPECT_EQ(showBox("Błąd wczytania ustawień !\nProszę je sprawdzić.").text,
              QStringLiteral("Błąd wczytania ustawień !\nProszę je sprawdzić."));
}

}  // namespace
}  // namespace zmk::window
