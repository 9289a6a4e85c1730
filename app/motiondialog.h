#pragma once

#include "scene.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace ondula::platform {
class CurvePlot;
}

namespace ondula::app {

// Edits a scene's motions: one row for each value that can move, saying
// whether it moves, between which values or by how much about its own, over
// what period, how it repeats and eases, and at which phase it starts, with
// its curve over one period. OK is refused, with a message, while a moving
// row holds values a scene file would not take.
class MotionDialog : public QDialog {
public:
    MotionDialog(const scene::Scene& scene, QWidget* parent);

    // The motions as the rows give them now: those the scene had first, in
    // its order, then new ones in the rows' order. Only for rows that read;
    // see problem().
    std::vector<scene::Motion> motions() const;
    // Why the rows cannot be taken as they are, in Japanese; empty when they can.
    QString problem() const;

    void accept() override;

private:
    struct Row {
        scene::Moved what;
        QCheckBox* moves;
        QComboBox* how; // between two values, or about the scene's own
        QLineEdit* from;
        QLineEdit* to;
        QLineEdit* amplitude;
        QLineEdit* period;
        QComboBox* repeat;
        QComboBox* easing;
        QLineEdit* phase;
        platform::CurvePlot* curve;
    };

    void addRow(QGridLayout& grid, const scene::MovedRow& moved, const scene::Motion* motion);
    // The row's motion, or why its fields do not read as numbers.
    std::optional<scene::Motion> motionOf(const Row& row, QString* fault) const;
    QString rowProblem(const Row& row) const;
    // Enables the row's fields as its choices allow and redraws its curve.
    void refresh(Row& row);

    scene::Scene scene_;
    std::vector<Row> rows_;
};

} // namespace ondula::app
