/*
 * Builds the help window's page as one HTML string, one helper per section, each returning a
 * finished fragment. Tables are assembled from rows, and several sections are filled from the
 * program's own data rather than fixed text: the figure kinds and slider parameters, the form's
 * actions and their keys, and the output formats. As a result, the page follows any change to
 * those lists. helpHtml joins the sections under headings, with the escaped version in the title.
 */
#include "helptext.h"

#include "fileformat.h"
#include "formactions.h"
#include "parameters.h"

#include <QKeySequence>
#include <QStringList>

namespace ondula::app {

using output::FormatKind;
using output::FormatRow;
using output::formats;
using scene::kCrossing;
using scene::kFigureKinds;
using scene::kFineness;
using scene::kRatio;
using scene::kThickness;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QString row(const QString& what, const QString& does)
{
    // The two-argument arg fills both placeholders in one pass, so a "%" inside the description is
    // never read as a further placeholder. Both cells are inserted as markup, so callers pass
    // HTML.
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(what, does);
}

QString table(const QStringList& rows)
{
    // Rows are joined with no separator, since each row is already a complete <tr> element.
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">%1</table>").arg(rows.join(QString()));
}

QString keysText(const QList<QKeySequence>& keys)
{
    QStringList names;
    // Native key names can contain characters such as "&" or "<", so they are escaped to stay
    // plain text inside the HTML table.
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText).toHtmlEscaped();
    return names.join(QStringLiteral("、"));
}

// Three significant digits in 'g' form: 0.25 gives "0.25", 1.23456 gives "1.23", and 1000 gives
// "1e+03".
QString number(double value) { return QString::number(value, 'g', 3); }

QString controls()
{
    QStringList figures;
    // Each figure kind's list text is quoted with 「」 and then joined into the list row's
    // description.
    for (const scene::FigureKind& kind : kFigureKinds)
        figures << QStringLiteral("「%1」").arg(u(kind.listText));
    return table({
        row(QStringLiteral("曲線1、曲線2：色のボタン"),
            QStringLiteral("その族の線の色を選ぶ色パネル（彩度と輝度の面、色相のバー、不透明度のバー）を"
                           "パラメーターの下に開きます。選んだ色はすぐに表示されます。同じボタンをもう一度"
                           "押すか「×」で閉じ、別の色のボタンを押すとパネルはその色に移ります。")),
        row(QStringLiteral("曲線1、曲線2：リスト"),
            QStringLiteral("その族の図形の種類：%1。見えているのは初めの二つで、ほかの図形へは"
                           "スクロールバー、ホイール、上下の矢印キーで移れます。")
                .arg(figures.join(QStringLiteral("、")))),
        row(u(kCrossing.label),
            QStringLiteral("どちらの族がどの交差で上になるか。二つの族の線を描く順をずらします。"
                           "範囲は描画領域の幅と%1によって決まります。")
                .arg(u(kFineness.label))),
        row(u(kRatio.label), QStringLiteral("曲線1の間隔と曲線2の間隔の比。左端 %1、中央で等しく、右端 %2。")
                                 .arg(scene::valueWording(kRatio, kRatio.min), scene::valueWording(kRatio, kRatio.max))),
        row(u(kFineness.label), QStringLiteral("曲線2の間隔。左端 %1 ピクセルから右端 %2 ピクセルまで。")
                                    .arg(number(kFineness.max), number(kFineness.min))),
        row(u(kThickness.label), QStringLiteral("線の幅を、それぞれの族の間隔に対する割合で。%1 から %2 まで。")
                                     .arg(number(kThickness.min), number(kThickness.max))),
        row(QStringLiteral("背面"), QStringLiteral("背景の色のボタン。同じ色パネルを開きます。")),
        row(QStringLiteral("画像の保存"),
            QStringLiteral("絵をファイルに保存します。形式はファイル名の拡張子で決まります（下の表）。"
                           "保存ダイアログの「大きさ」で絵の大きさを選べます。")),
    });
}

QString mouse()
{
    return QStringLiteral(
        "<ul>"
        "<li>左ボタンでドラッグ（Shift を押していてもいなくても）：曲線1を動かします。</li>"
        "<li>右ボタンでドラッグ、または Shift を押したまま中ボタンでドラッグ：曲線1を描画領域の中心のまわりに回します。</li>"
        "<li>ドラッグ中に別のボタンを押すと、そのボタンの操作に切り替わります。どれかのボタンを離すか、"
        "描画領域から出るとドラッグは終わります。</li>"
        "<li>ファイルを窓にドロップすると、そのシーンを開きます。</li>"
        "<li>操作部の地の部分（操作部品の上でないところ）を右クリックすると、メニューが開きます。</li>"
        "</ul>");
}

QString keys()
{
    QStringList rows;
    // One table row for each form action: its keys, joined with "、", and its text. Any action
    // added to formActions() appears here without editing this function.
    for (const FormAction& action : formActions())
        rows << row(keysText(action.keys), u(action.text));
    // Keys handled by the widgets themselves rather than by form actions are listed by hand after
    // the action rows.
    rows << row(keysText(contextMenuKeys()), QStringLiteral("このメニューを開きます"))
         << row(QStringLiteral("Tab、Shift+Tab"), QStringLiteral("操作部品の間でフォーカスを移します"))
         << row(QStringLiteral("スライダーで ←、↑ / →、↓"), QStringLiteral("一目盛り下げる / 上げる"))
         << row(QStringLiteral("スライダーで PgUp / PgDown"), QStringLiteral("範囲の 10 分の 1 だけ下げる / 上げる"))
         << row(QStringLiteral("スライダーで Home、End"), QStringLiteral("左端、右端へ"))
         << row(QStringLiteral("色のボタンで Space、Enter、Return"), QStringLiteral("ボタンを押します（色パネルを開く、閉じる）"))
         << row(QStringLiteral("「画像の保存」で Space"), QStringLiteral("ボタンを押します"))
         << row(QStringLiteral("リストで ↑、↓"), QStringLiteral("図形の種類を選びます"));
    // The undo paragraph follows the key table, outside it.
    return table(rows)
        + QStringLiteral("<p>元に戻す・やり直しは、スライダーのキー一回やつまみのドラッグ一回、リストの選択、"
                         "色パネルを開いてから閉じるまで、描画領域でのドラッグ、開いたり貼り付けたりしたシーンを"
                         "それぞれ一手とし、最後の 1000 手を覚えています。</p>");
}

QString fringes()
{
    return QStringLiteral(
        "<p>F2（メニューの「縞の予測」）で、理論が予測するモアレ縞の中心を白と黒の細い破線で描画領域に重ね、"
        "左上にその数値を示します。それぞれの族の線に連続した番号 φ（同心円なら中心からの距離 ÷ 間隔、"
        "平行線なら基準線からの距離 ÷ 間隔）を振ると、二つの番号の差 φ₁ − φ₂ が整数になる曲線の上で"
        "両方の線が重なり、縞がいちばん明るくなります。平行線どうしでは縞も等間隔の直線で、間隔は"
        "1 ÷ |f₁ − f₂|（f は線の法線 ÷ 間隔）、その間隔（ピクセルと 96 dpi でのミリメートル）と向き"
        "（x 軸から時計回りの度）を示し、ほかの組み合わせでは曲線の種類（双曲線、楕円、放物線、円、曲線）を、"
        "縞ができないときは「縞なし」を示します。同心円どうしでは、それに加えて二つの中心の距離を曲線2の間隔で"
        "測った数と、中心を結ぶ線分を横切る縞の本数（中心を通る縞は数えません）を、同心円と平行線では円の中心から"
        "最も近い縞までの距離を示します。予測は画面だけのもので、保存する画像にもコピーにも入りません。</p>");
}

// The views beside the picture itself.
QString views()
{
    // This section has no heading of its own; helpHtml places it straight after fringes() in the
    // same slot.
    return QStringLiteral(
        "<p>F3（メニューの「遠目」）で、曲線の一本一本が見分けられないほど遠くから見た模様を示します："
        "粗い方の曲線の間隔の半分を σ とするガウスぼかしに近いフィルタ（間隔の 3 分の 1 の升目で平均し、"
        "そこで幅をそろえた箱形のぼかしを縦横に 3 回ずつかけ、画素へ直線で補間します）で、曲線は消え、"
        "モアレだけが残ります。平均の色は元の絵と同じです。ドラッグにもスライダーにもついてきます。"
        "画面だけのもので、保存する画像にもコピーにもシーンにも入りません"
        "（ondula-render --far で画像のファイルに書けます。そのファイルのシーンは遠目であることを記します）。</p>"
        "<p>F4（メニューの「スペクトル…」）で、描画領域の絵の 2 次元フーリエ変換の大きさを対数で、中心を周波数 0 として"
        "別の窓に示します（明るさの平均を引き、ハン窓をかけています）。平行線ではそれぞれの族の周波数ベクトル f₁、f₂ と"
        "その倍音（橙は曲線1、水色は曲線2）、同心円では 1/間隔 の円、平行線どうしではモアレの f₁ − f₂（黄）に印と名前を"
        "付けます。ドラッグにもスライダーにもついてきます。窓の「ファイル」メニューの「画像の保存…」で PNG に保存でき、"
        "ondula-render --spectrum でも同じ絵のスペクトルを書けます。幅か高さが 4096 ピクセルを超える絵は求めません。</p>");
}

QString saving()
{
    return QStringLiteral(
        "<p>保存ダイアログの「大きさ」（Alt+Z）で絵の大きさを選びます：「画面と同じ」（画面に見えている画素）、"
        "×2、×4、「幅を指定」（幅をピクセルで。高さは描画領域の形に従います）、「印刷の大きさ」（幅をミリメートルで、"
        "解像度を dpi で）。右に、その選択で何ピクセルになるかを示します。1 以上の整数でない幅や、正の数でない"
        "ミリメートルや dpi は、保存するときに理由を示して断り、何も書きません。SVG、PDF、EPS はどの大きさでも"
        "同じ線のファイルで、画素の数の代わりにそう示します（印刷の大きさはページの大きさになります）。</p>"
        "<p>「曲線」（Alt+L）は「両方」、「曲線1だけ」、「曲線2だけ」、「別々のファイル」（NAME-1 と NAME-2 の二つの"
        "ファイル）から選びます。一つの曲線だけのファイルは、透明を持てる形式では透明の上に、持てない形式では背景の"
        "色の上に描きます。「トンボ」は四隅に黒い十字のトンボ（幅 6 mm、線 0.2 mm、端から 7 mm）を加えます。"
        "どれも、どのファイルにも絵全体のシーンが入ります。</p>"
        "<p>背景の色が半透明のとき、描画領域では透けた部分を明るい市松模様の上に示します。透明を持てる形式"
        "（PNG、TIFF、BMP、WebP、SVG）は透明をそのまま保存し、持てない形式（JPEG、PDF と EPS の紙、"
        "ondula-render の動画）は白の上に重ねた色で保存します。GIF が持てるのは完全な透明だけです。</p>");
}

QString printing()
{
    return QStringLiteral(
        "<p>Ctrl+P で印刷ダイアログを開き、絵を線のまま印刷します。大きさは保存ダイアログで最後に選んだ"
        "「印刷の大きさ」、なければ描画領域を 1 インチ 96 ピクセルとした大きさで、用紙の中央に置きます。"
        "ダイアログの「模様」のページの「用紙に合わせる」は、形を保ったまま印刷できる範囲いっぱいに広げます。"
        "「曲線ごとに1ページ」は、1 ページ目に曲線1だけを、2 ページ目に曲線2だけを、背景なしでトンボを付けて"
        "印刷します。2 枚を OHP フィルムに 100 %（合わせずに）で印刷し、トンボを重ねて置き、一枚をずらしたり"
        "回したりするとモアレが見えます。絵が用紙より大きいときは、はみ出す部分（トンボも）が印刷されないことを"
        "先に示し、「用紙に合わせて印刷」「このまま印刷」「キャンセル」から選べます。</p>");
}

QString renderCommand()
{
    return QStringLiteral(
        "<p>もう一つのプログラム ondula-render は、窓もディスプレイも使わずに同じ絵をコマンドラインから描きます："
        "<code>ondula-render -s 保存した.ondula --width 8000 poster.png</code>。シーン（-s、.ondula ファイルか "
        "Ondula で保存した絵）に各オプション（大きさ、細かさ、間隔の比、線の太さ、交差位置、図形、色、移動と回転）を"
        "重ね、出力ファイルの拡張子の形式で書きます。--layers と --marks で曲線ごとのファイルとトンボ、--frames と "
        "--fps でアニメーション（GIF、MP4、WebM、連番のファイル）、--analyse で縞の種類と数値を出します。"
        "大きな PNG と TIFF は帯ごとに描いて書くので、メモリに収まらない大きさも描けます。端末では進み具合と残り時間を"
        "示します。オプションの一覧は <code>ondula-render -h</code> で見られます。</p>");
}

QString kindText(FormatKind kind)
{
    // The switch has no default, so the compiler can warn when a new kind is added. A value
    // outside the enum reaches the empty return below.
    switch (kind) {
    case FormatKind::Raster: return QStringLiteral("画素の絵");
    case FormatKind::Vector: return QStringLiteral("ベクター（線の一本一本）");
    case FormatKind::Scene: return QStringLiteral("シーンの文字列だけ");
    }
    return {};
}

QString fileFormats()
{
    // The header row goes first, so the format rows follow it in the order formats() gives.
    QStringList rows{QStringLiteral("<tr><th>形式</th><th>拡張子</th><th>中身</th><th>シーン</th></tr>")};
    for (const FormatRow& format : formats()) {
        // A scene-kind file is itself the scene. Any other format either names where it carries
        // the scene or says that it carries none.
        const QString carries = format.kind == FormatKind::Scene ? QStringLiteral("ファイルそのもの")
                                : format.carriesScene()
                                    ? QStringLiteral("含みます（%1）").arg(u(format.carries))
                                    : QStringLiteral("含みません");
        rows << QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(u(format.name), format.dottedExtensions().join(QStringLiteral("、")), kindText(format.kind),
                         carries);
    }
    // The format table is followed by a paragraph explaining what a scene is.
    return table(rows)
        + QStringLiteral("<p>シーンとは、絵のすべての状態（図形、色、スライダー、曲線1の移動と回転、描画領域の大きさ）を"
                         "表す短い JSON の文字列です。シーンを含むファイルは「開く」で開けます。</p>");
}

} // namespace

QString helpHtml(const QString& version)
{
    // The multi-argument arg replaces %1 to %9 in one pass. Text inside the sections, such as "100
    // %" in the printing section, is therefore never taken as a placeholder, which chained single
    // arg calls could do. The version is escaped because it is inserted into the title markup.
    return QStringLiteral("<h2>Ondula %1</h2>"
                          "<p>二つの図形の族を一本ずつ重ねて描き、重なりに生まれる干渉縞"
                          "（モアレ）を見るプログラムです。曲線1はマウスで動かしたり回したりでき、曲線2は"
                          "いつも中央にあります。</p>"
                          "<h3>操作部</h3>%2"
                          "<h3>マウス（描画領域で）</h3>%3"
                          "<h3>キー</h3>%4"
                          "<h3>縞の予測</h3>%5"
                          "<h3>保存</h3>%6"
                          "<h3>印刷</h3>%7"
                          "<h3>ファイル形式</h3>%8"
                          "<h3>ondula-render</h3>%9")
        .arg(version.toHtmlEscaped(), controls(), mouse(), keys(), fringes() + views(), saving(), printing(), fileFormats(),
             renderCommand());
}

} // namespace ondula::app
