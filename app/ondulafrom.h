#pragma once

#include "bandpool.h"
#include "canvas.h"
#include "pattern.h"
#include "rasteroptions.h"
#include "scene.h"
#include "scenehistory.h"

#include <QWidget>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPainter;
class QPushButton;
class QTimer;
struct FormProbe;

namespace ondula::platform {
class ColorButton;
class ColorPanel;
class DiagonalLine;
class GroupBox;
class HelpWindow;
class ImageWindow;
class OpenDialog;
class PrintDialog;
class PaintBox;
class Panel;
class SaveDialog;
class TrackBar;
} // namespace ondula::platform

namespace ondula::render {
class Spectrum;
} // namespace ondula::render

namespace ondula::app {

class ExportProgress;

// The main window: the drawing area on the left, the control column on the
// right. The form owns every control; the pattern's state is the private
// fields below plus the values held by the controls themselves.
class TOndulaFrom : public QWidget {
    Q_OBJECT
public:
    // Builds the window and its controls with their designed settings (no
    // handler runs meanwhile), binds the handlers, then runs FormCreate.
    // The picture for the screen and the clipboard is rendered on
    // `renderThreads`, which must outlive the form, or on threads of its own.
    explicit TOndulaFrom(render::BandPool* renderThreads = nullptr);
    ~TOndulaFrom() override;

    // Containers and the drawing area.
    platform::Panel* Panel1; // control column
    platform::Panel* Panel3; // parameter block
    platform::Panel* Panel4; // about block
    platform::Panel* Panel2; // drawing area
    platform::PaintBox* pb1;
    platform::ColorPanel* ColorPanel1;
    QPushButton* Button1; // closes the colour panel
    // Parameter block.
    platform::DiagonalLine* Line1;
    platform::TrackBar* tbRatio;
    QLabel* Label3;
    platform::TrackBar* sbrinterval;
    QLabel* Label1;
    platform::TrackBar* sbrwidth;
    QLabel* Label2;
    platform::ColorButton* ColorButton3; // background
    QLabel* Label5;
    platform::TrackBar* tbBalance;
    QLabel* Label4;
    platform::GroupBox* GroupBox1; // first family
    platform::ColorButton* ColorButton2;
    QListWidget* ListBox1;
    QListWidgetItem* ListBoxItem1;
    QListWidgetItem* ListBoxItem2;
    platform::GroupBox* GroupBox2; // second family
    platform::ColorButton* ColorButton1;
    QListWidget* ListBox2;
    QListWidgetItem* ListBoxItem3;
    QListWidgetItem* ListBoxItem4;
    // About block.
    QPushButton* CornerButton1; // save image
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Image1;
    QLabel* Label6;
    QLabel* Label7;
    std::unique_ptr<platform::SaveDialog> SaveDialog1;
    std::unique_ptr<platform::OpenDialog> OpenDialog1;
    std::unique_ptr<platform::PrintDialog> PrintDialog1;

    // Handlers, bound to the controls' events.
    void FormCreate(QObject* Sender);
    void pb1Paint(QObject* Sender, render::Canvas& canvas);
    void ListBox1Change(QObject* Sender);
    void ListBox2Change(QObject* Sender);
    void tbBalanceChange(QObject* Sender);
    void tbRatioChange(QObject* Sender);
    void sbRintervalChange(QObject* Sender);
    void sbRwidthChange(QObject* Sender);
    void Panel2Resize(QObject* Sender);
    void Panel2MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         float X, float Y);
    void Panel2MouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y);
    void Panel2MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                       float X, float Y);
    void Panel2MouseLeave(QObject* Sender);
    void ColorButton1Click(QObject* Sender);
    void ColorPanel1Change(QObject* Sender);
    void Button1Click(QObject* Sender);
    void CornerButton1Click(QObject* Sender);

    // Composes the whole picture on `Mcanvas`, laid out by the drawing
    // area's size, from the controls and fields as they are now.
    void Drawall(render::Canvas& Mcanvas);
    float gettheta(float x, float y);
    void setBalanceMinMax();

    // The picture as it is now: the controls' and fields' values, the
    // drawing area's size. The one place they become a scene.
    scene::Scene currentScene() const;
    // The picture composed off screen at the drawing area's size.
    QImage currentPicture();

    // A scene from a file, the clipboard or the history takes the place of
    // the present one as one step that can be undone. A scene that cannot
    // be read is refused with a message and changes nothing.
    void openScene(const QString& fileName);
    void pasteScene();
    void copyPicture();
    void copyScene();
    void undo();
    void redo();
    // Whether undo, redo and paste have anything to do now: a change still
    // going on counts as a step to undo, and ends what could be redone.
    bool canUndo() const;
    bool canRedo() const;
    bool canPaste() const;
    // Shows the help window, the one already open if there is one.
    void showHelp();
    // The print dialog, then the pattern as it stood when it opened printed
    // as the user chose there.
    void printPicture();
    // Logical pixels per inch where the picture is printed: as the print
    // size last chosen in the save dialog makes them, else 96.
    double printDpi() const;
    // Shows or hides the predicted fringes over the drawing area, with their
    // numbers in its corner; off at start, on the screen alone.
    void toggleFringes();
    // Lets rings and lines cover the whole drawing area, or stop where their
    // first drawing did (the default); a scene value, one step in the history.
    void toggleWholeArea();
    bool fringesShown() const { return fringesShown_; }
    // Plays the scene's motion from where it last stopped, or pauses it; the
    // drawing area shows the picture at the clock's time, marked while it
    // plays. The controls go on changing the values the motion starts from.
    void togglePlaying();
    bool playing() const { return playing_; }
    // The motion dialog, then its motions taken as one step that can be
    // undone; a cancel changes nothing.
    void editMotion();
    // Seconds into the motion: the clock's time while playing.
    double playbackSeconds() const;
    // The clock playing reads, in seconds from any start; a monotonic one
    // by default. Tests set their own.
    void setPlaybackClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
    // The picture's values now: the scene, moved to the playing time.
    scene::Scene shownScene() const;
    // Shows the drawing area as seen from afar, the members blurred away and
    // the moiré left, or the picture itself again; off at start, on the
    // screen alone, never part of a scene.
    void toggleFarView();
    bool farViewShown() const { return farViewShown_; }
    // Shows the window of the drawing area's spectrum, which follows the
    // picture as it changes, the one already open if there is one.
    void showSpectrum();
    platform::ImageWindow* spectrumWindow() const { return spectrumWindow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend struct ::FormProbe; // tests read the private state

    void buildControls();
    // Tool tips and names for assistive tools, once the controls exist.
    void describeControls();
    // The drawing area's description for assistive tools: the figures and
    // colours now. Called wherever they change.
    void describePattern();
    // The track bar that holds each slider of the scene.
    platform::TrackBar* trackBarOf(const scene::Slider& slider) const;
    void bindHandlers();
    // Lays the aligned controls out from the client size, at once.
    void alignControls();
    void setColorPanelVisible(bool visible);
    void setOuterWidth(int width);
    void setOuterHeight(int height);

    // A frame of the drawing area begins: the pattern it shows, worked out
    // once for all that needs it (its picture, whether it can hold
    // transparency, the fringes over it and their numbers in the label).
    // Gives the fringes' overlay when they are shown.
    std::unique_ptr<render::RowOverlay> startFrame(QImage& frame, render::raster::DeviceMap map);

    void addShortcuts();
    void buildContextMenu();
    // The column's own surfaces, which take no input: a right-click there
    // opens the menu, where one on a control or the drawing area does not.
    bool isColumnBackground(const QWidget* widget) const;
    void popupContextMenu(QPoint globalPos);
    // Under the control that has the focus, or at the column's corner.
    void popupContextMenuAtFocus();
    void bindHistory();
    // Takes a scene's values through the controls' silent setters, the
    // sliders' exactly as the scene has them, between steps too; the
    // crossing position is clamped to its range for the present drawing
    // area. The window keeps its size. The one place a scene becomes the
    // controls' and fields' values.
    void applyScene(const scene::Scene& scene);
    // A change has come to an end: the history gains a step from the
    // scene last settled, unless nothing but the drawing area's size
    // differs. Changes are still going on while a slider's thumb or the
    // drawing area is held, and while the colour panel is open.
    void settleChange();
    void settleChangeUnlessGoingOn();
    // Shows the scene one step back or forth.
    void travel(std::optional<scene::Scene> (SceneHistory::*step)(const scene::Scene&));
    void takeScene(const scene::Scene& scene);
    // A refusal, or a failure that ended what the user asked for.
    void refuse(const QString& message);

    // The threads that render the picture for the screen and the clipboard;
    // an export draws on threads of its own.
    std::unique_ptr<render::BandPool> ownRenderThreads_;
    render::BandPool& renderThreads_;
    // The outer size FormCreate asked for, until the window manager's frame
    // is known and the client area has been fitted inside it.
    std::optional<QSize> pendingOuterSize_;
    std::unique_ptr<ExportProgress> exportProgress_;

    struct BoundAction {
        QAction* action;
        bool (*available)(const TOndulaFrom& form);
        bool (*on)(const TOndulaFrom& form);
    };
    std::vector<BoundAction> actions_;
    QMenu* contextMenu_ = nullptr;
    platform::HelpWindow* helpWindow_ = nullptr;
    bool fringesShown_ = false;
    // The pattern startFrame worked out, until the frame's picture takes it.
    std::optional<render::PatternSettings> framePattern_;
    bool farViewShown_ = false;
    // The spectrum of the picture as it is now, into its window.
    void refreshSpectrum();
    // Asks for the spectrum anew, where its window is open.
    void spectrumFollows();
    platform::ImageWindow* spectrumWindow_ = nullptr;
    std::unique_ptr<render::Spectrum> spectrum_;
    // Merges the changes of one turn of the event loop into one spectrum.
    QTimer* spectrumTimer_ = nullptr;

    float dx2 = 0;
    float dy2 = 0;
    float rt2 = 0;
    bool NowmouseDown = false;
    bool Lon = false;
    bool Ron = false;
    float Mx = 0;
    float My = 0;
    float rtb = 0;
    platform::ColorButton* cbutton = nullptr;
    int figure1 = 0;
    int figure2 = 0;
    bool wholeArea_ = false; // the scene's "画面の端まで"
    std::vector<scene::Motion> motion_; // kept from the scene opened, so that saving keeps it
    bool playing_ = false;
    double playedSeconds_ = 0; // into the motion where it last paused
    double resumedAt_ = 0;     // the clock's time when it last started playing
    std::function<double()> clock_;
    QTimer* playTimer_ = nullptr; // repaints at the screen's rate while playing

    SceneHistory history_;
    scene::Scene settled_;
    platform::TrackBar* heldSlider_ = nullptr;
};

// The single main window, set when the application creates it.
extern TOndulaFrom* OndulaFrom;

} // namespace ondula::app
