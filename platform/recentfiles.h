#pragma once

#include <QString>
#include <QStringList>

namespace ondula::platform {

// What the open dialog remembers across runs: the folder it was last
// confirmed in and the files opened last. Both live in the user's settings,
// a QSettings named "ondula" / the application id, which on Linux is
// $XDG_CONFIG_HOME/ondula/org.ondula.Ondula.conf (~/.config by default);
// deleting that file forgets them.
//
// The settings file is outside input, read key by key: a key that is
// missing, unreadable or of the wrong type reads as empty and leaves the
// other key as it is. The folder must be a string naming an existing
// folder by its absolute path; the files a string or a list of strings
// (one file is stored as a plain string), of which those that do not name
// an existing file by its absolute path are dropped, and at most
// kMaxFiles are read. Nothing here reports an error: a settings file that
// cannot be written only means that nothing is remembered after the run.
class RecentFiles {
public:
    static constexpr int kMaxFiles = 10;

    // The settings file's full path, where the folder and files are kept.
    static QString settingsFile();

    // The folder last confirmed in; empty when none is remembered.
    QString folder() const;
    // The files opened last, most recent first, no name twice, at most
    // kMaxFiles; files that no longer exist are left out.
    QStringList files() const;

    void setFolder(const QString& folder);
    // Puts the file first, removing its earlier place in the list and
    // whatever falls past the tenth.
    void addFile(const QString& fileName);
};

} // namespace ondula::platform
