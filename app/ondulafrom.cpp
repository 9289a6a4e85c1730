/*
 * Builds the main window and keeps its layout in step with its size. The constructor picks the
 * render threads, builds, describes and lays out the controls, binds their signals to the
 * handlers, and then sets the start values in FormCreate. alignControls places the drawing area on
 * the left and the fixed-width column on the right from the client size; it runs on every resize
 * and whenever the colour panel shows or hides. An outer size asked for before the window
 * manager's frame is known is held in pendingOuterSize_ until moveEvent can fit the client area
 * inside it. Each paint draws the pattern startFrame worked out, or else the shown scene, and then
 * asks the spectrum to follow.
 */
#include "ondulafrom.h"

#include "colorbutton.h"
#include "colorpanel.h"
#include "exportprogress.h"
#include "opendialog.h"
#include "paintbox.h"
#include "panel.h"
#include "printdialog.h"
#include "savedialog.h"
#include "scenepattern.h"
#include "frequencyview.h"
#include "trackbar.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace ondula::app {

using render::BandPool;
using render::Canvas;
using render::composePattern;
using render::PatternSettings;
using scene::patternOf;
using platform::ColorButton;
using platform::ColorPanel;
using platform::PaintBox;
using platform::Panel;
using platform::TrackBar;

TOndulaFrom* OndulaFrom = nullptr;

namespace {

// The client size the controls are first laid out in, until FormCreate asks for its outer size.
constexpr QSize kDesignedClientSize{800, 683};
// The column's fixed width; the drawing area takes the rest, so an 800-wide client gives a
// 640-wide drawing area and puts the column at x 640.
constexpr int kColumnWidth = 160;
// The colour panel, when shown, and then the about block stack below this fixed block.
constexpr int kParameterBlockHeight = 349;
// The colour panel's outer spacing in the column.
constexpr int kColorPanelLeft = 20;
// With the panel shown, the about block starts 16 + 112 + 4 = 132 pixels lower, at 349 + 132 =
// 481.
constexpr int kColorPanelTop = 16;
constexpr int kColorPanelBottom = 4;
constexpr QSize kColorPanelSize{110, 112};

} // namespace

// ownRenderThreads_ is declared before renderThreads_, so it already exists when the reference is
// bound to it; it stays null when a pool is passed in.
TOndulaFrom::TOndulaFrom(BandPool* renderThreads)
    : ownRenderThreads_(renderThreads ? nullptr : std::make_unique<BandPool>()),
      renderThreads_(renderThreads ? *renderThreads : *ownRenderThreads_),
      exportProgress_(std::make_unique<ExportProgress>())
{
    resize(kDesignedClientSize);
    buildControls();
    describeControls();
    alignControls();
    // Handlers are bound only after the controls are built, described and laid out, so building
    // runs none of them; FormCreate then runs with them bound.
    bindHandlers();
    FormCreate(this);
    // Runs after FormCreate, which sets the figure indices and colours this description reads.
    describePattern();
    addShortcuts();
    bindHistory();
}

TOndulaFrom::~TOndulaFrom() = default;

void TOndulaFrom::bindHandlers()
{
    // Each lambda passes its own control as the Sender the handlers take; pointer positions are
    // narrowed to float.
    connect(pb1, &PaintBox::paint, this, [this](Canvas& canvas) { pb1Paint(pb1, canvas); });
    // startFrame runs as each frame of the drawing area begins, and what it returns is drawn over
    // that frame.
    pb1->setFrameOverlay([this](QImage& frame, render::raster::DeviceMap map) { return startFrame(frame, map); });
    connect(pb1, &PaintBox::failed, this, &TOndulaFrom::refuse);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Change(ListBox1); });
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, [this] { ListBox2Change(ListBox2); });
    connect(tbBalance, &TrackBar::changed, this, [this] { tbBalanceChange(tbBalance); });
    connect(tbRatio, &TrackBar::changed, this, [this] { tbRatioChange(tbRatio); });
    connect(sbrinterval, &TrackBar::changed, this, [this] { sbRintervalChange(sbrinterval); });
    connect(sbrwidth, &TrackBar::changed, this, [this] { sbRwidthChange(sbrwidth); });
    connect(Panel2, &Panel::resized, this, [this] { Panel2Resize(Panel2); });
    connect(Panel2, &Panel::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos) {
                Panel2MouseDown(Panel2, button, modifiers, static_cast<float>(pos.x()),
                                static_cast<float>(pos.y()));
            });
    connect(Panel2, &Panel::mouseMoved, this, [this](Qt::KeyboardModifiers modifiers, QPointF pos) {
        Panel2MouseMove(Panel2, modifiers, static_cast<float>(pos.x()), static_cast<float>(pos.y()));
    });
    connect(Panel2, &Panel::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos) {
                Panel2MouseUp(Panel2, button, modifiers, static_cast<float>(pos.x()),
                              static_cast<float>(pos.y()));
            });
    connect(Panel2, &Panel::mouseLeft, this, [this] { Panel2MouseLeave(Panel2); });
    // All three colour buttons share one handler, each passing itself as the Sender so the handler
    // knows which colour to edit.
    for (ColorButton* button : {ColorButton1, ColorButton2, ColorButton3})
        connect(button, &ColorButton::clicked, this, [this, button] { ColorButton1Click(button); });
    connect(ColorPanel1, &ColorPanel::changed, this, [this] { ColorPanel1Change(ColorPanel1); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(CornerButton1, &QPushButton::clicked, this, [this] { CornerButton1Click(CornerButton1); });
}

// Start values: the second family's offset of 100 pixels to the right with no turn, the three
// colours, the first item of each list, and the colour panel hidden.
void TOndulaFrom::FormCreate(QObject* /*Sender*/)
{
    setOuterWidth(800);
    setOuterHeight(600);
    dx2 = 100.0f;
    dy2 = 0.0f;
    rt2 = 0.0f;
    ColorButton1->setColor(0xFF0000FF);
    ColorButton2->setColor(0xFFFF0000);
    ColorButton3->setColor(0xFFFFFFFF);
    setColorPanelVisible(false);
    figure1 = 0;
    figure2 = 0;
    Mx = 0.0f;
    My = 0.0f;
    rtb = 0.0f;
}

// Before the window is shown no frame is known; without a window manager
// there is none, and the client area is the outer size. A window manager
// reports its frame only once the window is shown: the client area is then
// shrunk once so that the frame fits in the outer size asked for.
void TOndulaFrom::setOuterWidth(int width)
{
    resize(width - (frameGeometry().width() - geometry().width()), height());
    alignControls();
    // Keeps the height from an earlier pending size, or else the client height; setOuterWidth(800)
    // then setOuterHeight(600) leaves a pending 800 by 600.
    pendingOuterSize_ = QSize(width, pendingOuterSize_.value_or(size()).height());
}

void TOndulaFrom::setOuterHeight(int height)
{
    resize(this->width(), height - (frameGeometry().height() - geometry().height()));
    alignControls();
    pendingOuterSize_ = QSize(pendingOuterSize_.value_or(size()).width(), height);
}

void TOndulaFrom::resizeEvent(QResizeEvent* /*event*/) { alignControls(); }

void TOndulaFrom::moveEvent(QMoveEvent* /*event*/)
{
    // The frame is the outer size minus the client size; it stays zero until a window manager has
    // framed the shown window.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!pendingOuterSize_ || frame == QSize(0, 0))
        return;
    // Applied once: with 800 by 600 pending and a 16 by 39 frame, the client becomes 784 by 561,
    // and the reset stops later moves from resizing again.
    resize(*pendingOuterSize_ - frame);
    pendingOuterSize_.reset();
}

void TOndulaFrom::alignControls()
{
    const int clientWidth = width();
    const int clientHeight = height();
    // Clamped so that a client narrower than the column leaves a drawing area of zero width, not a
    // negative one.
    const int drawingWidth = std::max(0, clientWidth - kColumnWidth);
    Panel1->setBounds({drawingWidth, 0, kColumnWidth, clientHeight});
    Panel2->setBounds({0, 0, drawingWidth, clientHeight});
    // The paint box fills the drawing panel in the panel's own coordinates.
    pb1->setGeometry(Panel2->rect());

    int y = 0;
    Panel3->setGeometry(0, y, kColumnWidth, kParameterBlockHeight);
    y += kParameterBlockHeight;
    // isHidden reads the panel's own flag, which is still right before the window is shown, when
    // isVisible would be false for every child.
    if (!ColorPanel1->isHidden()) {
        ColorPanel1->setGeometry({QPoint(kColorPanelLeft, y + kColorPanelTop), kColorPanelSize});
        y += kColorPanelTop + kColorPanelSize.height() + kColorPanelBottom;
    }
    // The about block takes whatever height is left, never less than zero.
    Panel4->setGeometry(0, y, kColumnWidth, std::max(0, clientHeight - y));
}

void TOndulaFrom::setColorPanelVisible(bool visible)
{
    ColorPanel1->setVisible(visible);
    Button1->setVisible(visible);
    // Realigns at once so the about block moves up or down with the panel.
    alignControls();
}

// An open spectrum follows every picture the drawing area shows.
void TOndulaFrom::pb1Paint(QObject* /*Sender*/, Canvas& canvas)
{
    // std::exchange empties framePattern_, so a paint not preceded by a new startFrame falls back
    // to Drawall instead of reusing an old pattern.
    if (const std::optional<PatternSettings> pattern = std::exchange(framePattern_, std::nullopt))
        composePattern(canvas, *pattern);
    else
        Drawall(canvas);
    spectrumFollows();
}

// Runs at every paint frame: the scene is a handful of plain values.
void TOndulaFrom::Drawall(Canvas& Mcanvas) { composePattern(Mcanvas, patternOf(shownScene())); }

} // namespace ondula::app
