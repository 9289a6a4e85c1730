#pragma once

#include <QString>

#include <optional>

namespace ondula::cli {

// A name for one file per frame: the frame number goes where the name holds
// %d, or %0Nd for a number padded with zeros to N digits (as printf would
// write it). The name is the user's text, so it is never used as a format:
// exactly one such field, and no other %, is accepted.
class FrameNames {
public:
    // Whether the name asks for one file per frame: it holds a %.
    static bool isSeries(const QString& name) { return name.contains(u'%'); }
    // The names, or std::nullopt with the fault in `fault`.
    static std::optional<FrameNames> parse(const QString& name, QString& fault);

    QString nameOf(int frame) const;

private:
    QString before_;
    QString after_;
    int digits_ = 0;
};

} // namespace ondula::cli
