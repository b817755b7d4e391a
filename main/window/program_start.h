#pragma once

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

namespace zmk::window {

// The sub-folder of the program folder that holds the toolkit's Polish texts.
inline constexpr const char* kTranslationsFolder = "translations";
// The toolkit's own texts (file dialogs, standard buttons, context menus of edits).
inline constexpr const char* kToolkitTranslation = "qtbase_pl";

// Where the toolkit's Polish texts are looked for: the program folder's copy
// first, so that a program folder moved to another machine speaks Polish, then
// the toolkit's own folder of translations.
inline QStringList toolkitTranslationFolders(const QString& programFolder)
{
    return {programFolder + QLatin1Char('/') + QString::fromLatin1(kTranslationsFolder),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

// Loads the toolkit's Polish texts from the first of the folders that has them
// and installs them; the translator (owned by the application), or null when no
// folder has them and the toolkit's texts stay as they are.
inline QTranslator* loadToolkitTranslations(const QStringList& folders)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(QString::fromLatin1(kToolkitTranslation), folder)) {
            QCoreApplication::installTranslator(translator);
            return translator;
        }
    }
    delete translator;
    return nullptr;
}

// What every program of the system tells the toolkit first: its name (the
// window system's class of its windows), the product's icon and the toolkit's
// texts in Polish. No application display name is set: the toolkit would add
// it to every window title, and each window's title is exactly its own.
inline void nameProgram(const char* programName)
{
    QApplication::setApplicationName(QString::fromUtf8(programName));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
    loadToolkitTranslations(toolkitTranslationFolders(QCoreApplication::applicationDirPath()));
}

// Places a window in the middle of the screen's work area.
inline void centreOnScreen(QWidget& window)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
}

}  // namespace zmk::window
