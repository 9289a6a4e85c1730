// The room a file needs against the room its filesystem has, with the
// system's figures given as it gives them.
#include "freespace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

using namespace ondula::cli;
using ondula::output::FileFormat;

TEST(FreeSpace, OnlyUncompressedPicturesHaveASizeKnownBeforehand)
{
    EXPECT_EQ(uncompressedFileBytes(FileFormat::Bmp, {640, 600}), 138 + 640 * 600 * 4);
    EXPECT_EQ(uncompressedFileBytes(FileFormat::Bmp, {32767, 32767}), 138 + qint64(32767) * 32767 * 4);
    for (const FileFormat compressed : {FileFormat::Png, FileFormat::Tiff, FileFormat::Gif, FileFormat::Jpeg,
                                        FileFormat::Webp, FileFormat::Svg, FileFormat::Scene})
        EXPECT_EQ(uncompressedFileBytes(compressed, {640, 600}), std::nullopt);
}

// What a user may write: the blocks left to unprivileged users, in
// fragment-sized units, not the root's reserve.
TEST(FreeSpace, AvailableBytesAreTheUsersBlocks)
{
    struct statvfs status {};
    status.f_bsize = 4096;
    status.f_frsize = 1024;
    status.f_bfree = 5000000;
    status.f_bavail = 3000000;
    EXPECT_EQ(availableBytes(status), qint64(3000000) * 1024);

    QTemporaryDir folder;
    const std::optional<qint64> free = freeBytesIn(folder.path());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
    EXPECT_EQ(freeBytesIn(folder.filePath("no-such-folder")), std::nullopt);
}

TEST(FreeSpace, AShortfallGivesBothSizes)
{
    EXPECT_EQ(spaceShortfall(1000, 1000), "");
    EXPECT_EQ(spaceShortfall(0, 0), "");
    EXPECT_EQ(spaceShortfall(qint64(3) << 30, qint64(512) << 20).toStdString(),
              "ファイルは 3.0 GiB（3221225472 バイト）になりますが、書き込み先の空きは 512.0 MiB（536870912 バイト）です");
    EXPECT_EQ(spaceShortfall(2097152, 1048575).toStdString(),
              "ファイルは 2.0 MiB（2097152 バイト）になりますが、書き込み先の空きは 1.0 MiB（1048575 バイト）です");
}

} // namespace
