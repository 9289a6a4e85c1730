// What each control does and what it is called, for its tool tip and for
// assistive tools, and the words that describe the pattern as it is now.
// The sliders' words come from the parameters' table.
#include "ondulafrom.h"

#include "colorbutton.h"
#include "colorpanel.h"
#include "paintbox.h"
#include "panel.h"
#include "scene.h"
#include "scenewriter.h"
#include "trackbar.h"

#include <QListWidget>
#include <QPushButton>

namespace ondula::app {

using platform::ColorButton;
using platform::ColorPanel;
using scene::SceneSlider;
using scene::kSceneSliders;

namespace {

struct Words {
    QWidget* control;
    QString name; // for assistive tools; empty where the control's own text serves
    QString toolTip;
};

// What a figure list offers, from the kinds' rows: the first two show, the
// rest follow below them.
QString figureChoice(const char* family)
{
    QStringList kinds;
    for (const scene::FigureKind& kind : scene::kFigureKinds)
        kinds << QString::fromUtf8(kind.listText);
    return QStringLiteral("%1の図形を選びます: %2\n下の図形へは上下の矢印キーかホイールで")
        .arg(QString::fromUtf8(family), kinds.join(QStringLiteral("、")));
}

void give(const Words& words)
{
    if (!words.name.isEmpty())
        words.control->setAccessibleName(words.name);
    words.control->setToolTip(words.toolTip);
}

} // namespace

void TOndulaFrom::describeControls()
{
    for (const SceneSlider& row : kSceneSliders) {
        platform::TrackBar* bar = trackBarOf(row.slider);
        give({bar, QString::fromUtf8(row.slider.label), QString::fromUtf8(row.slider.purpose)});
        bar->setValueText([&slider = row.slider](float value) { return scene::valueWording(slider, value); });
    }

    const QString opensPanel = QStringLiteral("\n押すと下に色の選択が開き、もう一度押すと閉じます");
    const Words words[] = {
        {ColorButton2, QStringLiteral("曲線1の色"), QStringLiteral("曲線1（動かせる方）の線の色。") + opensPanel},
        {ColorButton1, QStringLiteral("曲線2の色"), QStringLiteral("曲線2（中央に固定）の線の色。") + opensPanel},
        {ColorButton3, QStringLiteral("背面の色"), QStringLiteral("背面の色。") + opensPanel},
        {ListBox1, QStringLiteral("曲線1の形"), figureChoice("曲線1")},
        {ListBox2, QStringLiteral("曲線2の形"), figureChoice("曲線2")},
        {CornerButton1, {},
         QStringLiteral("絵を画像ファイルに保存します (Ctrl+S)\n形式と大きさは保存の画面で選べます")},
        {Panel2, {},
         QStringLiteral("左ボタンでドラッグ: 曲線1を動かします\n"
                        "右ボタン（または Shift と中ボタン）でドラッグ: 曲線1を中央の周りに回します")},
        {ColorPanel1, QStringLiteral("色の選択"), QStringLiteral("押した色のボタンの色を選びます")},
        {Button1, QStringLiteral("色の選択を閉じる"), QStringLiteral("色の選択を閉じます")},
    };
    for (const Words& w : words)
        give(w);

    ColorPanel1->setPartTexts(ColorPanel::Part::Field, QStringLiteral("彩度と輝度"),
                              QStringLiteral("左右で彩度を、上下で輝度を選びます"));
    ColorPanel1->setPartTexts(ColorPanel::Part::HueBar, QStringLiteral("色相"),
                              QStringLiteral("色相を選びます（上から下へ、赤から一周して赤まで）"));
    ColorPanel1->setPartTexts(ColorPanel::Part::OpacityBar, QStringLiteral("不透明度"),
                              QStringLiteral("左ほど透明に、右ほど不透明になります"));

    pb1->setAccessibleName(QStringLiteral("干渉縞の絵"));
}

void TOndulaFrom::describePattern()
{
    const scene::Scene now = currentScene();
    const auto family = [](const char* name, render::Figure figure, render::TAlphaColor color) {
        return QStringLiteral("%1: %2 %3")
            .arg(QString::fromUtf8(name), QString::fromUtf8(scene::kindOf(figure).listText), scene::colorText(color));
    };
    const QString description = family("曲線1", now.first.figure, now.first.color) + QStringLiteral(", ")
                                + family("曲線2", now.second.figure, now.second.color)
                                + QStringLiteral(", 背面: ") + scene::colorText(now.background);
    // Setting it announces a change to assistive tools; only a real one.
    if (description != pb1->accessibleDescription())
        pb1->setAccessibleDescription(description);
}

} // namespace ondula::app
