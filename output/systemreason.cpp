/*
 * Turns errno values and caught exceptions into messages in the user's language. The table pairs
 * each errno with Japanese text that serves as the source key for QCoreApplication::translate in
 * the "SystemReason" context, and a linear search picks the first match. exceptionReason sends
 * out-of-memory and errno-style system errors through that table and falls back to the exception's
 * own text.
 */
#include "systemreason.h"

#include <QCoreApplication>

#include <cerrno>
#include <new>
#include <system_error>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SystemReason", text); }

// One errno value and the untranslated words for it.
struct Reason {
    int errorNumber;
    const char* words;
};

// The failures a file, a folder or a thread meets in practice.
constexpr Reason kReasons[] = {
    {ENOENT, "ファイルかフォルダがありません"},
    {ENOTDIR, "パスの途中にフォルダでないものがあります"},
    {EISDIR, "フォルダです"},
    {EACCES, "アクセスが許されていません"},
    {EPERM, "その操作は許されていません"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {ENOSPC, "ディスクに空きがありません"},
    {EDQUOT, "ディスクの使用量の上限に達しました"},
    {EFBIG, "ファイルの大きさの上限を超えました"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "システム全体で開いているファイルが多すぎます"},
    {ENOMEM, "メモリが足りません"},
    {EAGAIN, "システムの資源が一時的に足りません"},
    {EIO, "入出力エラーです"},
    {ENAMETOOLONG, "ファイルの名前が長すぎます"},
    {ELOOP, "シンボリックリンクが多すぎるか循環しています"},
    {EEXIST, "同じ名前のものがすでにあります"},
    {EBUSY, "使用中です"},
    {ETXTBSY, "実行中のプログラムのファイルです"},
    {EXDEV, "別のファイルシステムへは移せません"},
    {ENXIO, "その装置がありません"},
    {EPIPE, "書き込み先が閉じられました"},
};

} // namespace

QString systemReason(int errorNumber)
{
    for (const Reason& reason : kReasons)
        if (reason.errorNumber == errorNumber)
            return tr(reason.words);
    // A value the table lacks, such as 9999, is named by number in %1.
    return tr("システムのエラーです（エラー番号 %1）").arg(errorNumber);
}

QString exceptionReason(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return systemReason(ENOMEM);
    // The generic and system categories are the ones whose codes this function hands to
    // systemReason as errno values.
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure);
        system && (system->code().category() == std::generic_category() ||
                   system->code().category() == std::system_category()))
        return systemReason(system->code().value());
    // what() is decoded in the local 8-bit encoding.
    return QString::fromLocal8Bit(failure.what());
}

} // namespace ondula::output
