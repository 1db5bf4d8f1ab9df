/*
 * Loads and saves the code box's text through Qt file dialogs, remembering the path, encoding and
 * byte-order mark each file came with so that saving writes it back the same way. Saving encodes
 * the text, asks before characters the encoding cannot hold are written as "?", then replaces the
 * file. A save that lost characters leaves the text counted as unsaved. Opening a script inside a
 * project's Debug folder switches the path to the project's own script, and opening or saving at a
 * project's script raises scriptOfProject.
 */
#include "app/document_file.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/code_style_edit.h"
#include "app/project_rules.h"
#include "app/questions.h"
#include "app/safe_file.h"

namespace quillet {
namespace {

const QString kFilter = QStringLiteral("PHP 脚本 (*.php)");

// A file dialog of Qt's own, the same on every desktop.
QString chooseFile(QWidget& parent, const QString& title, QFileDialog::AcceptMode mode,
                   const QString& start) {
    QFileDialog dialog(&parent, title, start, kFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(QStringLiteral("php"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

QString describeUnheld(const std::vector<UnheldChars>& unheld) {
    QStringList lines;
    for (const auto& u : unheld) {
        if (lines.size() == 10) {
            // The list stops after ten lines, adding a last line with the total: 25 unheld lines
            // show the first ten and "共 25 行".
            lines << QStringLiteral("……（共 %1 行）").arg(unheld.size());
            break;
        }
        QStringList chars;
        // Each code point becomes its own string, so the characters are listed one by one,
        // separated by spaces.
        for (char32_t c : u.chars) chars << QString::fromUcs4(&c, 1);
        lines << QStringLiteral("第 %1 行：%2").arg(u.line).arg(chars.join(' '));
    }
    return lines.join('\n');
}

DocumentFile::DocumentFile(CodeStyleEdit& box, QWidget& window) : box_(box), window_(window) {}

bool DocumentFile::isModified() const {
    // Text that no file holds only counts when the box has some, so an adopted project with an
    // empty box asks nothing.
    return box_.isModified() || (unsavedText_ && !box_.wholeText().empty());
}

void DocumentFile::tell(const QString& text) const {
    quillet::tell(window_, text);
}

void DocumentFile::noteFile(const QString& path) {
    path_ = path;
    unsavedText_ = false;
    if (projectOfScript(path)) emit scriptOfProject(path);
}

void DocumentFile::onOpenMenu() {
    if (!askToSave()) return;
    const QString path =
        chooseFile(window_, QStringLiteral("打开"), QFileDialog::AcceptOpen, path_);
    if (!path.isEmpty()) open(path);
}

bool DocumentFile::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("无法打开 %1：%2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const ScriptFileText text = decodeScript(std::string_view(bytes.constData(), bytes.size()));
    box_.loadText(text.utf8);
    encoding_ = text.encoding;
    bom_ = text.bom;
    if (!text.exact) {
        tell(QStringLiteral("%1 中有些字节不是有效的 GBK 编码，已显示为替代字符；"
                            "保存时它们无法原样写回。")
                 .arg(path));
    }
    // A script in Debug is the build's copy: the project's own is beside Debug.
    const auto project = projectOfScript(path);
    // noteFile also clears unsavedText_, so a freshly opened file counts as saved.
    noteFile(project ? project->script() : path);
    return true;
}

bool DocumentFile::mayLoseCharacters(const EncodedScript& script) const {
    // When every character can be encoded there is nothing to confirm.
    if (script.unheld.empty()) return true;
    return confirm(window_,
                   QStringLiteral("脚本以 GBK 编码保存，下列字符无法保存，将变成“?”：\n%1\n\n"
                                  "仍然保存吗？")
                       .arg(describeUnheld(script.unheld)),
                   QStringLiteral("仍然保存"));
}

bool DocumentFile::saveTo(const QString& path) {
    const EncodedScript script = encodeScript(box_.wholeText(), encoding_, bom_);
    if (!mayLoseCharacters(script)) return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(script.bytes.data());
    const std::string reason =
        replaceFileAt(QFile::encodeName(path).toStdString(), {data, script.bytes.size()});
    if (!reason.empty()) {
        tell(QStringLiteral("无法保存 %1：%2\n代码仍在编辑框中。")
                 .arg(path, QString::fromLocal8Bit(reason.c_str())));
        return false;
    }
    // What the file lacks is still unsaved.
    if (script.unheld.empty()) box_.setSavePoint();
    noteFile(path);
    // Must follow noteFile, which clears the flag; with lost characters the text stays unsaved
    // although the file was written.
    unsavedText_ = !script.unheld.empty();
    return true;
}

bool DocumentFile::onSaveMenu() {
    QString path = path_;
    if (path.isEmpty())
        path = chooseFile(window_, QStringLiteral("保存"), QFileDialog::AcceptSave, {});
    // A cancelled dialog gives an empty path and returns false, which askToSave passes on as "do
    // not go on".
    return !path.isEmpty() && saveTo(path);
}

bool DocumentFile::askToSave() {
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillet"),
                    QStringLiteral("代码已修改，是否保存？"), QMessageBox::NoButton, &window_);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape and the cancel button both end here as false, so the pending open or close is
    // abandoned.
    if (box.clickedButton() == discard) return true;
    if (box.clickedButton() == save) return onSaveMenu();
    return false;
}

void DocumentFile::adopt(const QString& path) {
    path_ = path;
    encoding_ = ScriptEncoding::Gbk;
    bom_ = false;
    // Marks the box's text as held by no file yet, so isModified reports it even though the box's
    // save point has not moved.
    unsavedText_ = true;
}

}  // namespace quillet
