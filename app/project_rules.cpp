/*
 * Checks the project names and folders a user types, and finds the project a script or folder on
 * disk belongs to. Text must round-trip through GBK, which firstCharGbkLacks tests one character
 * at a time. A project is recognised by the layout NAME/NAME.php next to a NAME/Debug folder.
 */
#include "app/project_rules.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "text/encoding.h"

namespace quillet {

std::optional<char32_t> firstCharGbkLacks(const QString& text) {
    // Each code point is converted alone, so the first one that does not come back from GBK
    // unchanged is the one returned.
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const std::u16string_view units(reinterpret_cast<const char16_t*>(one.utf16()),
                                        static_cast<std::size_t>(one.size()));
        if (ansiToUnits(unitsToAnsi(units)) != units) return c;
    }
    return std::nullopt;
}

namespace {

QString lacking(const QString& what, const QString& text) {
    const auto c = firstCharGbkLacks(text);
    if (!c) return {};
    // The code point is printed in upper-case hex with at least four digits: 0xE9 shows as U+00E9,
    // 0x1F600 as U+1F600.
    return QStringLiteral("%1中的字符“%2”（U+%3）无法用 GBK 编码表示，请换一个%1。")
        .arg(what, QString::fromUcs4(&*c, 1),
             QString::number(static_cast<uint>(*c), 16).toUpper().rightJustified(4, '0'));
}

}  // namespace

QString projectNameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("请输入工程名称（文件名）。");
    if (name.trimmed().isEmpty()) return QStringLiteral("工程名称不能只有空白。");
    if (name == "." || name == "..") return QStringLiteral("工程名称不能是“.”或“..”。");
    if (name.contains('/')) return QStringLiteral("工程名称不能含有“/”：它只是一个文件夹的名字。");
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("工程名称不能含有换行符或其他控制字符。");
    if (name == "c.exe" || name == "c.bat")
        return QStringLiteral("工程名称不能是 c.exe 或 c.bat：生成时会用到这两个文件。");
    return lacking(QStringLiteral("工程名称"), name);
}

QString projectPathProblem(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("请输入工程路径。");
    for (QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("工程路径不能含有换行符或其他控制字符。");
    return lacking(QStringLiteral("工程路径"), path);
}

QString defaultProjectPath(const QString& programFolder) {
    // access() with W_OK asks whether this process may write to the folder, once QFile::encodeName
    // has turned the name into local bytes.
    if (access(QFile::encodeName(programFolder).constData(), W_OK) == 0) return programFolder + "/";
    return QDir::homePath() + "/";
}

std::optional<ProjectPlace> projectOfFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString name = info.fileName();
    // The folder must itself be a directory and must hold a Debug directory; an empty name, as for
    // the root folder, gives none.
    if (name.isEmpty() || !info.isDir() || !QFileInfo(folder + "/Debug").isDir()) return {};
    return ProjectPlace{info.absoluteFilePath(), name};
}

std::optional<ProjectPlace> projectOfScript(const QString& file) {
    const QFileInfo info(file);
    if (info.suffix() != "php") return {};
    const QString name = info.completeBaseName();
    QDir folder = info.absoluteDir();
    auto project = projectOfFolder(folder.absolutePath());
    if (project && project->name == name) return project;
    // Worked: /p/foo/Debug/foo.php finds no project in /p/foo/Debug, whose name is not foo, so its
    // parent /p/foo is tried, which matches when /p/foo/Debug exists.
    if (folder.dirName() != "Debug" || !folder.cdUp()) return {};
    project = projectOfFolder(folder.absolutePath());
    if (project && project->name == name) return project;
    return {};
}

}  // namespace quillet
