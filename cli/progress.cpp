/*
 * Shows a progress bar on a terminal stream. update draws nothing for the first half second, then
 * redraws at most every 100 ms, with the last step always drawn. The first drawn step may also
 * print a one-time estimate of the whole run. The destructor clears the bar's line. A total of
 * zero or less disables it.
 */
#include "progress.h"

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace ondula::cli {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Progress", text); }

constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kRedrawEveryMs = 100;
constexpr int kBarWidth = 30;
constexpr double kEstimateOverSeconds = 60;

} // namespace

// Requiring total > 0 also keeps draw's divisions by total_ away from zero.
Progress::Progress(std::FILE* terminal, bool enabled, long long total, QString unit)
    : terminal_(terminal), enabled_(enabled && total > 0), total_(total), unit_(std::move(unit))
{
    clock_.start();
}

Progress::~Progress() { clear(); }

bool Progress::isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void Progress::update(long long done)
{
    if (!enabled_)
        return;
    const qint64 now = clock_.elapsed();
    // When done reaches total, the bar is drawn even within 100 ms of the last draw, so the final
    // count shows.
    if (now < kShowAfterMs || (drawnAt_ >= 0 && now - drawnAt_ < kRedrawEveryMs && done < total_))
        return;
    drawnAt_ = now;
    estimate(done, static_cast<double>(now) / 1000);
    draw(done, static_cast<double>(now) / 1000);
}

// From the first steps timed, on a line of its own that stays when the bar
// goes.
void Progress::estimate(long long done, double seconds)
{
    // Runs once, from the first drawn step with done > 0. For example, 10 of 1000 frames at 0.8 s
    // gives 80 s, which is over 60, so the line is printed.
    if (estimated_ || done <= 0)
        return;
    estimated_ = true;
    const double whole = seconds * static_cast<double>(total_) / static_cast<double>(done);
    if (whole > kEstimateOverSeconds)
        std::fprintf(terminal_, "\r\033[K%s\n",
                     tr("全体でおよそ %1 かかる見込みです（最初の %2 %3の速さから）")
                         .arg(clockTime(whole))
                         .arg(done)
                         .arg(unit_)
                         .toUtf8()
                         .constData());
}

void Progress::draw(long long done, double seconds)
{
    const double share = std::clamp(static_cast<double>(done) / static_cast<double>(total_), 0.0, 1.0);
    const int filled = static_cast<int>(share * kBarWidth);
    const double rate = static_cast<double>(done) / seconds;
    // seconds is at least 0.5 here, so rate is finite. At done 0 the rate is zero and dashes stand
    // in for the time left.
    const QString left = rate > 0 ? clockTime(static_cast<double>(total_ - done) / rate) : QStringLiteral("-:--:--");
    const QString line = tr("[%1%2] %3/%4 %5  %6 %5/秒  残り %7")
                             .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
                             .arg(done)
                             .arg(total_)
                             .arg(unit_)
                             .arg(rate, 0, 'f', 1)
                             .arg(left);
    // Back to the line's start and clear it, then the bar.
    std::fprintf(terminal_, "\r\033[K%s", line.toUtf8().constData());
    std::fflush(terminal_);
}

void Progress::clear()
{
    // Only a drawn bar is erased, so quiet or short runs leave the terminal untouched.
    if (drawnAt_ < 0)
        return;
    std::fputs("\r\033[K", terminal_);
    std::fflush(terminal_);
    drawnAt_ = -1;
}

} // namespace ondula::cli
