/*
 * Checks the window layer from pixels up to dialogs: BMP encoding, file-type extensions, surface
 * copies, cell text, forms, scripted pointer input and message boxes. Pixel tests compare surfaces
 * with a position-dependent pattern or a flat colour, while form and pointer tests create their
 * own runtime. A box blocks its caller until it is answered, so those tests arm a timer first and
 * answer from inside the box's event loop. The message box responder outlives a test and has to be
 * cleared by the one that sets it. `main` must build the application object before the tests
 * create widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <functional>

#include "platform/window/bitmap_resource.h"
#include "platform/window/bmp_file.h"
#include "platform/window/cell_text.h"
#include "platform/window/forms.h"
#include "platform/window/message_box.h"
#include "platform/window/modal_dialog.h"
#include "platform/window/runtime_error.h"
#include "platform/window/save_dialog.h"

using namespace platform;

namespace {

// Reads four bytes, lowest first, with no bounds check: `at + 3` must lie inside the vector. The
// top byte is widened to unsigned before its shift, since a value of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The message box on the screen, if any.
QMessageBox* ShownBox() {
    // Hidden top-level widgets are listed too, so a box counts only while it is visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Runs `act` on the message box once it is on the screen (with a runtime,
// the box first delivers the input that waits, posted calls included).
void OnShownBox(std::function<void(QMessageBox&)> act, int tries = 200) {
    // The function returns before the timer fires, so the lambda holds copies of `act` and
    // `tries`. Looks are 5 ms apart and the default allows 201 of them, roughly a second; after
    // the last one `act` is dropped without being run.
    QTimer::singleShot(5, [act, tries] {
        if (QMessageBox* box = ShownBox()) return act(*box);
        if (tries > 0) OnShownBox(act, tries - 1);
    });
}

// The colour depends on both coordinates, so in the small surfaces used here a shifted or flipped
// copy does not compare equal to its source.
Surface Pattern(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, Rgb(x * 7, y * 5, (x ^ y) & 0xFF));
    return s;
}

FormSpec FixedForm(std::string name, QSize outer, QSize client) {
    FormSpec spec;
    spec.name = std::move(name);
    spec.outer = outer;
    spec.client = client;
    return spec;
}

ControlSpec Picture(std::string name, QRect rect) {
    ControlSpec c;
    c.name = std::move(name);
    c.rect = rect;
    return c;
}

}  // namespace

TEST(BmpFile, PageSizedFileHasTheExactHeader) {
    // A row is 502 * 3 = 1506 bytes, padded to a multiple of four: 1508. Then 1508 * 502 = 757016
    // bytes of pixels, plus 54 bytes of headers, give 757070.
    const auto bytes = EncodeBmp(Surface(502, 502, Rgb(236, 233, 216)));
    ASSERT_EQ(bytes.size(), 757070u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Pairs of byte offset and expected 32-bit value. Offset 2 holds the whole file's size and
    // offset 34 the pixel data alone, so they differ by the 54 that offset 10 gives as the start
    // of the pixels.
    const std::vector<std::pair<std::size_t, std::uint32_t>> fields = {
        {2, 757070}, {6, 0}, {10, 54}, {14, 40}, {18, 502}, {22, 502}, {30, 0}, {34, 757016}, {38, 0}, {42, 0}, {46, 0}, {50, 0}};
    for (auto [at, value] : fields) EXPECT_EQ(Le32(bytes, at), value) << "offset " << at;
    // Planes and bits per pixel are 16-bit fields side by side; reading either with Le32 would mix
    // in its neighbour.
    EXPECT_EQ(bytes[26] | (bytes[27] << 8), 1);
    EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24);
    // Blue, green, red, and the two padding bytes of each 1508-byte row.
    EXPECT_EQ(bytes[54], 216);
    EXPECT_EQ(bytes[55], 233);
    EXPECT_EQ(bytes[56], 236);
    EXPECT_EQ(bytes[54 + 1506], 0);
    EXPECT_EQ(bytes[54 + 1507], 0);
}

TEST(BmpFile, RoundTripKeepsBottomUpOrderAndOddWidths) {
    // The widths cover different row paddings: 1 and 25 pixels need one byte (3 to 4, 75 to 76),
    // 46 needs two (138 to 140) and 3 needs three (9 to 12).
    for (QSize size : {QSize(1, 1), QSize(25, 20), QSize(46, 20), QSize(3, 7)}) {
        const Surface s = Pattern(size.width(), size.height());
        const auto bytes = EncodeBmp(s);
        EXPECT_EQ(bytes[54 + 2], RedOf(s.Pixel(0, size.height() - 1)));  // bottom row first
        EXPECT_TRUE(DecodeBmp(bytes.data(), bytes.size()) == s);
    }
}

TEST(BmpFile, DecodesTopDownAndRejectsBadFiles) {
    const Surface s = Pattern(5, 4);
    auto bytes = EncodeBmp(s);
    // Same rows stored top first, as a negative height says.
    auto top_down = bytes;
    // Five pixels take 15 bytes, padded to 16. Row y of the new file comes from stored row 3 - y,
    // which reverses the four rows and leaves the headers alone.
    const std::size_t stride = 16;
    for (int y = 0; y < 4; ++y)
        std::memcpy(top_down.data() + 54 + y * stride, bytes.data() + 54 + (3 - y) * stride, stride);
    // The height field sits at offset 22. Its sign alone tells the decoder the row order, so the
    // flipped rows with -4 must decode to the same surface as the original with 4.
    const std::int32_t neg = -4;
    std::memcpy(top_down.data() + 22, &neg, 4);
    EXPECT_TRUE(DecodeBmp(top_down.data(), top_down.size()) == s);

    // The full file is 54 + 4 * 16 = 118 bytes; with 117 the last row is incomplete, and the
    // decoder has to throw instead of reading past the end.
    auto cut = bytes;
    cut.resize(cut.size() - 1);
    EXPECT_THROW(DecodeBmp(cut.data(), cut.size()), RuntimeError);
    auto eight_bit = bytes;
    // Low byte of the bits-per-pixel field, changed from 24 to 8.
    eight_bit[28] = 8;
    EXPECT_THROW(DecodeBmp(eight_bit.data(), eight_bit.size()), RuntimeError);
    auto huge = bytes;
    // The largest signed 32-bit width: three bytes per pixel already overflow 32-bit arithmetic,
    // so the size check must not be fooled by a wrapped product.
    const std::int32_t big = 0x7FFFFFFF;
    std::memcpy(huge.data() + 18, &big, 4);
    EXPECT_THROW(DecodeBmp(huge.data(), huge.size()), RuntimeError);
    // Twenty bytes do not even hold the 54 bytes of headers.
    EXPECT_THROW(DecodeBmp(bytes.data(), 20), RuntimeError);
    EXPECT_THROW(LoadBmpFile("/nonexistent/x.bmp"), RuntimeError);
    // A file is loaded only within the caller's limit, and only a regular file.
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/x.bmp").toStdString();
    SaveBmpFile(s, file);
    // The limit is inclusive: a file of exactly that many bytes loads, and a limit one byte
    // smaller throws.
    EXPECT_TRUE(LoadBmpFile(file, bytes.size()) == s);
    EXPECT_THROW(LoadBmpFile(file, bytes.size() - 1), RuntimeError);
    EXPECT_THROW(LoadBmpFile(dir.path().toStdString()), RuntimeError);
}

TEST(SaveDialog, TheFileTypesExtension) {
    // The first pattern in the parentheses decides, in lower case: `*.BMP,*.DIB` gives "bmp". A
    // `*.*` pattern and a caption without patterns both give an empty extension.
    const std::pair<const char*, const char*> cases[] = {
        {"テキスト文書(*.txt)", "txt"},
        {"すべてのファイル(*.*)", ""},
        {"ビットマップ ファイル(*.BMP,*.DIB)", "bmp"},
        {"ＪＰＥＧ     ファイル(*.JPG,*.JPEG)", "jpg"},
        {"no patterns", ""},
    };
    for (const auto& [caption, ext] : cases) EXPECT_EQ(FileTypeExtension(caption), ext) << caption;
}

TEST(Surface, BlitsClipAtEveryEdge) {
    const Surface src = Pattern(10, 10);
    Surface dst(8, 8, kBlack);
    dst.Blit(src, 2, 3, 10, 10, -1, -2);  // source block from (2,3), shifted up-left by the clip
    // The target starts at (-1,-2), so the first visible pixel is one column and two rows into the
    // block: (2+1, 3+2) = (3,5). Likewise (6,4) takes (9,9), the source's last pixel.
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(3, 5));
    EXPECT_EQ(dst.Pixel(6, 4), src.Pixel(9, 9));
    EXPECT_EQ(dst.Pixel(7, 4), kBlack);  // beyond the source's right edge
    EXPECT_EQ(dst.Pixel(0, 5), kBlack);  // beyond its bottom
    // Reading outside the surface returns a marker colour instead of touching memory.
    EXPECT_EQ(dst.Pixel(8, 0), kInvalidColor);
    // The block spans -5 to -3 on both axes, so the target must keep what the first copy left.
    dst.Blit(src, -5, -5, 3, 3, 0, 0);  // nothing of the source lies there
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(3, 5));
}

TEST(Surface, KeyBlitSkipsOnlyTheExactKey) {
    Surface pic(3, 1);
    pic.SetPixel(0, 0, Rgb(255, 0, 0));
    // This pixel and the next miss the key by one step in a single channel; a match with any
    // tolerance would leave them out.
    pic.SetPixel(1, 0, Rgb(254, 0, 0));
    pic.SetPixel(2, 0, Rgb(255, 0, 1));
    Surface dst(3, 1, Rgb(1, 2, 3));
    dst.KeyBlit(pic, 0, 0, 3, 1, 0, 0, Rgb(255, 0, 0));
    EXPECT_EQ(dst.Pixel(0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(dst.Pixel(1, 0), Rgb(254, 0, 0));
    EXPECT_EQ(dst.Pixel(2, 0), Rgb(255, 0, 1));
}

TEST(Surface, DiscBlitCopiesTheInscribedDisc) {
    Surface dst(22, 22, kBlack);
    dst.DiscBlit(Surface(20, 20, kWhite), 1, 1);
    int copied = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) copied += dst.Pixel(x, y) == kWhite;
    // The exact count pins the disc's rim: one pixel more or less along the edge fails here.
    EXPECT_EQ(copied, 276);
    for (int i = 0; i < 20; ++i) {  // rows and columns 0 and 19 of the square stay
        EXPECT_EQ(dst.Pixel(1 + i, 1), kBlack);
        EXPECT_EQ(dst.Pixel(1, 1 + i), kBlack);
        EXPECT_EQ(dst.Pixel(1 + i, 20), kBlack);
        EXPECT_EQ(dst.Pixel(20, 1 + i), kBlack);
    }
}

TEST(Surface, XorTwiceRestoresAndOverlappingSelfCopyIsSafe) {
    Surface s = Pattern(12, 12);
    const Surface before = s;
    // The corner (10,11) belongs to the rectangle and (11,11) lies just outside it. The second
    // call names the corners the other way round and must flip the same pixels back.
    s.XorRect(10, 11, 2, 3, kWhite);  // corners in any order, both included
    EXPECT_EQ(s.Pixel(2, 3), before.Pixel(2, 3) ^ 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(10, 11), before.Pixel(10, 11) ^ 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(11, 11), before.Pixel(11, 11));
    s.XorRect(2, 3, 10, 11, kWhite);
    EXPECT_TRUE(s == before);
    // Source and target overlap by an offset of two. A plain top-down copy in place would read
    // pixels it had already overwritten and carry (1,1) along the diagonal to (11,11), where (9,9)
    // belongs.
    s.Blit(s, 0, 0, 10, 10, 2, 2);
    EXPECT_EQ(s.Pixel(11, 11), before.Pixel(9, 9));
    EXPECT_EQ(s.Pixel(2, 2), before.Pixel(0, 0));
}

TEST(CellText, AdvancesAreFixedCellsAndHalfWidthIsByCharacter) {
    // At size 14 a half-width cell is 7 wide and a full-width one 14. The bold 16 style adds one
    // to each cell, giving 9 and 17.
    const TextStyle s14{14, false, kBlack}, b16{16, true, kBlack};
    EXPECT_EQ(CellFont::TextWidth("Ab 1", s14), 28);
    EXPECT_EQ(CellFont::TextWidth("漢・（", s14), 42);
    EXPECT_EQ(CellFont::TextWidth(" Sorvan.dll及び", b16), 11 * 9 + 2 * 17);
    // These characters take three bytes each in UTF-8 but advance by 7, so the width follows the
    // character and not its byte length.
    EXPECT_EQ(CellFont::TextWidth("ｱｲ", s14), 14);  // half-width katakana
    // Three full-width characters make 6, the two ideographs 4 and the two spaces 2.
    EXPECT_EQ(CellFont::HalfWidthUnits("（２）概  要"), 12);
}

TEST(CellText, GlyphsStayInTheirRowsAndTakeTheTextColourExactly) {
    for (int size : {14, 16, 17}) {
        Surface s(200, 40, kWhite);
        // Draw returns the x after the last cell, which must agree with TextWidth for the same
        // style; callers can thus measure without drawing.
        const int end = CellFont::Shared().Draw(s, 3, 10, "gy|漢字あＱ", TextStyle{size, size != 14, Rgb(255, 0, 0)});
        EXPECT_EQ(end, 3 + CellFont::TextWidth("gy|漢字あＱ", TextStyle{size, size != 14}));
        int inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) {
                // Anything not white counts as ink and must be the pure text colour, so blended
                // edge pixels fail. Ink may use rows 10 to 10 + size - 2, which leaves the cell's
                // last row empty: for size 14, rows 10 to 22.
                const ColorRef c = s.Pixel(x, y);
                if (c == kWhite) continue;
                ++inked;
                EXPECT_EQ(c, Rgb(255, 0, 0));
                EXPECT_GE(y, 10);
                EXPECT_LE(y, 10 + size - 2);
                EXPECT_GE(x, 3);
                EXPECT_LT(x, end);
            }
        // Without a minimum of ink, a font that drew nothing would pass the checks above.
        EXPECT_GT(inked, 50) << size;
    }
    Surface blank(50, 20, kWhite);
    CellFont::Shared().Draw(blank, 0, 0, "      ", TextStyle{14});
    EXPECT_TRUE(blank == Surface(50, 20, kWhite));
}

TEST(Forms, ControlsAndFormsAreFoundByIndexAndByNameInAnyCase) {
    Runtime rt;
    FormSpec spec = FixedForm("MAINFORM", QSize(300, 200), QSize(294, 171));
    spec.caption = "caption";
    // Wider than the 294-pixel client area.
    spec.canvas = QSize(400, 171);
    spec.controls = {Picture("Picture1", QRect(0, 0, 100, 50)), Picture("PICTURE2", QRect(100, 0, 50, 50))};
    Form& f = rt.LoadForm(spec);
    EXPECT_EQ(&rt.FormNamed("mainForm"), &f);
    EXPECT_EQ(&rt.FormAt(0), &f);
    EXPECT_EQ(&f.ControlNamed(std::string("picture") + "1"), &f.ControlAt(0));
    EXPECT_EQ(&f.ControlNamed("picture2"), &f.ControlAt(1));
    EXPECT_THROW(f.ControlNamed("picture3"), RuntimeError);
    EXPECT_THROW(f.ControlAt(2), RuntimeError);
    EXPECT_THROW(rt.FormNamed("other"), RuntimeError);
    EXPECT_EQ(f.Canvas().Width(), 400);  // the canvas reaches beyond the client area
    EXPECT_EQ(rt.Find(f.ControlAt(1).Handle()), &f.ControlAt(1));
    // Handle 0 stands for no window, and the lookup answers null instead of throwing as the
    // lookups by name do.
    EXPECT_EQ(rt.Find(0), nullptr);

    Control& pic = f.ControlAt(0);
    // Cls fills with the back colour, so the colour has to be set first. Print returns the x after
    // the text: 2 + 2 * 7 = 16.
    pic.SetBackColor(kBlack);
    pic.Cls();
    pic.Font() = TextStyle{14, false, kWhite};
    EXPECT_EQ(pic.Print(2, 2, "ab"), 16);
    EXPECT_EQ(pic.Canvas().Pixel(0, 0), kBlack);
}

TEST(Forms, ClosingAShownFormEndsTheProgramAndWaitingThenThrows) {
    Runtime rt;
    Form& f = rt.LoadForm(FixedForm("F", QSize(100, 100), QSize(94, 71)));
    f.Show();
    rt.DoEvents();
    EXPECT_FALSE(rt.Ended());
    // Closing the widget ends the program at once, without another DoEvents; a later wait reports
    // this by throwing, so that waiting code unwinds.
    f.Widget()->close();
    EXPECT_TRUE(rt.Ended());
    EXPECT_THROW(rt.WaitForInput(), Runtime::ProgramEnd);
}

TEST(Pointer, ScriptedFramesReportToTheCapturingWindow) {
    Runtime rt;
    ScriptedPointer script;
    rt.SetPointer(&script);
    // A frame gives the window under the cursor, the position, the left button and, when a drag is
    // captured, the capturing window. Each wait below consumes one frame, so the checks must
    // follow their own wait.
    script.Push({1, QPoint(5, 6), true});
    script.Push({2, QPoint(50, 60), true, 1});  // dragged over window 2, captured by 1
    script.Push({2, QPoint(51, 61), false, 1});
    // Runs on the fourth wait, when the three frames are used up; ending the program there turns
    // that wait into a throw instead of an endless one.
    script.SetExhaustedHandler([&] { rt.End(); });
    rt.WaitForInput();
    EXPECT_EQ(rt.WindowUnderCursor(), 1u);
    EXPECT_TRUE(script.LastReport(1).left);
    rt.WaitForInput();
    EXPECT_EQ(rt.WindowUnderCursor(), 2u);
    EXPECT_EQ(script.LastReport(1).pos, QPoint(50, 60));
    // Window 2 lies under the cursor, yet the pressed button is reported to window 1, which holds
    // the capture.
    EXPECT_FALSE(script.LastReport(2).left);
    rt.WaitForInput();
    EXPECT_FALSE(script.LastReport(1).left);
    EXPECT_THROW(rt.WaitForInput(), Runtime::ProgramEnd);
}

// A question that fits the screen stays on one line; a text wider than the
// screen still wraps.
TEST(MessageBox, ATextThatFitsTheScreenStaysOnOneLine) {
    const std::string question = "上記の文字パターンを  ゛ママ゛  として辞書及びライブラリに登録しますか ？";
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Grown until its estimated width is twice the screen's, taking three bytes per character and
    // 12 pixels for each.
    std::string wide;
    while (static_cast<int>(wide.size() / 3) * 12 < 2 * screenWidth) wide += "登録しますか ";
    for (const std::string& text : {question, wide}) {
        int lines = 0;
        // Armed before the box opens because ShowMessageBox does not return until there is an
        // answer; the timer then fires in the box's event loop.
        QTimer::singleShot(0, [&] {
            QMessageBox* box = ShownBox();
            ASSERT_NE(box, nullptr);
            // The object name Qt gives the label that holds a message box's text.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The label's height over the line spacing gives the number of wrapped lines. It is
            // read before the click, which closes the box.
            lines = label->height() / label->fontMetrics().lineSpacing();
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(ShowMessageBox({text, "登録", MsgButtons::YesNo, MsgIcon::Question}), MsgAnswer::Yes);
        if (text == question)
            EXPECT_EQ(lines, 1);
        else
            EXPECT_GT(lines, 1);
    }
}

TEST(MessageBox, ButtonSetsGiveTheirAnswers) {
    // A real box, answered by pressing its buttons.
    struct Case { MsgButtons set; QMessageBox::StandardButton press; MsgAnswer answer; };
    const Case cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::AbortRetryIgnore, QMessageBox::Ignore, MsgAnswer::Ignore},
        {MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::RetryCancel, QMessageBox::Retry, MsgAnswer::Retry},
    };
    for (const Case& c : cases) {
        QString title;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = ShownBox();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            box->button(c.press)->click();
        });
        EXPECT_EQ(ShowMessageBox({"text", ":Bug", c.set, MsgIcon::Question}), c.answer);
        EXPECT_EQ(title, ":Bug");
    }
    std::string seen;
    // With a responder set, the request goes to this function and its return value becomes the
    // answer, with no button to press.
    SetMessageBoxResponder([&](const MessageBoxRequest& r) { seen = r.text; return MsgAnswer::Retry; });
    EXPECT_EQ(ShowMessageBox({"こんにちは", "t", MsgButtons::RetryCancel}), MsgAnswer::Retry);
    EXPECT_EQ(seen, "こんにちは");
    // An empty function removes the responder; the tests after this one need real boxes.
    SetMessageBoxResponder({});
}

// Enter and Escape answer a box at their release: while the key is held
// (its repeats) the box stays up. A key pressed before the box came up
// answers nothing.
TEST(MessageBox, EnterAndEscapeAnswerTheBoxAtTheirRelease) {
    auto key = [](QWidget* to, QEvent::Type type, Qt::Key k, bool repeat = false) {
        // The Enter key of the number pad is a key of its own in Qt and carries the keypad
        // modifier, unlike Return.
        QKeyEvent e(type, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(to, &e);
    };
    struct Case {
        Qt::Key key;
        MsgButtons set;
        MsgAnswer answer;
        // When false, the box sees just repeats and a release, as if the key went down before it
        // opened. Those must not answer Yes, so the No click decides the result.
        bool pressedInTheBox;
    };
    const Case cases[] = {
        {Qt::Key_Return, MsgButtons::YesNo, MsgAnswer::Yes, true},
        {Qt::Key_Enter, MsgButtons::OkCancel, MsgAnswer::Ok, true},
        {Qt::Key_Escape, MsgButtons::OkCancel, MsgAnswer::Cancel, true},
        {Qt::Key_Return, MsgButtons::YesNo, MsgAnswer::No, false},  // then No clicked
    };
    for (const Case& c : cases) {
        bool upWhileHeld = false;
        OnShownBox([&](QMessageBox& box) {
            // Keys go to the widget with the focus, as real typing would, or to the box itself if
            // none has it.
            QWidget* to = box.focusWidget() ? box.focusWidget() : &box;
            if (c.pressedInTheBox) key(to, QEvent::KeyPress, c.key);
            key(to, QEvent::KeyPress, c.key, true);
            key(to, QEvent::KeyPress, c.key, true);
            // Taken between the repeats and the release, the moment at which the box must still be
            // open.
            upWhileHeld = box.isVisible();
            key(to, QEvent::KeyRelease, c.key);
            if (!c.pressedInTheBox && box.isVisible()) box.button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ShowMessageBox({"text", "title", c.set, MsgIcon::Question}), c.answer) << c.key;
        EXPECT_TRUE(upWhileHeld) << c.key;
    }
}

// While a box is open the program's windows take no input, but a close
// request of the main window still reaches its procedure (the window
// system's modality would drop it). Closing the box answers Cancel where
// the box has it, else its only or its negative button.
TEST(MessageBox, TheBoxKeepsInputFromTheWindowsButNotTheirCloseRequests) {
    Runtime rt;
    Form& main = rt.LoadForm(FixedForm("MAINFORM", QSize(200, 150), QSize(190, 120)));
    main.Show();
    int eventCode = 0;
    // Setting `cancel` refuses the close, so RequestClose returns false and the form stays visible
    // for the next case. The code is merely a mark that the handler ran, reset before each box.
    main.OnQueryClose([&](int& cancel) {
        eventCode = 91;
        cancel = 1;
    });
    struct Case {
        MsgButtons set;
        MsgAnswer closed;
    };
    const Case cases[] = {
        {MsgButtons::OkCancel, MsgAnswer::Cancel}, {MsgButtons::Ok, MsgAnswer::Ok}, {MsgButtons::YesNo, MsgAnswer::No}};
    for (const Case& c : cases) {
        eventCode = 0;
        bool seenOpen = false;
        OnShownBox([&](QMessageBox& box) {
            seenOpen = ModalDialogOpen();
            // The window system's modality, which drops a close request of a
            // window it blocks, is not in force.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            // Sent straight to the main window's widget while the box is open; the form must drop
            // it, which the empty key queue confirms after the box has closed.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QApplication::sendEvent(main.Widget(), &key);
            EXPECT_FALSE(main.RequestClose());
            EXPECT_EQ(eventCode, 91) << "the close procedure ran while the box was open";
            box.close();  // the window manager's close
        });
        EXPECT_EQ(ShowMessageBox({"text", "title", c.set, MsgIcon::Question}), c.closed);
        EXPECT_TRUE(seenOpen);
        EXPECT_FALSE(ModalDialogOpen());
        EXPECT_TRUE(main.Keys().Empty()) << "the key went nowhere";
        EXPECT_TRUE(main.Visible());
    }
    // The same key after the last box has closed does reach the queue, so the earlier loss was due
    // to the open box and not to the way the key is sent.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(main.Widget(), &key);
    EXPECT_EQ(main.Keys().Read(), "a");
}

TEST(BitmapResource, MissingResourceIsARunTimeError) {
    // Asking for a missing resource just returns false; loading it throws.
    EXPECT_FALSE(HasBitmapResource("NOSUCH"));
    EXPECT_THROW(LoadBitmapResource("nosuch"), RuntimeError);
}

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. The offscreen plugin lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
