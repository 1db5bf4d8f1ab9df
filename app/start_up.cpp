/*
 * Starts the application: it sets up fonts and Qt's Chinese texts, creates the shared editor,
 * shows the main window, opens a file named on the command line and runs the event loop.
 */
#include "app/start_up.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/version.h"

namespace quillet {

void mapChineseFonts() {
    // Text that asks for these families is drawn with the first of the listed fonts that is
    // installed.
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC"),
                                                        QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("Noto Sans CJK SC"),
                                                        QStringLiteral("WenQuanYi Micro Hei")});
}

void openFromArguments(MainWindow& window, const QStringList& arguments) {
    // Only the first argument after the program name is opened; any others are ignored.
    if (arguments.size() > 1) window.document().open(arguments.at(1));
}

void loadChineseQtTexts(QTranslator& translator) {
    // Without the translations installed the dialogs stay in English; that is all.
    if (translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void tearDown() {
    if (editor) editor->destroy();
    editor.reset();
    sourceFileName.clear();
    debugDir.clear();
    projectIcons.reset();
}

int startUp(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillet"));
    mapChineseFonts();
    QTranslator qtTexts;
    loadChineseQtTexts(qtTexts);
    editor = std::make_unique<SyntaxEditor>();
    qAddPostRoutine(tearDown);  // run by the application's destructor, once
    {
        // The window lives in its own scope, so it is destroyed when the loop ends and before app
        // is, and so before tearDown runs.
        MainWindow window;
        window.show();
        openFromArguments(window, QApplication::arguments());
        app.exec();
    }
    return 0;
}

}  // namespace quillet
