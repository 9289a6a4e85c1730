// The three colour buttons share one colour panel: a pressed button has
// the panel open on its colour, and the user's changes go straight into it.
#include "ondulafrom.h"

#include "colorbutton.h"
#include "colorpanel.h"
#include "paintbox.h"

namespace ondula::app {

using platform::ColorButton;

void TOndulaFrom::ColorButton1Click(QObject* Sender)
{
    if (auto* button = qobject_cast<ColorButton*>(Sender))
        cbutton = button;
    if (!cbutton)
        return;
    // The click has already toggled the button.
    ColorPanel1->setColor(cbutton->Color());
    for (ColorButton* other : {ColorButton1, ColorButton2, ColorButton3})
        if (other != cbutton)
            other->setIsPressed(false);
    // A closed panel leaves no button pressed: a keyboard click on a
    // released button closes the panel that another one held open.
    setColorPanelVisible(cbutton->IsPressed());
}

void TOndulaFrom::ColorPanel1Change(QObject* /*Sender*/)
{
    if (cbutton)
        cbutton->setColor(ColorPanel1->Color());
    describePattern();
    pb1->update();
}

void TOndulaFrom::Button1Click(QObject* /*Sender*/)
{
    setColorPanelVisible(false);
    if (cbutton)
        cbutton->setIsPressed(false);
}

} // namespace ondula::app
