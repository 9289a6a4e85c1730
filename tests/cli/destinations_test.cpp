// What ondula-render does with an output that is not a plain new file:
// devices, FIFOs, symbolic links, folders, sockets and standard output,
// each through the real binary.
#include "listeningsocket.h"
#include "renderrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <future>

namespace {

class DestinationsTest : public RenderTest {
protected:
    QByteArray bytesOf(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The bytes a run with `arguments` writes to a plain file, to hold the
    // other outputs against.
    QByteArray plainFile(QStringList arguments, const QString& name) const
    {
        arguments << name;
        render(arguments);
        return bytesOf(name);
    }
    // The memory devices, null (1, 3) and full (1, 7). As root, made in the
    // test's folder, so that a store that renamed over them would spoil
    // nothing of the machine's; otherwise the system's own, which nobody
    // but root could replace.
    QString device(const char* name, unsigned minor) const
    {
        if (geteuid() != 0)
            return QStringLiteral("/dev/") + QLatin1String(name);
        const QString made = path(QLatin1String(name));
        EXPECT_EQ(::mknod(QFile::encodeName(made).constData(), S_IFCHR | 0666, makedev(1, minor)), 0)
            << std::strerror(errno);
        return made;
    }
};

// Everything a FIFO gives until its writer closes it.
QByteArray drain(const QString& fifo)
{
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
    QByteArray bytes;
    char buffer[1 << 16];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

bool isCharacterDevice(const QString& name, unsigned minor)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(name).constData(), &status) == 0 && S_ISCHR(status.st_mode) &&
           status.st_rdev == makedev(1, minor);
}

TEST_F(DestinationsTest, DevicesAreWrittenIntoAndStayDevices)
{
    const QString null = device("null", 3);
    // An animation needs its extension: a link to the device gives it one.
    ASSERT_TRUE(QFile::link(null, path("null.gif")));
    const ProgramRun taken = run({"--frames", "2", path("null.gif")});
    EXPECT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    EXPECT_EQ(taken.err, "");
    const ProgramRun png = run({null});
    EXPECT_EQ(png.exitCode, 0) << png.err.toStdString();
    EXPECT_TRUE(isCharacterDevice(null, 3));
    // A TIFF poster's encoder goes back over what it wrote, which a device
    // cannot take: said before the first band.
    ASSERT_TRUE(QFile::link(null, path("null.tif")));
    const ProgramRun tiff = run({"--size", "640x640", "--width", "8500", path("null.tif")});
    EXPECT_EQ(tiff.exitCode, 1);
    EXPECT_EQ(tiff.err, "ondula-render: 「" + path("null.tif").toUtf8() +
                            "」を保存できませんでした: この大きさの TIFF はパイプや装置には書けません（PNG なら書けます）\n");
    EXPECT_TRUE(isCharacterDevice(null, 3));

    const QString full = device("full", 7);
    ASSERT_TRUE(QFile::link(full, path("full.gif")));
    for (const QStringList& arguments : {QStringList{full}, QStringList{"--frames", "2", path("full.gif")},
                                         QStringList{"--size", "640x640", "--width", "8500", full}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "ondula-render: 「" + arguments.last().toUtf8() +
                             "」を保存できませんでした: 書き込みが途中で止まりました（ディスクに空きがありません）\n");
        EXPECT_TRUE(isCharacterDevice(full, 7));
    }
}

// A FIFO's reader gets the very bytes a plain file would hold, and the FIFO
// stays one; TIFF, whose encoder goes back over what it wrote, included.
TEST_F(DestinationsTest, AFifosReaderGetsTheFilesBytes)
{
    const struct {
        QStringList arguments;
        QString extension;
    } cases[] = {
        {{"--size", "200x150"}, ".png"},
        {{"--size", "200x150"}, ".tif"},
        {{"--frames", "3", "--size", "200x150"}, ".gif"},
        // a poster, band by band; its deflate blocks may fall otherwise
        // when the reader is slow, so its reader judges it
        {{"--size", "640x640", "--width", "8500"}, ".png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const bool poster = c.arguments.contains("--width");
        const QByteArray expected = poster ? QByteArray() : plainFile(c.arguments, "plain" + c.extension);
        const QString fifo = path("fifo" + c.extension);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        std::future<QByteArray> read = std::async(std::launch::async, [fifo] { return drain(fifo); });
        const ProgramRun r = run(c.arguments + QStringList{fifo});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray got = read.get();
        if (poster) {
            QFile copy(path("poster.png"));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(got);
            copy.close();
            EXPECT_TRUE(outputOf("pngcheck", {path("poster.png")}).contains("8500x8500, 24-bit RGB"));
        } else {
            EXPECT_TRUE(got == expected) << got.size() << " bytes against " << expected.size();
        }
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        QFile::remove(fifo);
    }
}

// An MP4 on a pipe is written in fragments, each with its own index: the
// reader gets a whole video, not an index that was never filled in.
TEST_F(DestinationsTest, AnMp4ThroughAFifoIsAWholeVideo)
{
    const QString fifo = path("fifo.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    std::future<void> copied = std::async(std::launch::async, [this, fifo] {
        QFile out(path("copy.mp4"));
        if (out.open(QIODevice::WriteOnly))
            out.write(drain(fifo));
    });
    const ProgramRun r = run({"--frames", "4", "--size", "320x240", fifo});
    copied.get();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(outputOf("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                   "stream=codec_name,width,nb_read_frames", "-of", "csv=p=0", path("copy.mp4")}),
              "h264,320,4\n");
}

// The link stays a link, and the file at its end gets the picture; a link
// to nothing yet makes that file where its folder is.
TEST_F(DestinationsTest, SymbolicLinksAreFollowedAndStayLinks)
{
    const QByteArray expected = plainFile({"--size", "200x150"}, "plain.png");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("pictures"));
    {
        QFile old(path("pictures/old.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    struct Case {
        const char* link;
        const char* target; // as the link holds it, relative to the link's folder
        const char* end;    // the file that gets the bytes
    };
    const Case cases[] = {
        {"to-old.png", "pictures/old.png", "pictures/old.png"},
        {"dangling.png", "pictures/new.png", "pictures/new.png"},
        {"chain.png", "to-old.png", "pictures/old.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(QFile::link(QLatin1String(c.target), path(QLatin1String(c.link))));
        render({"--size", "200x150", path(QLatin1String(c.link))});
        EXPECT_TRUE(QFileInfo(path(QLatin1String(c.link))).isSymLink());
        EXPECT_EQ(bytesOf(QLatin1String(c.end)), expected);
    }
    EXPECT_EQ(QDir(path("pictures")).entryList(QDir::Files), (QStringList{"new.png", "old.png"}));

    // A link into a folder that is not there: the folder is named, no file made.
    ASSERT_TRUE(QFile::link("missing/new.png", path("lost.png")));
    const ProgramRun r = run({path("lost.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("missing")) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("lost.png")).isSymLink());
}

TEST_F(DestinationsTest, FoldersAndSocketsAreRefusedBeforeDrawing)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.png"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("frame-0.png"));
    const ListeningSocket listening(path("socket.png"));
    ASSERT_TRUE(listening.bound());
    const QByteArray socketName = QFile::encodeName(path("socket.png"));

    struct Case {
        QStringList arguments;
        QByteArray err;
    };
    const Case cases[] = {
        {{"folder.png"}, "ondula-render: 「folder.png」はフォルダです\n"},
        {{"socket.png"}, "ondula-render: 「socket.png」はソケットで、ファイルとして書けません\n"},
        {{"--frames", "2", "frame-%d.png"}, "ondula-render: 「frame-0.png」はフォルダです\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_TRUE(QDir(path("folder.png")).isEmpty());
    struct stat status {};
    EXPECT_EQ(::lstat(socketName.constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
}

// On a 1 MiB filesystem of its own (a tmpfs in a mount namespace of the
// run's own, where the machine allows one), a BMP that cannot fit is
// refused before drawing, with both sizes; one that fits, and a PNG, whose
// size is not known beforehand, are written.
TEST_F(DestinationsTest, ABmpLargerThanTheFreeSpaceIsRefused)
{
    const QString small = path("small");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("small"));
    const auto onSmall = [&](const QStringList& arguments) {
        const QString script = QStringLiteral("mount -t tmpfs -o size=1m ondula-test \"$1\" || exit 77; shift; "
                                              "\"$@\"; status=$?; ls \"$0\"; exit $status");
        return runProgram("unshare", QStringList{"-m", "sh", "-c", script, small, small, ONDULA_RENDER} + arguments,
                          inFolderWithoutDisplay(dir_.path()));
    };
    const ProgramRun tooLarge = onSmall({"--size", "1000x1000", small + "/big.bmp"});
    if (tooLarge.exitCode == 77 || tooLarge.err.contains("unshare"))
        GTEST_SKIP() << "no mount namespace here: " << tooLarge.err.toStdString();
    EXPECT_EQ(tooLarge.exitCode, 2);
    EXPECT_EQ(tooLarge.err, "ondula-render: 出力ファイル「" + small.toUtf8() +
                                "/big.bmp」: ファイルは 3.8 MiB（4000138 バイト）になりますが、"
                                "書き込み先の空きは 1.0 MiB（1048576 バイト）です\n");
    EXPECT_EQ(tooLarge.out, "");
    for (const char* fits : {"fits.bmp", "big.png"}) {
        SCOPED_TRACE(fits);
        const QString size = QLatin1String(fits) == QLatin1String("fits.bmp") ? "400x400" : "1000x1000";
        const ProgramRun r = onSmall({"--size", size, small + "/" + QLatin1String(fits)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray(fits) + "\n");
    }
}

// "-" writes the same bytes a file of the format would hold to standard
// output, here a pipe the test reads.
TEST_F(DestinationsTest, StandardOutputTakesTheFormatNamed)
{
    for (const char* extension : {"png", "bmp", "tif", "svg", "ondula", "gif"}) {
        SCOPED_TRACE(extension);
        const QString name = QStringLiteral("plain.") + QLatin1String(extension);
        const QByteArray expected = plainFile({"--size", "200x150"}, name);
        const ProgramRun r = run({"--size", "200x150", "--format", QLatin1String(extension), "-"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes against " << expected.size();
    }
    // What a reader of our own choosing makes of the bytes piped to it.
    const ProgramRun png = run({"--size", "200x150", "--format", "PNG", "-"});
    QFile piped(path("piped.png"));
    ASSERT_TRUE(piped.open(QIODevice::WriteOnly));
    piped.write(png.out);
    piped.close();
    EXPECT_EQ(outputOf("identify", {"-format", "%m %w %h", path("piped.png")}), "PNG 200 150");
    EXPECT_EQ(QDir(dir_.path()).entryList({"-*"}, QDir::Files), QStringList{});
}

// A file one byte too small for the animation: every frame goes out, and
// only the trailer, which giflib writes without a word about its failure,
// falls past the limit. Said all the same, as for a file of its own.
TEST_F(DestinationsTest, StandardOutputShortOfItsLastByteFails)
{
    const QStringList arguments{"--size", "200x150", "--frames", "2"};
    const qint64 whole = plainFile(arguments, "plain.gif").size();
    ASSERT_GT(whole, 1);
    // An ignored SIGXFSZ stays ignored across exec, and prlimit counts bytes.
    const QString script = QStringLiteral("trap '' XFSZ; exec prlimit --fsize=%1 '%2' %3 --format gif - >short.gif")
                               .arg(whole - 1)
                               .arg(ONDULA_RENDER, arguments.join(u' '));
    const ProgramRun r = runProgram("bash", {"-c", script}, inFolderWithoutDisplay(dir_.path()));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ondula-render: 標準出力に書けませんでした: 書き込みが途中で止まりました（ファイルの大きさの上限を超えました）\n");
    EXPECT_EQ(QFileInfo(path("short.gif")).size(), whole - 1);
}

// A reader that stops early (head) leaves a failed write with its reason,
// not a program ended by SIGPIPE.
TEST_F(DestinationsTest, AReaderThatGoesAwayFailsTheWrite)
{
    for (const QString& arguments : {QStringLiteral("--size 2000x2000 --format bmp -"),
                                     QStringLiteral("--size 640x640 --width 8500 --format png -"),
                                     QStringLiteral("--size 2000x2000 --frames 3 --format gif -")}) {
        SCOPED_TRACE(arguments.toStdString());
        const QString script = QStringLiteral("'%1' %2 | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}")
                                   .arg(ONDULA_RENDER, arguments);
        const ProgramRun r = runProgram("bash", {"-c", script}, inFolderWithoutDisplay(dir_.path()));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "ondula-render: 標準出力に書けませんでした: 書き込みが途中で止まりました（書き込み先が閉じられました）\n");
    }
}

TEST_F(DestinationsTest, StandardOutputRefusesWhatItCannotTake)
{
    struct Case {
        QStringList arguments;
        QByteArray err;
    };
    const Case cases[] = {
        {{"-"}, "--format: 出力「-」（標準出力）には --format で形式を指定します（例 --format png）"},
        {{"--format", "xcf", "-"},
         "--format: 「xcf」は書ける形式ではありません（png bmp gif jpg jpeg tif tiff webp svg pdf eps ondula）"},
        {{"--format", "png", "out.png"}, "--format: 出力が「-」（標準出力）のときだけ使えます"},
        {{"--format", "png", "--layers", "-"}, "--layers: 標準出力（-）には一つのファイルしか書けません"},
        {{"--format", "png", "--frames", "2", "-"},
         "--frames: 「-」には書けません（.gif, .mp4, .webm か %d を含む名前に書きます）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "ondula-render: " + c.err + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

} // namespace
