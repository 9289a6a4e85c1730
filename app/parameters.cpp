// The figure-kind lists, the sliders, the reach of rings and lines and the
// drawing area's resize: they keep the figure kinds and the
// crossing-position range up to date and leave the drawing to the next
// paint.
#include "ondulafrom.h"

#include "numbers.h"

#include "paintbox.h"
#include "panel.h"
#include "scene.h"
#include "trackbar.h"

#include <QListWidget>

namespace ondula::app {

using render::spacingOf;
using scene::crossingMax;

namespace {

// The selected row, or -1 with none selected.
int itemIndex(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

} // namespace

void TOndulaFrom::ListBox1Change(QObject* /*Sender*/)
{
    figure1 = itemIndex(ListBox1);
    describePattern();
    pb1->update();
}

void TOndulaFrom::ListBox2Change(QObject* /*Sender*/)
{
    figure2 = itemIndex(ListBox2);
    describePattern();
    pb1->update();
}

// A step of its own in the history, as a list choice is.
void TOndulaFrom::toggleWholeArea()
{
    settleChange();
    wholeArea_ = !wholeArea_;
    pb1->update();
    settleChange();
}

void TOndulaFrom::sbRintervalChange(QObject* /*Sender*/)
{
    pb1->update();
    setBalanceMinMax();
}

void TOndulaFrom::sbRwidthChange(QObject* /*Sender*/) { pb1->update(); }

void TOndulaFrom::tbBalanceChange(QObject* /*Sender*/) { pb1->update(); }

void TOndulaFrom::tbRatioChange(QObject* /*Sender*/) { pb1->update(); }

// Qt repaints a resized widget itself.
void TOndulaFrom::Panel2Resize(QObject* /*Sender*/) { setBalanceMinMax(); }

// The crossing position can reach as many members as fit across the
// drawing area's width. Shrinking the range pulls the position in silently.
void TOndulaFrom::setBalanceMinMax()
{
    tbBalance->setMax(crossingMax(
        Panel2->width(), spacingOf(sbrinterval->Min(), sbrinterval->Max(), sbrinterval->Value())));
    tbBalance->setMin(-tbBalance->Max());
}

} // namespace ondula::app
