// The form's controls with their designed places, sizes, texts and settings.
// Rows within one parent are created in drawing order: a later control is
// drawn over an earlier one.
#include "ondulafrom.h"

#include "colorbutton.h"
#include "colorpanel.h"
#include "diagonalline.h"
#include "groupbox.h"
#include "slimscrollbar.h"
#include "paintbox.h"
#include "panel.h"
#include "opendialog.h"
#include "printdialog.h"
#include "savedialog.h"
#include "scene.h"
#include "trackbar.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <utility>

// Qt's resource initialiser names a function of the global namespace, so it
// cannot be called from inside ours.
static void initResources() { Q_INIT_RESOURCE(ondula); }

namespace ondula::app {

using render::Figure;
using scene::FigureKind;
using scene::Slider;
using scene::kCrossing;
using scene::kFigureKinds;
using scene::kFineness;
using scene::kRatio;
using scene::kThickness;
using scene::listRowOf;
using platform::ColorButton;
using platform::ColorPanel;
using platform::DiagonalLine;
using platform::GroupBox;
using platform::OpenDialog;
using platform::PaintBox;
using platform::PrintDialog;
using platform::Panel;
using platform::SaveDialog;
using platform::TrackBar;

namespace {

QFont pixelFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// A label sized from its text, on one line.
QLabel* fittedLabel(const QString& text, QWidget* parent, QPoint at, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->adjustSize();
    label->move(at);
    return label;
}

// A label with a fixed box that wraps within it.
QLabel* boxedLabel(const QString& text, QWidget* parent, QRect box, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(box);
    return label;
}

TrackBar* slider(QWidget* parent, QRect box, const Slider& designed)
{
    auto* bar = new TrackBar(parent);
    bar->setGeometry(box);
    bar->setMin(designed.min);
    bar->setMax(designed.max);
    bar->setFrequency(designed.step);
    bar->setValue(designed.start);
    return bar;
}

// A slider's label stands 4 right of its left end and 17 above its top;
// it is placed in the slider's parent so that it is not clipped away.
QLabel* sliderLabel(const Slider& designed, const TrackBar* bar)
{
    return fittedLabel(QString::fromUtf8(designed.label), bar->parentWidget(), bar->pos() + QPoint(4, -17),
                       pixelFont(12));
}

ColorButton* colorButton(QWidget* parent, QRect box)
{
    auto* button = new ColorButton(parent);
    button->setGeometry(box);
    button->setStaysPressed(true);
    return button;
}

// One row per figure kind, in the kinds' table order; the rows are named
// after the first two, as the layout has them. The list keeps its designed
// place and size, two rows high: its scroll bar shows that more kinds
// follow, which the wheel and the arrow keys reach.
QListWidget* figureList(QWidget* parent, QListWidgetItem*& circles, QListWidgetItem*& lines)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(76, 18, 54, 42);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    platform::useSlimScrollBar(list, 7);
    list->setFont(pixelFont(12));
    for (const FigureKind& kind : kFigureKinds) {
        auto* item = new QListWidgetItem(list);
        item->setText(QString::fromUtf8(kind.listText));
        item->setToolTip(QString::fromUtf8(kind.description));
        item->setSizeHint(QSize(52, 20));
    }
    circles = list->item(listRowOf(Figure::Rings));
    lines = list->item(listRowOf(Figure::Lines));
    list->setCurrentRow(0);
    return list;
}

} // namespace

void TOndulaFrom::buildControls()
{
    initResources();
    // One family for Latin and Japanese text alike; the controls set only
    // their sizes and weights and inherit it.
    setFont(QFont(QStringLiteral("IPAPGothic")));
    setWindowTitle(QStringLiteral("Ondula01"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    Panel1 = new Panel(this);
    Panel3 = new Panel(Panel1);
    ColorPanel1 = new ColorPanel(Panel1);
    ColorPanel1->setColor(0xFFFFFFFF);
    Panel4 = new Panel(Panel1, Qt::white, QColor(0xFFA9A9A9));
    // "×" sits just above the colour panel's top-right corner, outside the
    // panel, so it belongs to the column; it is shown and hidden with it.
    Button1 = new QPushButton(QStringLiteral("×"), Panel1);
    Button1->setGeometry(139, 349, 21, 17);
    Button1->setFont(pixelFont(12, true));

    Panel2 = new Panel(this);
    Panel2->setCursor(Qt::PointingHandCursor);
    pb1 = new PaintBox(Panel2, renderThreads_);
    pb1->setCursor(Qt::PointingHandCursor);

    Line1 = new DiagonalLine(QColor(0xFFC0C0C0), Panel3);
    Line1->setGeometry(85, 166, 1, 140);
    tbRatio = slider(Panel3, {20, 209, 131, 15}, kRatio);
    Label3 = sliderLabel(kRatio, tbRatio);
    sbrinterval = slider(Panel3, {20, 247, 131, 18}, kFineness);
    Label1 = sliderLabel(kFineness, sbrinterval);
    sbrwidth = slider(Panel3, {20, 285, 131, 15}, kThickness);
    Label2 = sliderLabel(kThickness, sbrwidth);
    ColorButton3 = colorButton(Panel3, {52, 315, 61, 22});
    Label5 = fittedLabel(QStringLiteral("背面"), Panel3, ColorButton3->pos() + QPoint(-31, 3),
                         pixelFont(12));
    tbBalance = slider(Panel3, {20, 171, 131, 15}, kCrossing);
    Label4 = sliderLabel(kCrossing, tbBalance);

    GroupBox1 = new GroupBox(QStringLiteral("曲線1"), Panel3);
    GroupBox1->setGeometry(8, 8, 145, 69);
    GroupBox1->setFont(pixelFont(12));
    ColorButton2 = colorButton(GroupBox1, {16, 28, 48, 22});
    ListBox1 = figureList(GroupBox1, ListBoxItem1, ListBoxItem2);
    GroupBox2 = new GroupBox(QStringLiteral("曲線2"), Panel3);
    GroupBox2->setGeometry(8, 78, 145, 69);
    GroupBox2->setFont(pixelFont(12));
    ColorButton1 = colorButton(GroupBox2, {16, 28, 48, 22});
    ListBox2 = figureList(GroupBox2, ListBoxItem3, ListBoxItem4);

    CornerButton1 = new QPushButton(QStringLiteral("画像の保存"), Panel4);
    CornerButton1->setGeometry(16, 8, 80, 22);
    CornerButton1->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #8e8e8e; border-radius: 5px; background: #f4f4f4; }"
        "QPushButton:pressed { background: #dcdcdc; }"
        "QPushButton:focus { border-color: #3a7bd5; }"));
    Label8 = fittedLabel(QStringLiteral("Ondula type1"), Panel4, {28, 43}, pixelFont(14, true));
    Label9 = boxedLabel(QStringLiteral("干渉縞で\n遊ぼう"), Panel4, {27, 124, 73, 37}, pixelFont(14));
    Image1 = new QLabel(Panel4);
    Image1->setGeometry(98, 116, 50, 50);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/mascot.png"))
                          .scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Label6 = boxedLabel(QStringLiteral("Warp & Weft"), Panel4, {28, 64, 120, 21},
                        pixelFont(15, true));
    Label7 = boxedLabel(QStringLiteral("ver 1.0   Nov/2012"), Panel4, {28, 92, 120, 15},
                        pixelFont(13));

    SaveDialog1 = std::make_unique<SaveDialog>();
    OpenDialog1 = std::make_unique<OpenDialog>();
    PrintDialog1 = std::make_unique<PrintDialog>();

    // Keyboard order: the parameter block, then the about block.
    QWidget* const order[] = {tbRatio,  sbrinterval,  sbrwidth, ColorButton3, tbBalance,
                              ColorButton2, ListBox1, ColorButton1, ListBox2, CornerButton1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

TrackBar* TOndulaFrom::trackBarOf(const Slider& slider) const
{
    const std::pair<const Slider*, TrackBar*> bars[] = {
        {&kFineness, sbrinterval}, {&kRatio, tbRatio}, {&kThickness, sbrwidth}, {&kCrossing, tbBalance}};
    for (const auto& [designed, bar] : bars)
        if (designed == &slider)
            return bar;
    return nullptr;
}

} // namespace ondula::app
