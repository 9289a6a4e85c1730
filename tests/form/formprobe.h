/*
 * Gives the tests reach into the form's members. It returns writable references to dx2, dy2 and
 * rt2, copies of the other fields, and the export progress object through its pointer, which must
 * then be non-null. Each call reads the form held by reference at that moment.
 */
#pragma once

#include "exportprogress.h"
#include "ondulafrom.h"

// Reads and sets the form's private state for the tests.
struct FormProbe {
    ondula::app::TOndulaFrom& f;

    float& dx2() { return f.dx2; }
    float& dy2() { return f.dy2; }
    float& rt2() { return f.rt2; }
    bool NowmouseDown() const { return f.NowmouseDown; }
    bool Lon() const { return f.Lon; }
    bool Ron() const { return f.Ron; }
    float Mx() const { return f.Mx; }
    float My() const { return f.My; }
    float rtb() const { return f.rtb; }
    ondula::platform::ColorButton* cbutton() const { return f.cbutton; }
    int figure1() const { return f.figure1; }
    int figure2() const { return f.figure2; }
    ondula::app::ExportProgress& exportProgress() { return *f.exportProgress_; }
};
