/*
 * Checks that RecentFiles keeps at most kMaxFiles existing files, newest first, once each however
 * a path is spelled, plus a folder, and that a fresh instance reads them back from the settings
 * file. The fixture makes empty scratch files in a temporary folder. writeSettings puts raw bytes
 * where RecentFiles::settingsFile() points, so a test can plant hand-written or broken settings
 * before it builds an instance.
 */
#include "recentfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace ondula::platform;

// Declared so GoogleTest prints QString mismatches through it; the definition is in
// savedialog_test.cpp.
void PrintTo(const QString& text, std::ostream* os);

namespace {

// Scratch files to remember; the settings are the test's own (testmain.cpp).
struct Recent : testing::Test {
    // Creates the parent folders, then an empty file; it uses EXPECT_TRUE because GoogleTest's
    // ASSERT macros need a function returning void.
    QString file(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return path;
    }

    // WriteOnly truncates, so the settings file holds exactly `bytes` and nothing from earlier
    // writes.
    void writeSettings(const QByteArray& bytes)
    {
        const QString path = RecentFiles::settingsFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(Recent, TheLastTenFilesComeBackMostRecentFirstWithoutDuplicates)
{
    QStringList opened;
    for (int i = 0; i < 12; ++i)
        opened << file(QStringLiteral("f%1.ondula").arg(i));
    {
        RecentFiles first;
        for (const QString& path : opened)
            first.addFile(path);
        // Traced: twelve adds leave f11 down to f2. Re-adding f4, then f6, lifts each to the front
        // without a second copy, which gives the order checked below.
        first.addFile(opened[4]);
        // Another spelling of the same file is the same file.
        first.addFile(dir.filePath(QStringLiteral("sub/../f6.ondula")));
        first.setFolder(dir.path());
    }
    const RecentFiles second;
    EXPECT_EQ(second.files(), QStringList({opened[6], opened[4], opened[11], opened[10], opened[9], opened[8],
                                           opened[7], opened[5], opened[3], opened[2]}));
    EXPECT_EQ(second.folder(), dir.path());
    // A settings file written otherwise, with more than ten, gives ten too.
    QByteArray twelve = "[open]\nfiles=";
    for (const QString& path : opened)
        twelve += path.toUtf8() + (&path == &opened.constLast() ? "\n" : ", ");
    writeSettings(twelve);
    // An over-long stored list is cut after its first ten, kept in the order written.
    EXPECT_EQ(RecentFiles().files(), opened.first(RecentFiles::kMaxFiles));
}

TEST_F(Recent, FilesThatNoLongerExistAreLeftOut)
{
    RecentFiles recent;
    const QString kept = file("kept.png");
    const QString gone = file("gone.png");
    recent.addFile(kept);
    recent.addFile(gone);
    QFile::remove(gone);
    EXPECT_EQ(recent.files(), QStringList({kept}));
    // Adding a file after `gone` vanished stores the list without it, so recreating `gone` does
    // not bring it back.
    recent.addFile(file("new.png"));
    QFile(gone).open(QIODevice::WriteOnly); // back, but no longer listed
    EXPECT_EQ(recent.files(), QStringList({dir.filePath("new.png"), kept}));
}

// A settings file is outside input: each key that is unreadable or of the
// wrong type reads as empty and leaves the other key as it is.
TEST_F(Recent, BadSettingsAreIgnoredKeyByKey)
{
    const QString a = file("a.ondula");
    const QString b = file("b.ondula");
    const QString folder = dir.path();
    const QByteArray goodFolder = "folder=" + folder.toUtf8() + "\n";
    const QByteArray goodFiles = "files=" + b.toUtf8() + ", " + a.toUtf8() + "\n";
    // Each case holds a settings text, then the folder and files a fresh RecentFiles must report,
    // with {} meaning empty.
    const struct {
        const char* what;
        QByteArray text;
        QString folder;
        QStringList files;
    } cases[] = {
        {"garbage bytes", QByteArray("\x00\xff\xfe[[=\x01\n\x80=\\\n@Variant(\x03", 20), {}, {}},
        {"garbage around good keys",
         "\xff\xfe junk\n[open]\n" + goodFolder + "@@@=\n" + goodFiles + "\x01\x02", folder, {b, a}},
        {"a number for the folder", "[open]\nfolder=@Variant(\\0\\0\\0\\x2\\0\\0\\0*)\n" + goodFiles, {}, {b, a}},
        {"a relative folder", "[open]\nfolder=42\n" + goodFiles, {}, {b, a}},
        {"a folder that does not exist", "[open]\nfolder=" + folder.toUtf8() + "/none\n" + goodFiles, {}, {b, a}},
        {"a file for the folder", "[open]\nfolder=" + a.toUtf8() + "\n" + goodFiles, {}, {b, a}},
        {"a point for the files", "[open]\n" + goodFolder + "files=@Point(1 2)\n", folder, {}},
        {"bytes for the files", "[open]\n" + goodFolder + "files=@ByteArray(" + a.toUtf8() + ")\n", folder, {}},
        {"a list of non-strings", "[open]\n" + goodFolder + "files=@Point(1 2), @Size(3 4)\n", folder, {}},
        {"a list with one non-string", "[open]\n" + goodFolder + "files=" + a.toUtf8() + ", @Rect(0 0 1 1)\n", folder, {}},
        {"one file as a plain string", "[open]\nfiles=" + a.toUtf8() + "\n", {}, {a}},
        {"relative, missing, folder and repeated entries",
         "[open]\nfiles=a.ondula, " + folder.toUtf8() + "/none.png, " + folder.toUtf8() + ", " + a.toUtf8() + ", " +
             a.toUtf8() + ", " + b.toUtf8() + "\n",
         {}, {a, b}},
        {"a group in place of the keys", "[open]\nfolder\\x=1\nfiles\\y=2\n", {}, {}},
    };
    // Each case overwrites the whole file and reads it with a new instance. In the last-but-one
    // case the relative name, the missing file and the folder are dropped, and the repeated `a`
    // counts once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.text);
        const RecentFiles recent;
        EXPECT_EQ(recent.folder(), c.folder);
        EXPECT_EQ(recent.files(), c.files);
    }
}

TEST_F(Recent, AnUnreadableSettingsFileRemembersNothing)
{
    // A folder where the file should be: it can be neither read nor written.
    QDir().mkpath(RecentFiles::settingsFile());
    // Adding a file and setting a folder are called as usual, but nothing reaches the settings, so
    // fresh instances read empty.
    RecentFiles recent;
    recent.addFile(file("a.ondula"));
    recent.setFolder(dir.path());
    EXPECT_EQ(RecentFiles().files(), QStringList());
    EXPECT_EQ(RecentFiles().folder(), QString());
    EXPECT_TRUE(QFileInfo(RecentFiles::settingsFile()).isDir());
}

TEST_F(Recent, ABadListIsReplacedByTheNextOpenedFile)
{
    writeSettings("[open]\nfiles=@Point(1 2), @Size(3 4)\n");
    const QString a = file("a.ondula");
    // The next instance sees only `a`, so the unreadable list was replaced, not merged.
    RecentFiles().addFile(a);
    EXPECT_EQ(RecentFiles().files(), QStringList({a}));
}

} // namespace
