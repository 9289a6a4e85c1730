/*
 * A dialog for editing a scene's motions, laid out as a grid with a header line and one row per
 * movable value. Each row is filled from the scene's motion for that value, or from a default
 * sweep when it has none. Every change to a row's widgets calls refresh, which enables the fields
 * that the chosen mode uses and redraws the curve. motionOf reads a row's fields as numbers, and
 * rowProblem adds the scene reader's own limits. problem reports the first bad ticked row; accept
 * refuses while one exists, and motions then collects the ticked rows in a stable order.
 */
#include "motiondialog.h"

#include "curveplot.h"
#include "scenereader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ondula::app {

using scene::Motion;
using scene::Moved;
using scene::MovedRow;
using scene::Scene;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The shortest text that reads back as the same number, so that a row left
// alone gives back the motion it was given.
template <typename T>
QString numberText(T value)
{
    char text[40];
    // std::to_chars with no format gives the shortest text that reads back to the same value: 0.1f
    // gives "0.1" rather than "0.100000001".
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

// These enumerators index kHeaders, the grid columns and the cells array in addRow, so all four
// must keep the same order.
enum Column { What, How, From, To, Amplitude, Period, Repeat, Easing, Phase, Curve };

const char* const kHeaders[] = {"値", "動き方", "始め", "終わり", "振れ幅", "周期（秒）", "繰り返し", "速さ", "位相（0〜1）",
                                "一周期の変化"};

QLineEdit* numberBox(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaximumWidth(80);
    return box;
}

// N is deduced from the array, so any word table can be passed without giving its length.
template <size_t N>
QComboBox* wordChoice(const scene::Word (&words)[N], int chosen, const QString& name, QWidget* parent)
{
    auto* choice = new QComboBox(parent);
    choice->setObjectName(name);
    for (const scene::Word& word : words)
        choice->addItem(u(word.label));
    // The index is the enum value itself, and motionOf casts the index back, so each word table
    // must list its words in enum order.
    choice->setCurrentIndex(chosen);
    // The width adjusts to at least six characters of content rather than to the longest item.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(6);
    return choice;
}

} // namespace

MotionDialog::MotionDialog(const Scene& scene, QWidget* parent) : QDialog(parent), scene_(scene)
{
    setWindowTitle(QStringLiteral("動き"));
    auto* grid = new QGridLayout;
    // Row 0 holds the headers; the value rows start at grid row 1.
    for (int column = 0; column < static_cast<int>(std::size(kHeaders)); ++column)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(u(kHeaders[column])), this), 0, column);
    for (const MovedRow& moved : scene::kMovedRows) {
        // The first motion in the scene for this value, if there is one, fills the row.
        const auto it = std::find_if(scene.motion.begin(), scene.motion.end(),
                                     [&](const Motion& m) { return m.what == moved.what; });
        addRow(*grid, moved, it != scene.motion.end() ? &*it : nullptr);
    }
    // The curve column takes all the extra width when the dialog is widened.
    grid->setColumnStretch(Curve, 1);

    auto* note = new QLabel(
        QStringLiteral("「今の値を中心に」は、その値の今の値から振れ幅だけ上下に動きます。"
                       "位相は周期の何割だけ先から始めるかです。F5 で再生と一時停止を切り替えます。"),
        this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MotionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MotionDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // Runs once every row exists, so each row's enabled fields and curve match its starting state.
    for (Row& row : rows_)
        refresh(row);
}

void MotionDialog::addRow(QGridLayout& grid, const MovedRow& moved, const Motion* motion)
{
    Scene own = scene_;
    // The value's current setting in the scene, which a new motion starts from.
    const float start = scene::valueOf(own, moved.what);
    Motion shown;
    shown.what = moved.what;
    // A new motion of a slider sweeps it from its value to the far end of
    // its range, so that ticking the row already shows a curve.
    shown.from = start;
    shown.to = start;
    // Example: a start of 3 in a range of 1 to 10 sweeps to 10, while a start already at 10 sweeps
    // down to 1.
    if (moved.slider) {
        const scene::ValueRange range = scene::rangeIn(scene_, *moved.slider);
        shown.to = start < range.max ? range.max : range.min;
    }
    // A new motion defaults to a 4-second period.
    shown.period = 4;
    // An existing motion replaces every default above, including from and to.
    if (motion)
        shown = *motion;
    const QString key = QLatin1String(moved.key);
    Row row{moved.what,
            new QCheckBox(u(moved.label), this),
            new QComboBox(this),
            numberBox(numberText(shown.from), QStringLiteral("from_") + key, this),
            numberBox(numberText(shown.to), QStringLiteral("to_") + key, this),
            numberBox(numberText(shown.amplitude), QStringLiteral("amplitude_") + key, this),
            numberBox(numberText(shown.period), QStringLiteral("period_") + key, this),
            wordChoice(scene::kRepeatWords, static_cast<int>(shown.repeat), QStringLiteral("repeat_") + key, this),
            wordChoice(scene::kEasingWords, static_cast<int>(shown.easing), QStringLiteral("easing_") + key, this),
            numberBox(numberText(shown.phase), QStringLiteral("phase_") + key, this),
            new platform::CurvePlot(this)};
    row.moves->setObjectName(QStringLiteral("moves_") + key);
    // Only values that already move in the scene start ticked.
    row.moves->setChecked(motion != nullptr);
    row.how->setObjectName(QStringLiteral("how_") + key);
    row.how->addItems({QStringLiteral("始めから終わりへ"), QStringLiteral("今の値を中心に")});
    // Index 1 is "about the current value", matching the test in motionOf and refresh.
    row.how->setCurrentIndex(shown.aboutStart ? 1 : 0);
    row.curve->setObjectName(QStringLiteral("curve_") + key);
    // The column headers are no buddies: each field is named for assistive
    // tools by its value and its column.
    const std::pair<QWidget*, Column> named[] = {{row.how, How},       {row.from, From},     {row.to, To},
                                                 {row.amplitude, Amplitude}, {row.period, Period}, {row.repeat, Repeat},
                                                 {row.easing, Easing}, {row.phase, Phase},   {row.curve, Curve}};
    for (const auto& [field, column] : named)
        field->setAccessibleName(QStringLiteral("%1の%2").arg(u(moved.label), u(kHeaders[column])));
    // After push_back, rows_.size() is this row's grid row: the first value goes in row 1, under
    // the headers.
    rows_.push_back(row);
    QWidget* const cells[] = {row.moves, row.how,   row.from,   row.to,    row.amplitude,
                              row.period, row.repeat, row.easing, row.phase, row.curve};
    for (int column = What; column <= Curve; ++column)
        grid.addWidget(cells[column], int(rows_.size()), column); // under the header line

    // The handlers capture an index rather than a reference, because later push_backs can
    // reallocate rows_ and leave pointers into it dangling.
    const size_t index = rows_.size() - 1;
    const auto changed = [this, index] { refresh(rows_[index]); };
    connect(row.moves, &QCheckBox::toggled, this, changed);
    for (QComboBox* choice : {row.how, row.repeat, row.easing})
        connect(choice, &QComboBox::currentIndexChanged, this, changed);
    for (QLineEdit* box : {row.from, row.to, row.amplitude, row.period, row.phase})
        connect(box, &QLineEdit::textChanged, this, changed);
}

std::optional<Motion> MotionDialog::motionOf(const Row& row, QString* fault) const
{
    Motion motion;
    motion.what = row.what;
    // The same index test as in refresh: 1 means "about the current value".
    motion.aboutStart = row.how->currentIndex() == 1;
    motion.repeat = static_cast<scene::Repeat>(row.repeat->currentIndex());
    motion.easing = static_cast<scene::Easing>(row.easing->currentIndex());
    const auto read = [&](QLineEdit* box, int column) -> std::optional<double> {
        bool ok = false;
        // The C locale always reads "." as the decimal point, whatever the user's locale, and
        // surrounding spaces are trimmed.
        const double value = QLocale::c().toDouble(box->text().trimmed(), &ok);
        if (!ok && fault)
            *fault = QStringLiteral("「%1」の「%2」が数として読めません: 「%3」")
                         .arg(u(scene::movedRow(row.what).label), u(kHeaders[column]), box->text().left(40));
        return ok ? std::optional(value) : std::nullopt;
    };
    // Only the fields that the chosen mode uses are read, so an unreadable number in a disabled
    // field does not block the row.
    if (motion.aboutStart) {
        const auto amplitude = read(row.amplitude, Amplitude);
        if (!amplitude)
            return std::nullopt;
        motion.amplitude = static_cast<float>(*amplitude);
    } else {
        const auto from = read(row.from, From);
        // "to" is read only once "from" has read, so the fault names the first field that fails.
        const auto to = from ? read(row.to, To) : std::nullopt;
        if (!to)
            return std::nullopt;
        motion.from = static_cast<float>(*from);
        motion.to = static_cast<float>(*to);
    }
    const auto period = read(row.period, Period);
    // Like from and to, phase is read only after period, keeping the first failing field in the
    // fault.
    const auto phase = period ? read(row.phase, Phase) : std::nullopt;
    if (!phase)
        return std::nullopt;
    motion.period = *period;
    motion.phase = static_cast<float>(*phase);
    return motion;
}

QString MotionDialog::rowProblem(const Row& row) const
{
    QString fault;
    const std::optional<Motion> motion = motionOf(row, &fault);
    if (!motion)
        return fault;
    // The limits a scene file is held to, so that what is taken here can be
    // saved and read again.
    Scene alone = scene_;
    alone.motion = {*motion};
    fault = scene::motionFault(alone);
    if (fault.isEmpty())
        return {};
    // The reader names a field by its place in the file; here it is a column.
    const std::pair<const char*, Column> fields[] = {
        {"from", From}, {"to", To}, {"amplitude", Amplitude}, {"period", Period}, {"phase", Phase}};
    // For example, "「motion[0].from」" in the reader's message becomes "「始め」", the column the user
    // sees.
    for (const auto& [key, column] : fields)
        fault.replace(QStringLiteral("「motion[0].%1」").arg(QLatin1String(key)), QStringLiteral("「%1」").arg(u(kHeaders[column])));
    return QStringLiteral("「%1」の動き: %2").arg(u(scene::movedRow(row.what).label), fault);
}

QString MotionDialog::problem() const
{
    // Unticked rows are never checked. The first ticked row with a fault, in row order, is the one
    // reported.
    for (const Row& row : rows_)
        if (row.moves->isChecked())
            if (QString fault = rowProblem(row); !fault.isEmpty())
                return fault;
    return {};
}

std::vector<Motion> MotionDialog::motions() const
{
    std::vector<Motion> taken;
    const auto add = [&](Moved what) {
        for (const Row& row : rows_)
            if (row.what == what && row.moves->isChecked())
                if (const std::optional<Motion> motion = motionOf(row, nullptr))
                    taken.push_back(*motion);
    };
    // The scene's existing motions come first, in the scene's order, each included only if its row
    // is still ticked and reads.
    for (const Motion& had : scene_.motion)
        add(had.what);
    // Then the rows the scene had no motion for, in row order.
    for (const MovedRow& moved : scene::kMovedRows)
        if (std::none_of(scene_.motion.begin(), scene_.motion.end(), [&](const Motion& m) { return m.what == moved.what; }))
            add(moved.what);
    return taken;
}

void MotionDialog::accept()
{
    // The warning leaves the dialog open with the user's entries intact.
    if (const QString fault = problem(); !fault.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), fault);
        return;
    }
    QDialog::accept();
}

void MotionDialog::refresh(Row& row)
{
    const bool moves = row.moves->isChecked();
    const bool about = row.how->currentIndex() == 1;
    // All fields except from, to and amplitude depend only on the tick; those three also depend on
    // the mode chosen below.
    for (QWidget* field : std::initializer_list<QWidget*>{row.how, row.period, row.repeat, row.easing, row.phase})
        field->setEnabled(moves);
    row.from->setEnabled(moves && !about);
    row.to->setEnabled(moves && !about);
    row.amplitude->setEnabled(moves && about);
    // An unticked row, or one whose values fail, shows no curve.
    if (!moves || !rowProblem(row).isEmpty())
        return row.curve->clear();
    // The value the picture takes, held to its slider's range as it plays.
    Scene moving = scene_;
    // rowProblem returned empty, so motionOf succeeds here and the dereference holds.
    moving.motion = {*motionOf(row, nullptr)};
    // The period's end as it is reached, not the next period's start.
    const Moved what = row.what;
    const double period = moving.motion.front().period;
    row.curve->plot([&](double t) {
        // Time is held just below the period's end. With a period of 4, t = 4 samples at the
        // largest double under 4, so the curve ends on the period's end rather than on the next
        // period's start.
        Scene at = scene::sceneAt(moving, std::min(t, std::nextafter(period, 0.0)));
        return static_cast<double>(scene::valueOf(at, what));
    }, 0, period);
}

} // namespace ondula::app
