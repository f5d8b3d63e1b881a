/*
 * Holds the wording and layout of the manual's six pages, with one function per page and positions
 * fixed by hand. DrawPage() clears the canvas, resets the text style and runs the page's function,
 * which draws through PageCanvas. Each paragraph states how many lines it must take, so a
 * rewording that wraps differently throws instead of running into what lies below. Text runs on
 * from one page to the next, so neighbouring pages have to be edited together.
 */
#include "pages.h"

#include "platform/window/runtime_error.h"

namespace manualgen {

namespace {

using platform::Rgb;

// Indents are made of half-width blanks, each 7 pixels wide at size 14, so eight of them move the
// text 56 pixels.
constexpr const char* kB2 = "  ";        // section headings
constexpr const char* kB3 = "   ";       // the pattern-registration paragraphs
constexpr const char* kB4 = "    ";      // page 0, paragraph A
constexpr const char* kB8 = "        ";  // body text
// Eight blanks and a full-width dot take 8 + 2 = 10 cells, the width of kB10, so an item's further
// lines align with its first.
constexpr const char* kItem = "        ・";
constexpr const char* kB10 = "          ";
constexpr const char* kB15 = "               ";

// An item title at x 5: blanks, the dot, blanks, the title.
std::string Title(const char* title) { return std::string("    ・    ") + title; }

// Leaves size 14 and normal weight behind whatever was set before, so paragraphs can follow
// directly.
void Heading16(PageCanvas& c, int x, int y, const char* text) {
    c.SetSize(16);
    c.SetBold(true);
    c.Text(x, y, text);
    c.SetSize(14);
    c.SetBold(false);
}

// The title relies on the size 16 that DrawPage() sets for page 0. The body size must be set
// before the first paragraph, whose wrapping assumes it.
void Page0(PageCanvas& c) {
    c.SetBold(true);
    c.Text(0, 10, " Sorvan.dll及びInkmoorの概要");
    c.SetSize(14);
    c.SetBold(false);
    c.Paragraph(0, 30, 18, 8, kB4, kB4,
                "Sorvan.dll は手書き文字の切り出しを行うライブラリ（DLL）の名称で、"
                "本システム（Linux）では共有ライブラリ libSorvan.so です。"
                "Inkmoor は Sorvan.dll を利用する手書き文字認識アプリケーションの名称です。"
                "コンピュータに接続せずに使うデジタルペンやデジタイザーは、筆跡をリムーバブル"
                "ディスクに蓄えます。これをコンピュータへ「ＵＰＬＯＡＤ」しても得られる"
                "のは筆跡の生データだけです。Sorvan.dll と Inkmoor は手書き文字認識技術を"
                "応用して、枠なし（フリーハンド）で自由に書かれた筆跡を文字に切り出します。"
                "両者の機能及び特徴を以下に述べます。");
    c.Text(0, 178, std::string(kB2) + "（１）機能及び特徴");
    const char* items[6] = {
        "誤って認識された文字だけを編集（挿入、削除、訂正）すればよいので、全文を"
        "打ち直すよりも作業が大幅に軽くなります。",
        "文字切り出しをDLLにしてあるので、どのプログラム言語で書かれたアプリケー"
        "ションからも簡単に利用できます。",
        "誤って認識された文字を辞書及び文字認識ライブラリに登録することで、文字切り"
        "出しの精度が上がっていきます。",
        "作成した文書は、他の文書に貼り付けたり、ファイルに保存したりできます。"
        "画像としても保存できます。",
        "デジタルペンやデジタイザーなどのメモリに蓄えた筆跡を、コンピュータへアップ"
        "ロードして認識できます。",
        "コンピュータに接続したデジタルペンやデジタイザーで筆跡を入力し、その場で"
        "認識できます（オンラインモード）。",
    };
    // Every item must wrap to exactly two lines: 2 * 18 plus a gap of 2 gives the pitch of 38. The
    // seventh item falls on the same grid, at 198 + 6 * 38 = 426, but is drawn separately because
    // it has one line.
    for (int i = 0; i < 6; ++i) c.Paragraph(0, 198 + 38 * i, 18, 2, kItem, kB10, items[i]);
    c.Paragraph(0, 426, 18, 1, kItem, kB10, "図形を描くことができます。");
    c.Text(0, 448, std::string(kB2) + "（２）概  要");
    // The sentence breaks off here and goes on in the first paragraph of Page1().
    c.Paragraph(0, 466, 18, 2, kB8, kB8,
                "Sorvan.dll の内部は一文字ずつの認識とは違って複雑ですが、使い方は簡単です。"
                "アプリケーションは、まず最初に文字認識ライブラリの");
}

void Page1(PageCanvas& c) {
    c.Paragraph(0, 0, 18, 8, kB8, kB8,
                "データファイルなどを「OPEN」関数で読み込みます。次に、筆跡データを全部"
                "一度に「文字切り出しの実行」関数に渡します。Sorvan.dll は「文字切り"
                "出し」と「文字認識」を行い、その結果を一行の文字数及び行数とともに返します。"
                "終了時には「CLOSE」関数を呼びます。"
                "「手書き文字パターン登録」関数の引数は、一、二文字分の筆跡データと、"
                "それが何の文字かを示す文字です。Sorvan.dll はこの四つの関数でできて"
                "います（本システムでは Sorvan_Open、Sorvan_Exe、Sorvan_Close、"
                "Sorvan_Entry）。");
    c.Text(0, 150, std::string(kB2) + "（３）認識対象文字");
    // The group counts add up to the total: 89 + 61 + 62 + 83 + 85 + 1945 + 1032 = 3357. Change
    // them together.
    c.Paragraph(0, 172, 18, 5, kB8, kB8,
                "初期状態で認識できる文字は3357文字です。他の文字も「手書き文字登録」"
                "機能でいくらでも追加できます。内訳は次の通りです。"
                "「記号」89、「特殊記号」「ギリシャ文字」「囲み数字」「アラビア数字」"
                "「数学記号」計61、「英数字」62、「平仮名」83、"
                "「カタカナ」85、「常用漢字」1945、「非常用漢字」1032文字。");
    Heading16(c, 0, 272, " Inkmoorの説明");
    c.Text(0, 298, std::string(kB2) + "（１）動作環境");
    c.Text(0, 318, "         Linux（Debian 12）、Qt 6");
    c.Text(0, 340, std::string(kB2) + "（２）入力機器");
    c.Text(0, 360, std::string(kB8) + "・デジタルペン : airpen（記録した筆跡を再生する代替ライブラリ）");
    c.Text(0, 380, std::string(kB8) + "・デジタイザー : TechNote（インクファイル *.DNT の読み込み）");
    c.Text(0, 400, std::string(kB8) + "・タブレット、マウス（ウィンドウシステムのポインタ入力）");
    c.Text(0, 424, std::string(kB2) + "（３）認識結果及び図形描画WINDOWに於ける操作");
    // Ends in mid-sentence at the foot of the page; Page2() opens with the rest.
    c.Paragraph(0, 445, 19, 3, kB8, kB8,
                "認識結果及び図形描画ウィンドウを「FORM1」と呼びます。FORM1 には"
                "認識結果が表示されます。誤認識された文字はここで編集（挿入、"
                "削除、訂正）できます。マウスの左ボタンを押したまま");
}

// One entry of the icon lists. The picture and the text are placed relative to title_y, and lines
// must equal the count the text wraps to.
struct Item {
    const char* title;
    int title_y;
    const char* picture;
    int lines;
    const char* text;
};

void Page2(PageCanvas& c) {
    c.Paragraph(0, 0, 18, 2, kB8, kB8,
                "ドラッグすると図形を描くことができます。右ボタンを押したままドラッグすると、"
                "FORM1 をスライド（スクロール）できます。");
    // The last entry has no lines because a paragraph 20 below 484 would start at 504, beyond the
    // page's 502. Its description opens Page3() instead.
    const Item items[7] = {
        {"アップロードファイル", 42, "upld.bmp", 3,
         "デジタルペン及びデジタイザーからアップロード（UPLOAD）したデータは、この"
         "プログラムが作成するフォルダとファイルに保存されます。その一覧から読み込む"
         "ファイルを選びます。"},
        {"アップロード", 124, "upload.bmp", 4,
         "airpen の場合は、ペンのメモリユニットにあるすべてのページをアップロード"
         "します。あらかじめ airpen をインストールし、接続しておく必要があります。"
         "TechNote の場合は、リムーバブルディスクにある拡張子「DNT」のインクファイル"
         "を開きます。"},
        {"メモリーユニットのデータ消去", 226, "erase.bmp", 1,
         "airpen のメモリユニットにあるすべてのページを消去します。"},
        {"クリップボードにコピー", 272, "clcopy.bmp", 3,
         "FORM1 の内容をクリップボードにコピーします。テキストモードとグラフィック"
         "モードがあります。コピーした内容は他の文書に貼り付けることができます。"
         "ペイントなどにも使えます。"},
        {"保　存", 356, "hozon.bmp", 3,
         "FORM1 の内容をファイルに保存します。テキストモードとグラフィックモードが"
         "あります。グラフィックモードでは、画像の形式を bmp、jpg、png、gif の中から"
         "選べます。"},
        {"クリアー", 440, "cleaqr.bmp", 1, "FORM1 の内容を消去します。"},
        {"全画面表示", 484, "ichiran1.bmp", 0, ""},
    };
    for (const Item& it : items) {
        c.Text(5, it.title_y, Title(it.title));
        // The icon lands in the blanks of Title(): the dot ends at 5 + 6 * 7 = 47, and the title
        // text starts at 5 + 10 * 7 = 75.
        c.Put(it.picture, 46, it.title_y - 4);
        if (it.lines > 0) {
            // One-line texts sit 2 pixels closer to their title. For title_y 42 with three lines,
            // the text runs at 62, 80 and 98, well above the next title at 124.
            const int gap = it.lines == 1 ? 18 : 20;
            c.Paragraph(5, it.title_y + gap, 18, it.lines, kB8, kB8, it.text);
        }
    }
}

void Page3(PageCanvas& c) {
    // Describes the item whose title and icon stand at the foot of Page2().
    c.Paragraph(5, 0, 18, 1, kB8, kB8, "FORM1 の全体を別のウィンドウに開いて表示します。");
    const Item items[3] = {
        {"消しゴム", 24, "kesigomu.bmp", 1, "FORM1 に描いた図形の誤った部分を消すときに使います。"},
        {"ヘルプ", 72, "quest1.bmp", 1, "この文書（オンラインマニュアル）を表示します。"},
        {"終 了", 120, "end.bmp", 1, "プログラムを終了します。"},
    };
    for (const Item& it : items) {
        c.Text(5, it.title_y, Title(it.title));
        c.Put(it.picture, 46, it.title_y - 4);
        // The gap and the single line are fixed here, so a longer text in the table needs this
        // call changed as well.
        c.Paragraph(5, it.title_y + 20, 18, 1, kB8, kB8, it.text);
    }
    c.Text(0, 168, std::string(kB2) + "（４）手書き文字表示又は入力 WINDOWに於ける操作");
    c.Paragraph(0, 188, 18, 3, kB8, kB8,
                "手書き文字表示又は入力ウィンドウを「FORM2」と呼びます。FORM2 は "
                "FORM1 のアップロードファイルで選んだファイルの内容を表示します。"
                "タブレット入力と文字登録もこのウィンドウで行います。");

    c.Text(5, 252, Title("認 識"));
    // The disc goes first, since the red R is drawn on top of it.
    c.DiscCopy("kigoub.bmp", 50, 248);
    c.SetSize(17);
    c.SetBold(true);
    c.SetColor(Rgb(255, 0, 0));
    c.Text(55, 248, "R");
    // Colour, size and weight stay set until changed. Without this reset the paragraph below would
    // come out red and bold, and too wide for its wrapping.
    c.SetColor(platform::kBlack);
    c.SetSize(14);
    c.SetBold(false);
    c.Paragraph(5, 272, 18, 4, kB8, kB8,
                "FORM2 に表示されている手書き文字の認識を開始します。認識結果は FORM1 の"
                "点滅しているキャレットの位置から表示されます。現在の版で認識できるのは横書き"
                "の手書き文字だけです。縦書きの文字や図形は認識できません。"
                "認識には少し時間がかかることがあります。");

    c.Text(5, 354, Title("コピー"));
    c.KeyCopy("wcopy.bmp", 46, 352, Rgb(255, 255, 255));
    c.Paragraph(5, 374, 18, 1, kB8, kB8, "FORM2 の内容を FORM1 の点滅中のキャレット位置にコピーします。");

    c.Text(5, 402, Title("回 転"));
    // Only loads the picture into the cache, so a missing file throws before the disc below is
    // drawn. KeyCopy() then finds it already loaded.
    c.Picture("rotate2.bmp");
    c.DiscCopy("girishab.bmp", 46, 400);
    // Drawn after the disc and 2 pixels up and left of it, so the arrow picture lies on top.
    c.KeyCopy("rotate2.bmp", 44, 398, Rgb(255, 0, 0));
    c.Paragraph(5, 423, 19, 2, kB8, kB8,
                "入力機器を縦にして入力したデータなどは、そのままでは正しく表示も認識も"
                "できないので、回転させる必要があります。");
    // Continues the even spacing of the paragraph above: 423 + 2 * 19 = 461.
    c.Paragraph(5, 461, 19, 2, kB8, kB8,
                "（例えば、ペンのメモリユニットを左側に置いて入力した airpen のデータは、"
                "右回りに 270 度回転させます。）");
}

void Page4(PageCanvas& c) {
    c.Text(5, 4, Title("クリック＆ドラッグ"));
    // The key colour goes with the picture file: green here, red for the two further down, white
    // for wcopy.bmp. A replaced picture has to keep its key.
    c.KeyCopy("clickad.bmp", 46, 0, Rgb(0, 255, 0));
    c.Paragraph(5, 20, 18, 1, kB8, kB8, "FORM2 上の左クリック＆ドラッグの動作を次の三つから選べます。");
    // The label is part of the first prefix and so counts towards the line's width: 8 blanks, 4
    // cells for 移動 and 3 for the colon with its blanks make 15, which is why kB15 aligns the later
    // lines. The longer labels below keep the same indent. The temporary string lives until the
    // call returns, long enough for the string_view.
    c.Paragraph(5, 40, 18, 4, std::string(kB8) + "移動 : ", kB15,
                "FORM2 をスライド（スクロール）します。右ボタンのクリック＆ドラッグでも"
                "スライドできます。タブレット入力や文字パターン登録を使っている間に"
                "スライドするときは、右ボタンでクリック＆ドラッグしてください。");
    c.Paragraph(5, 114, 18, 4, std::string(kB8) + "タブレット入力 : ", kB15,
                "タブレット（マウス）で手書き文字を入力します。認識ボタンを押すと、"
                "認識結果が FORM1 に表示されます。airpen をタブレットモードで使うと、"
                "自動的にタブレット入力になります。");
    c.Paragraph(5, 190, 18, 5, std::string(kB8) + "文字パターン登録 : ", kB15,
                "クリック＆ドラッグで範囲を指定し、矩形で囲まれた文字を文字認識ライブラリに"
                "登録します。指定できるのは二文字までです。文字と文字の間隔が狭いときは、"
                "例えば「シェ」のように二文字として登録してください。一般に、文字の間隔が"
                "狭いと認識率は下がります。");
    c.Text(5, 290, Title("クリアー"));
    c.KeyCopy("cleaqr1.bmp", 46, 286, Rgb(255, 0, 0));
    c.Paragraph(5, 310, 18, 1, kB8, kB8, "FORM2 の内容を消去します。");
    c.Text(5, 336, Title("保　存"));
    c.KeyCopy("hozonms.bmp", 46, 332, Rgb(255, 0, 0));
    c.Paragraph(5, 356, 18, 4, kB8, kB8,
                "タブレット入力中、又は airpen をタブレットモードで使っているときに、"
                "FORM2 の内容を保存できます。データはこのプログラム独自の形式で保存され、"
                "FORM1 のアップロードファイルの一覧に自動的に加わります。");
    Heading16(c, 0, 440, " 手書き文字パターン登録に関して");
    // With a step of 20 the second line starts at 481, still within the page; Page5() carries the
    // subject on.
    c.Paragraph(0, 461, 20, 2, kB3, kB3,
                "手書き文字の切り出しでは、一文字ずつの認識より誤認識が多くなります。"
                "切り出しに失敗した文字が次の文字にも影響するためです。");
}

// The last line starts at 80 + 3 * 18 = 134, and the rest of the page stays plain background.
void Page5(PageCanvas& c) {
    c.Paragraph(0, 0, 18, 3, kB3, kB3,
                "切り出しに失敗した文字は、できるだけ文字認識ライブラリに登録してください。"
                "登録するほど精度は上がります。続け字にもある程度対応"
                "していますが、ライブラリが持つ文字パターンの数はまだ多くありません。");
    Heading16(c, 0, 60, " 手書き文字パターン登録注意事項");
    c.Paragraph(0, 80, 18, 4, kB3, kB3,
                "前に述べたように、一文字の切り出しに失敗すると誤認識が連鎖的に起こります。"
                "この場合でも、最初に誤認識された文字だけを登録すれば十分なことがあります。"
                "また、登録しても認識されない文字は、その一つ前の文字を登録すると認識される"
                "ようになることがあります。");
}

}  // namespace

void DrawPage(PageCanvas& c, int page) {
    // Every step starts on a clear canvas; the first draws its title at the
    // size the viewer's start-up leaves, the others set the body size.
    c.Clear();
    // Clear() does not touch the text style, so whatever the previous page left has to be reset
    // here. Pages can then be drawn in any order or alone.
    c.SetColor(platform::kBlack);
    c.SetBold(false);
    c.SetSize(page == 0 ? 16 : 14);
    switch (page) {
        case 0: Page0(c); break;
        case 1: Page1(c); break;
        case 2: Page2(c); break;
        case 3: Page3(c); break;
        case 4: Page4(c); break;
        case 5: Page5(c); break;
        // Reached for a number outside 0 to 5, after the canvas has already been cleared.
        default: throw platform::RuntimeError("no page " + std::to_string(page));
    }
}

// Gives "SVRES3.bmp" for page 3. The number is not checked here, only in DrawPage().
std::string PageFileName(int page) { return "SVRES" + std::to_string(page) + ".bmp"; }

}  // namespace manualgen
