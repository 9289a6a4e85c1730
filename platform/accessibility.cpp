/*
 * Installs a factory that Qt consults for each object's accessible interface. The factory hands
 * the program's track bar, colour button, colour panel and paint box interfaces of their own, and
 * leaves every other object to Qt. The panel's interface registers one interface for each of its
 * parts when it is made, keeps their ids in child order, answers child queries from them and
 * deletes them when it goes. Each part watches the panel through a QPointer, so once the panel is
 * destroyed the part reports itself invalid and answers with empty values instead of touching it.
 */
#include "accessibility.h"

#include "colorbutton.h"
#include "colorpanel.h"
#include "paintbox.h"
#include "scenewriter.h"
#include "trackbar.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>
#include <cmath>

namespace ondula::platform {

namespace {

// Adds a value interface to the widget, so tools can both read the bar's value and set it.
class AccessibleTrackBar final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleTrackBar(TrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    // Hands out this object for the value interface and leaves every other interface type to the
    // widget base.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The Value text comes from the bar's own valueText; every other text comes from the widget.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? bar()->valueText() : QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->Value(); }
    // A value written by an assistive tool is converted to float and passed to setValueAsUser.
    void setCurrentValue(const QVariant& value) override { bar()->setValueAsUser(value.toFloat()); }
    QVariant maximumValue() const override { return bar()->Max(); }
    QVariant minimumValue() const override { return bar()->Min(); }
    // The smallest step a tool may take is the bar's Frequency.
    QVariant minimumStepSize() const override { return bar()->Frequency(); }

private:
    TrackBar* bar() const { return static_cast<TrackBar*>(widget()); }
};

class AccessibleColorButton final : public QAccessibleWidget {
public:
    explicit AccessibleColorButton(ColorButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        // Starts from the widget's own state and sets only the two flags. A button that does not
        // stay pressed is reported neither checkable nor checked.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->StaysPressed();
        state.checked = button()->IsPressed();
        return state;
    }

    // The colour leads the description, so that a reader that speaks only
    // the name and the description still says it.
    QString text(QAccessible::Text t) const override
    {
        const QString colour = scene::colorText(button()->Color());
        switch (t) {
        case QAccessible::Value:
            return colour;
        case QAccessible::Description: {
            const QString more = QAccessibleWidget::text(t);
            // If the widget has no description of its own, the description is the colour alone;
            // otherwise it is the colour, a line break, then the widget's description.
            return more.isEmpty() ? colour : colour + u'\n' + more;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    ColorButton* button() const { return static_cast<ColorButton*>(widget()); }
};

// The panel's parts, in the order of its children.
constexpr std::array kPanelParts{ColorPanel::Part::Field, ColorPanel::Part::HueBar, ColorPanel::Part::OpacityBar};

// One part of a colour panel. It has no widget of its own; the panel's
// interface owns it. The bars report their values (the hue in degrees
// round the circle, the opacity from 0 to 1); the field, which sets two
// values at once, has them in its text, saturation first. The panel takes
// its colour from the pointer alone, so the values are read only.
class AccessibleColorPart final : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    // The panel is held through a QPointer, which becomes null when the panel is destroyed;
    // isValid, text, rect, state and value all test it.
    AccessibleColorPart(ColorPanel* panel, ColorPanel::Part part) : panel_(panel), part_(part) {}

    bool isValid() const override { return panel_; }
    // A part has no QObject of its own.
    QObject* object() const override { return nullptr; }
    // The window is borrowed from the panel's interface, and is null once the panel is gone.
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(panel_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the two bars offer a value interface. The field returns null, so tools read its two
        // numbers from the Value text.
        if (type == QAccessible::ValueInterface && part_ != ColorPanel::Part::Field)
            return static_cast<QAccessibleValueInterface*>(this);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!panel_)
            return {};
        switch (t) {
        case QAccessible::Name:
            return panel_->partName(part_);
        case QAccessible::Description:
            return panel_->partToolTip(part_);
        case QAccessible::Value:
            return valueText();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!panel_)
            return {};
        // rectOf gives panel coordinates; only the top-left corner is mapped to the screen, and
        // the size is kept.
        const QRect local = panel_->rectOf(part_);
        return {panel_->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::Role role() const override
    {
        return part_ == ColorPanel::Part::Field ? QAccessible::Graphic : QAccessible::Slider;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Reported invisible when the panel is gone or hidden. It is always read-only, which
        // matches setCurrentValue doing nothing.
        state.invisible = !panel_ || !panel_->isVisible();
        state.readOnly = true;
        return state;
    }

    QVariant currentValue() const override { return value(); }
    void setCurrentValue(const QVariant&) override {}
    // The hue bar's range ends at 360 degrees; every other part's range ends at 1.
    QVariant maximumValue() const override { return part_ == ColorPanel::Part::HueBar ? 360.0 : 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    double value() const
    {
        if (!panel_)
            return 0;
        // The panel keeps its hue as a fraction of the circle, so a hue of 0.25 reports 90.
        return part_ == ColorPanel::Part::HueBar ? panel_->Hue() * 360.0 : panel_->Opacity();
    }

    // Called only from text(), which has already returned early if the panel is gone.
    QString valueText() const
    {
        const auto fraction = [](float f) { return QString::number(f, 'f', 2); };
        switch (part_) {
        case ColorPanel::Part::Field:
            // For example, a saturation of 0.5 and a luminance of 0.25 read "0.50, 0.25".
            return fraction(panel_->Saturation()) + QStringLiteral(", ") + fraction(panel_->Luminance());
        case ColorPanel::Part::HueBar:
            // Rounded to whole degrees: a hue of 0.5 gives 180, so the text reads "180°".
            return QString::number(std::lround(value())) + u'°';
        case ColorPanel::Part::OpacityBar:
            return fraction(panel_->Opacity());
        case ColorPanel::Part::None:
            break;
        }
        return {};
    }

    QPointer<ColorPanel> panel_;
    ColorPanel::Part part_;
};

class AccessibleColorPanel final : public QAccessibleWidget {
public:
    explicit AccessibleColorPanel(ColorPanel* panel) : QAccessibleWidget(panel, QAccessible::ColorChooser)
    {
        // Registered interfaces belong to Qt's registry. Only their ids are kept, in the same
        // order as kPanelParts, so a child's index maps straight to its part.
        for (std::size_t i = 0; i < kPanelParts.size(); ++i)
            parts_[i] = QAccessible::registerAccessibleInterface(new AccessibleColorPart(panel, kPanelParts[i]));
    }

    ~AccessibleColorPanel() override
    {
        // Removes the parts from the registry together with the panel's interface, so no id in
        // parts_ outlives it.
        for (const QAccessible::Id id : parts_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(parts_.size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::accessibleInterface(parts_[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares interface pointers with each child in turn. Anything that is not one of the
        // parts gives -1.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        auto* panel = static_cast<ColorPanel*>(widget());
        // The point arrives in screen coordinates and is mapped into the panel before partAt is
        // asked. A gap between parts yields None, and so no child.
        const ColorPanel::Part part = panel->partAt(panel->mapFromGlobal(QPoint(x, y)));
        for (int i = 0; i < childCount(); ++i)
            if (kPanelParts[static_cast<std::size_t>(i)] == part)
                return child(i);
        return nullptr;
    }

private:
    std::array<QAccessible::Id, kPanelParts.size()> parts_{};
};

// The class name is ignored: the widget's type is found by qobject_cast. A null result leaves the
// object to Qt's other factories and its own interfaces.
QAccessibleInterface* ourWidgets(const QString& /*className*/, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto* bar = qobject_cast<TrackBar*>(object))
        return new AccessibleTrackBar(bar);
    if (auto* button = qobject_cast<ColorButton*>(object))
        return new AccessibleColorButton(button);
    if (auto* panel = qobject_cast<ColorPanel*>(object))
        return new AccessibleColorPanel(panel);
    // The paint box needs no interface of its own, only the Graphic role.
    if (auto* box = qobject_cast<PaintBox*>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // A function-local static is initialised exactly once, even across threads, so the factory is
    // installed once however many widgets call this.
    static const bool installed = [] {
        QAccessible::installFactory(ourWidgets);
        return true;
    }();
    (void)installed;
}

} // namespace ondula::platform
