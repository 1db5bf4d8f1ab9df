#pragma once

#include <QString>
#include <optional>

namespace quillet {

// Why a project name cannot be used, in words for the user, or an empty
// string. A name is one path component: not empty or blank, not "." or
// "..", without "/" or a line break, and every character held by GBK.
QString projectNameProblem(const QString& name);
// The same for the folder a project goes in.
QString projectPathProblem(const QString& path);
// The first character of the text that GBK cannot hold, if any.
std::optional<char32_t> firstCharGbkLacks(const QString& text);

// Where a new project goes unless the user says otherwise: the program's own
// folder, or the user's home folder when the program may not write there.
QString defaultProjectPath(const QString& programFolder);

// A project found on disk: its folder PATH/NAME, which holds Debug.
struct ProjectPlace {
    QString folder;
    QString name;

    QString script() const { return folder + "/" + name + ".php"; }
    QString debugScript() const { return folder + "/Debug/" + name + ".php"; }
};

// The project a script belongs to: NAME/NAME.php or NAME/Debug/NAME.php,
// where NAME/Debug is a folder.
std::optional<ProjectPlace> projectOfScript(const QString& file);
// The project a folder is: NAME with a folder NAME/Debug.
std::optional<ProjectPlace> projectOfFolder(const QString& folder);

}  // namespace quillet
