#pragma once

namespace ondula::platform {

// Makes our own widgets known to assistive tools (screen readers through
// AT-SPI): each reports its role, and its value where it has one, and takes
// its name and description from the widget's accessibleName(),
// accessibleDescription() or toolTip(), which the window words. The track
// bar is a slider with its value and the value's text; the colour button a
// button, checked while it stays pressed, whose value and description give
// its colour as "#AARRGGBB"; the colour panel a colour chooser whose three
// parts are children of their own; the paint box a graphic. Each of these
// widgets installs it as it is made, before Qt can ask for an interface
// and keep a plain one; installing it again does nothing.
void installAccessibility();

} // namespace ondula::platform
