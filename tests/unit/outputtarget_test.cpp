// What a name points at, and so how a picture is stored under it.
#include "listeningsocket.h"
#include "outputtarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ondula::output::OutputTarget;
using ondula::output::outputTarget;
using Kind = OutputTarget::Kind;

TEST(OutputTarget, EachKindOfNameIsStoredItsOwnWay)
{
    // The links below have relative targets, which are resolved from the link's own folder.
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    QFile plain(path("plain.png"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // A named pipe: written to directly, as the table's Direct kind shows, since replacing it
    // would lose the pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    // The socket object is kept alive through the checks, so the socket node stays on disk.
    const ListeningSocket socket(path("socket"));
    ASSERT_TRUE(socket.bound());
    ASSERT_TRUE(QFile::link("plain.png", path("link.png")));
    ASSERT_TRUE(QFile::link("link.png", path("chain.png")));
    // The target's folder "sub" does not exist, yet the expected path is that target itself, not
    // the link.
    ASSERT_TRUE(QFile::link("sub/new.png", path("dangling.png")));
    ASSERT_TRUE(QFile::link("folder", path("to-folder")));
    // loop-a and loop-b point at each other, so following them never ends.
    ASSERT_TRUE(QFile::link("loop-b", path("loop-a")));
    ASSERT_TRUE(QFile::link("loop-a", path("loop-b")));

    const struct {
        QString name;
        Kind kind;
        QString path; // where the bytes go, or the name refused
    } cases[] = {
        {path("plain.png"), Kind::Replaced, path("plain.png")},
        {path("new.png"), Kind::Replaced, path("new.png")},
        {path("link.png"), Kind::Replaced, path("plain.png")},
        {path("chain.png"), Kind::Replaced, path("plain.png")},
        {path("dangling.png"), Kind::Replaced, path("sub/new.png")},
        {path("fifo"), Kind::Direct, path("fifo")},
        {QStringLiteral("/dev/null"), Kind::Direct, QStringLiteral("/dev/null")},
        {QStringLiteral("-"), Kind::StandardOutput, QStringLiteral("-")},
        {path("folder"), Kind::Refused, path("folder")},
        {path("to-folder"), Kind::Refused, path("to-folder")},
        {path("socket"), Kind::Refused, path("socket")},
        // a loop has no end to replace, and the link must not become a file
        {path("loop-a"), Kind::Refused, path("loop-a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const OutputTarget target = outputTarget(c.name);
        EXPECT_EQ(target.kind, c.kind);
        // The path is normalised so that a link's folder joined with its relative target compares
        // equal to the plain path.
        EXPECT_EQ(QDir::cleanPath(target.path), c.path);
        // A refusal text is present exactly for the Refused kind, and empty for the others.
        EXPECT_EQ(target.refusal.isEmpty(), c.kind != Kind::Refused);
    }
    // The refusal names the original name, not a resolved one.
    EXPECT_EQ(outputTarget(path("folder")).refusal, "「" + path("folder") + "」はフォルダです");
    EXPECT_EQ(outputTarget(path("loop-a")).refusal, "「" + path("loop-a") + "」: シンボリックリンクが多すぎるか循環しています");
    EXPECT_EQ(outputTarget(path("socket")).refusal, "「" + path("socket") + "」はソケットで、ファイルとして書けません");
}

} // namespace
