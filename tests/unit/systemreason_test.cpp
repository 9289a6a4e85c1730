/*
 * Checks that systemReason turns errno codes into Japanese wording and that exceptionReason words
 * standard exceptions the same way. The first test runs common file and thread failures, requiring
 * each reason to be non-empty, free of Latin letters and of its own number, and unlike every
 * earlier one. The second requires an unlisted code to appear by number, and the third that other
 * exceptions keep their own text.
 */
#include "systemreason.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

using ondula::output::exceptionReason;
using ondula::output::systemReason;

namespace {

// Latin letters in a reason mean the system's English text got through.
bool hasLatinLetters(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

// The failures a user meets saving or opening a file, or starting a thread:
// each in Japanese, none mistaken for another.
TEST(SystemReason, SaysEveryCommonFailureInItsOwnJapaneseWords)
{
    const int common[] = {ENOENT, ENOTDIR, EISDIR, EACCES, EPERM,        EROFS, ENOSPC, EDQUOT, EFBIG,
                          EMFILE, ENFILE,  ENOMEM, EAGAIN, ENAMETOOLONG, ELOOP, EIO,    EEXIST, EXDEV};
    // Collects each reason so far, so a repeat means two failures share wording.
    QSet<QString> seen;
    for (const int errorNumber : common) {
        const QString reason = systemReason(errorNumber);
        SCOPED_TRACE(std::strerror(errorNumber));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(hasLatinLetters(reason)) << reason.toStdString();
        // A listed failure must be worded, not named by its number.
        EXPECT_FALSE(reason.contains(QString::number(errorNumber))) << reason.toStdString();
        EXPECT_FALSE(seen.contains(reason)) << reason.toStdString();
        seen.insert(reason);
    }
    EXPECT_EQ(systemReason(ENOSPC), QStringLiteral("ディスクに空きがありません"));
    EXPECT_EQ(systemReason(EFBIG), QStringLiteral("ファイルの大きさの上限を超えました"));
}

TEST(SystemReason, NamesAnUncommonFailureByItsNumber)
{
    const QString reason = systemReason(EPROTO);
    // EPROTO is outside the listed set, so its reason must carry the number instead.
    EXPECT_TRUE(reason.contains(QString::number(EPROTO))) << reason.toStdString();
    EXPECT_FALSE(hasLatinLetters(reason)) << reason.toStdString();
}

TEST(SystemReason, WordsTheLibrarysExceptionsWithoutTheirEnglishText)
{
    EXPECT_EQ(exceptionReason(std::bad_alloc()), systemReason(ENOMEM));
    // Only the error code counts: the "thread" text must not reach the reason.
    EXPECT_EQ(exceptionReason(std::system_error(EAGAIN, std::system_category(), "thread")), systemReason(EAGAIN));
    EXPECT_EQ(exceptionReason(std::runtime_error("band 3 failed")), QStringLiteral("band 3 failed"));
}

} // namespace
