/*
 * Splits a frame-name template around its single %d or %0Nd field into the text before it, the
 * text after it and a pad width, then puts frame numbers into that field.
 */
#include "framenames.h"

#include <QCoreApplication>

namespace ondula::cli {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FrameNames", text); }

// Widths beyond this add nothing: a frame count is an int.
constexpr int kMaxDigits = 10;

} // namespace

std::optional<FrameNames> FrameNames::parse(const QString& name, QString& fault)
{
    const qsizetype percent = name.indexOf(u'%');
    // A name with no % or with two of them is refused here, so any stray % fails.
    if (percent < 0 || name.indexOf(u'%', percent + 1) >= 0) {
        fault = tr("連番の名前には %d か %0Nd をちょうど一つだけ書きます");
        return std::nullopt;
    }
    qsizetype end = percent + 1;
    int digits = 0;
    // Only a leading 0 opens a width, so %5d fails the check for 'd' below.
    if (end < name.size() && name[end] == u'0') {
        ++end;
        const qsizetype first = end;
        while (end < name.size() && name[end].isDigit() && name[end].unicode() < 128)
            ++end;
        bool ok = false;
        digits = name.mid(first, end - first).toInt(&ok);
        // %0d leaves an empty width, which toInt refuses, and %011d is over the limit.
        if (!ok || digits < 1 || digits > kMaxDigits) {
            // Not through arg(): the text's own %0 would count as a place.
            fault = tr("%0Nd の桁数 N は 1 から ") + QString::number(kMaxDigits) + tr(" までです");
            return std::nullopt;
        }
    }
    if (end >= name.size() || name[end] != u'd') {
        fault = tr("連番の名前には %d か %0Nd をちょうど一つだけ書きます");
        return std::nullopt;
    }
    FrameNames names;
    names.before_ = name.left(percent);
    names.after_ = name.mid(end + 1);
    names.digits_ = digits;
    return names;
}

QString FrameNames::nameOf(int frame) const
{
    // Short numbers are padded and longer ones left whole: with 3 digits, 7 gives 007 and 1234
    // stays 1234, and 0 digits means no padding.
    return before_ + QString::number(frame).rightJustified(digits_, u'0') + after_;
}

} // namespace ondula::cli
