#pragma once

#include "clocktime.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace ondula::cli {

// A one-line progress bar on a terminal for work of `total` steps: steps
// done, rate and time left. It appears only once the work has taken half a
// second, and never when disabled (quiet, or the stream is no terminal).
// When that first half second's rate says the whole will take more than a
// minute, a line above the bar says how long, once.
class Progress {
public:
    Progress(std::FILE* terminal, bool enabled, long long total, QString unit);
    ~Progress();

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(long long done);
    // Takes the bar off the line, so that what follows starts clean.
    void clear();

    // Whether a bar may be shown on `stream`: it must be a terminal.
    static bool isTerminal(std::FILE* stream);

private:
    void draw(long long done, double seconds);
    void estimate(long long done, double seconds);

    std::FILE* terminal_;
    bool enabled_;
    long long total_;
    QString unit_;
    QElapsedTimer clock_;
    qint64 drawnAt_ = -1; // ms; -1: nothing on the line
    bool estimated_ = false;
};

} // namespace ondula::cli
