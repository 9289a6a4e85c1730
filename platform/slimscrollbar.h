#pragma once

class QAbstractScrollArea;

namespace ondula::platform {

// Gives a small scroll area a vertical scroll bar `width` pixels wide, drawn
// in the application's style: enough to show that it holds more than it
// shows, while the area's designed width stays its text's.
void useSlimScrollBar(QAbstractScrollArea* area, int width);

} // namespace ondula::platform
