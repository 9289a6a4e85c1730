#include "dscscene.h"

#include <algorithm>

namespace ondula::output {

namespace {

// The printable ASCII characters that percent-encoding would escape but a
// comment holds as they are; '%' is not among them.
constexpr char kKept[] = " !\"#$&'()*+,/:;<=>?@[\\]^`{|}";

constexpr qsizetype kMaxLine = 255;

} // namespace

QList<QByteArray> dscSceneComments(const QByteArray& scene)
{
    const QByteArray text = scene.toPercentEncoding(kKept);
    QList<QByteArray> lines;
    qsizetype at = 0;
    do {
        const QByteArrayView key = lines.isEmpty() ? kDscSceneKey : kDscMore;
        qsizetype end = std::min(at + kMaxLine - key.size(), text.size());
        // A line never ends inside an escape.
        if (end < text.size())
            end -= text[end - 1] == '%' ? 1 : text[end - 2] == '%' ? 2 : 0;
        lines << key.toByteArray() + text.sliced(at, end - at);
        at = end;
    } while (at < text.size());
    return lines;
}

QByteArray sceneOfDscText(const QByteArray& joined) { return QByteArray::fromPercentEncoding(joined); }

} // namespace ondula::output
