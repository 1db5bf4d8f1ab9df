#pragma once

#include <QStringList>

class QTranslator;

namespace quillet {

class MainWindow;

// The program: builds the editor, shows the main window, runs the loop, and
// has tearDown run once when it ends. Always answers 0.
int startUp(int argc, char** argv);

// Releases the shell's globals; runs once, at the end of the program.
void tearDown();

// `quillet FILE`, as a file manager starts it: the file is opened as "打开"
// opens it. Further arguments are left alone.
void openFromArguments(MainWindow& window, const QStringList& arguments);

// Qt's own dialogs (files, questions) speak Chinese like the rest.
void loadChineseQtTexts(QTranslator& translator);

// "黑体" and "宋体" name Windows fonts: point them at installed CJK fonts.
void mapChineseFonts();

}  // namespace quillet
