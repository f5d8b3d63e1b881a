// The export commands of the command strip: the text page to the clipboard
// as text or picture, to a text file or an image file through the save
// dialog, and all of its ink in FORM9; the text of the grid and the picture
// of the ink box on their own.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "platform/window/clipboard.h"
#include "platform/window/save_dialog.h"
#include "shell/grid_text.h"
#include "shell/image_export.h"
#include "support/full_disk.h"
#include "support/watchdog.h"
#include "textpage/state.h"

namespace inkmoor::shell::testing {
namespace {

constexpr std::uint16_t kA = 0x82A0;   // あ
constexpr std::uint16_t kKan = 0x8ABF;  // 漢

TextGridCells BlankGrid() {
    TextGridCells grid;
    for (auto& column : grid) column.fill(textpage::kEmptyCell);
    return grid;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GridText, TheUsedRectangleRowByRowWithBlanksKept) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 2>> cells;  // column, row
        std::string bytes;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"one cell", {{3, 7}}, std::string("\x82\xA0\r\n\0", 5), "あ\n"},
        {"two cells, blanks between and after",
         {{0, 0}, {2, 1}},
         std::string("\x82\xA0\x81\x40\x81\x40\r\n\x81\x40\x81\x40\x82\xA0\r\n\0", 17),
         "あ　　\n　　あ\n"},
        {"no cell", {}, std::string(1, '\0'), ""},
        {"the last cell of the grid", {{102, 102}}, std::string("\x82\xA0\r\n\0", 5), "あ\n"},
    };
    for (const Case& c : cases) {
        TextGridCells grid = BlankGrid();
        for (const auto& [col, row] : c.cells) grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = kA;
        const GridRange range = MeasureTextGrid(grid);
        EXPECT_EQ(range.Empty(), c.cells.empty()) << c.what;
        EXPECT_EQ(BuildGridText(grid, range), c.bytes) << c.what;
        EXPECT_EQ(GridTextUtf8(grid, range), c.utf8) << c.what;
    }
    // An empty grid leaves the rectangle as the callers test it.
    const GridRange none = MeasureTextGrid(BlankGrid());
    EXPECT_EQ(none.minCol, 32767);
    EXPECT_EQ(none.minRow, 32767);
    EXPECT_EQ(none.maxCol, 0);
    EXPECT_EQ(none.maxRow, 0);
    // A code that names no character: its bytes as they stand, U+FFFD in
    // the Unicode text.
    TextGridCells grid = BlankGrid();
    grid[0][0] = 0x85FF;
    grid[1][0] = kKan;
    EXPECT_EQ(BuildGridText(grid, MeasureTextGrid(grid)), std::string("\x85\xFF\x8A\xBF\r\n\0", 7));
    EXPECT_EQ(GridTextUtf8(grid, MeasureTextGrid(grid)), "\xEF\xBF\xBD漢\n");
}

TEST(ImageExport, TheFormatFollowsTheExtensionInAnyCase) {
    const std::vector<std::pair<const char*, ImageFormat>> cases = {
        {"/a/b.bmp", ImageFormat::Bmp},   {"/a/b.DIB", ImageFormat::Bmp},    {"/a/b.JPEG", ImageFormat::Jpeg},
        {"/a/b.Jpg", ImageFormat::Jpeg},  {"/a/b.jpg", ImageFormat::Jpeg},   {"/a/b.png", ImageFormat::Png},
        {"/a/b.GIF", ImageFormat::Gif},   {"/a/b.jpe", ImageFormat::None},   {"/a/b", ImageFormat::None},
        {"/a.png/b", ImageFormat::None},  {"/a/b.png.", ImageFormat::None},  {"b.tar.gif", ImageFormat::Gif},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(ImageFormatOf(path), format) << path;
}

TEST(ImageExport, TheInkBoxIsCutToTheCanvasAndComesOutBlackOnWhite) {
    const platform::ColorRef paper = 0xE5FFFC;
    platform::Surface canvas(1200, 1200, paper);
    canvas.SetPixel(10, 20, 0x808080);  // grey ink counts as ink
    canvas.SetPixel(1199, 1199, 0x0000FF);
    textpage::TextPageState text;
    EXPECT_TRUE(InkBoxOnCanvas(text, canvas).isEmpty());

    text.inkMinX = text.inkMaxX = 10;
    text.inkMinY = text.inkMaxY = 20;
    QRect box = InkBoxOnCanvas(text, canvas);
    EXPECT_EQ(box, QRect(10, 20, 1, 1));
    platform::Surface ink = SaveInkBitmap(canvas, paper, box);
    EXPECT_EQ(ink.Width(), 1);
    EXPECT_EQ(ink.Pixel(0, 0), platform::kBlack);

    // A box past the canvas's right and bottom edges: only the canvas is
    // read.
    text.inkMinX = 1190;
    text.inkMinY = 1195;
    text.inkMaxX = text.inkMaxY = 1300;
    box = InkBoxOnCanvas(text, canvas);
    EXPECT_EQ(box, QRect(1190, 1195, 10, 5));
    ink = SaveInkBitmap(canvas, paper, box);
    EXPECT_EQ(ink.Pixel(9, 4), platform::kBlack);
    EXPECT_EQ(ink.Pixel(0, 0), platform::kWhite);
    // Wholly off the canvas: nothing.
    text.inkMinX = 1200;
    EXPECT_TRUE(InkBoxOnCanvas(text, canvas).isEmpty());
    text.inkMinX = -50;
    text.inkMaxX = -1;
    EXPECT_TRUE(InkBoxOnCanvas(text, canvas).isEmpty());
}

class Export : public ShellTest {
protected:
    Export() {
        platform::SetSaveFileResponder([this](const platform::SaveFileRequest& r) {
            dialogs_.push_back(r);
            std::optional<std::string> a;
            if (!dialogAnswers_.empty()) {
                a = dialogAnswers_.front();
                dialogAnswers_.pop_front();
            }
            return a;
        });
        QGuiApplication::clipboard()->clear();
    }
    ~Export() override { platform::SetSaveFileResponder({}); }

    void SetUp() override {
        ASSERT_EQ(StartUp(), -1);
        boxes_.clear();  // the pen question of start-up
    }

    platform::WindowHandle Strip() { return app_->Shell().pictureHandles[1]; }
    // A click on the icon of `row`, then on option 1 or 2 of FORM5 (0: a
    // click beside it; kClosed: FORM5 closed by the window manager), and the
    // main loop over it.
    static constexpr int kClosed = 3;
    void Command(int row, int option) {
        const int y = 8 + 28 * row + 10;
        Frame(Strip(), 17, y);
        Frame(Strip(), 17, y, true);
        Frame(Strip(), 17, y);
        if (option == kClosed) {
            pointer_.SetFrameObserver([this] {
                if (Form(kForm5).Visible()) {
                    EXPECT_FALSE(Form(kForm5).RequestClose());
                }
            });
            Frame(Handle(kForm5), 150, 120);  // on neither option
            Frame(Handle(kForm5), 150, 120);
        } else if (option > 0) {
            const int oy = option == 1 ? 50 : 75;
            Frame(Handle(kForm5), 70, oy);
            Frame(Handle(kForm5), 70, oy, true);
            Frame(Handle(kForm5), 70, oy);
        } else if (option == 0) {
            Frame(0, 900, 700, true);
        }
        Frame(0, 900, 700);
        for (int pass = 0; pass < 1000 && pointer_.Pending() > 0; ++pass) app_->MainLoopPass();
        pointer_.SetFrameObserver(nullptr);
        ASSERT_EQ(pointer_.Pending(), 0u);
    }

    platform::Surface& Canvas() { return app_->Shell().bitmaps[1]; }
    // Ink in the 40 x 30 box at (100, 200): a black 10 x 10 block at (5, 5)
    // of the box and a grey line along its row 20; paper elsewhere.
    const QRect kBox{100, 200, 40, 30};
    void PaintInk() {
        Canvas().FillRect(QRect(105, 205, 10, 10), platform::kBlack);
        Canvas().FillRect(QRect(100, 220, 40, 1), 0x808080);
        textpage::TextPageState& text = app_->Text();
        text.inkMinX = kBox.left();
        text.inkMinY = kBox.top();
        text.inkMaxX = kBox.right();
        text.inkMaxY = kBox.bottom();
    }
    static bool IsInk(int x, int y) { return (x >= 5 && x < 15 && y >= 5 && y < 15) || y == 20; }
    // The picture read back: the box's size, dark exactly where the ink is.
    void ExpectInkPicture(const QImage& image, const std::string& what) {
        ASSERT_FALSE(image.isNull()) << what;
        ASSERT_EQ(image.size(), kBox.size()) << what;
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((qGray(image.pixel(x, y)) < 128) != IsInk(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << what;
    }
    std::string Path(const std::string& name) { return (root_ / name).string(); }
    template <typename Test>
    static bool ClipboardHolds(Test test) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && test(*data);
    }

    std::vector<platform::SaveFileRequest> dialogs_;
    std::deque<std::optional<std::string>> dialogAnswers_;
};

TEST_F(Export, CopyAsTextPutsTheShiftJisBytesAndUnicodeTextOnTheClipboard) {
    app_->Text().textGrid[5][2] = kA;
    app_->Text().textGrid[7][3] = kKan;
    Command(3, 1);
    EXPECT_TRUE(boxes_.empty());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string sjis("\x82\xA0\x81\x40\x81\x40\r\n\x81\x40\x81\x40\x8A\xBF\r\n\0", 17);
    EXPECT_EQ(data->data(platform::kSjisTextMime).toStdString(), sjis);
    EXPECT_EQ(data->text().toStdString(), "あ　　\n　　漢\n");
    EXPECT_EQ(app_->Shell().gridText, sjis);
    EXPECT_EQ(app_->Shell().gridTextLength, 17);
    EXPECT_FALSE(Form(kForm5).Visible());
}

TEST_F(Export, AnEmptyPageGivesTheNoDataBoxInEveryMode) {
    struct Case {
        int row, option;
        const char* text;
    };
    for (const Case& c : {Case{3, 1, "クリップボードにコピーするデータはありません。"}, Case{3, 2, "クリップボードにコピーするデータはありません。"},
                          Case{4, 1, "保存するデータはありません。"}, Case{4, 2, "保存するデータはありません。"}}) {
        boxes_.clear();
        Command(c.row, c.option);
        ASSERT_EQ(boxes_.size(), 1u) << c.row << c.option;
        EXPECT_EQ(boxes_[0].title, "データ空");
        EXPECT_EQ(boxes_[0].text, c.text);
        EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::Critical);
    }
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_FALSE(ClipboardHolds([](const QMimeData& d) { return d.hasText() || d.hasImage(); }));
    // Ink drawn only past the canvas is no ink either.
    app_->Text().inkMinX = app_->Text().inkMinY = 1300;
    app_->Text().inkMaxX = app_->Text().inkMaxY = 1400;
    boxes_.clear();
    Command(4, 2);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "データ空");
}

TEST_F(Export, ALeftTwoOptionWindowOrACancelledDialogDoesNothing) {
    app_->Text().textGrid[0][0] = kA;
    PaintInk();
    for (const int row : {3, 4})
        for (const int option : {0, kClosed}) {
            Command(row, option);
            EXPECT_FALSE(Form(kForm5).Visible()) << row << " " << option;
        }
    EXPECT_TRUE(dialogs_.empty());
    dialogAnswers_ = {std::nullopt, std::nullopt};
    Command(4, 1);
    Command(4, 2);
    EXPECT_EQ(dialogs_.size(), 2u);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(ClipboardHolds([](const QMimeData& d) { return d.hasText(); }));
    EXPECT_EQ(app_->Shell().savePath, "*.*");
    EXPECT_FALSE(fs::exists(WorkFile("wkkk&oo&.bmp")));
}

TEST_F(Export, CopyAsPictureGoesThroughTheWorkBitmapWhichGoesAtExit) {
    PaintInk();
    Command(3, 2);
    EXPECT_TRUE(boxes_.empty());
    const QImage image = QGuiApplication::clipboard()->image();
    ExpectInkPicture(image, "clipboard");
    QImage file;
    ASSERT_TRUE(file.load(QString::fromStdString(WorkFile("wkkk&oo&.bmp"))));
    ExpectInkPicture(file, "work bitmap");
    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_FALSE(fs::exists(WorkFile("wkkk&oo&.bmp")));
}

TEST_F(Export, SaveAsTextWritesTheGridTextAndOffersThePathAgain) {
    app_->Text().textGrid[0][0] = kA;
    app_->Text().textGrid[2][1] = kKan;
    const std::string path = Path("page.txt");
    std::ofstream(path) << std::string(500, 'x');  // an older, longer file
    dialogAnswers_ = {path, std::nullopt};
    Command(4, 1);
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].title, "名前を付けて保存");
    EXPECT_EQ(dialogs_[0].fileTypes, (std::vector<std::string>{"テキスト文書(*.txt)", "すべてのファイル(*.*)"}));
    EXPECT_EQ(dialogs_[0].initialPath, "*.*");
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, std::string("\x82\xA0\x81\x40\x81\x40\r\n\x81\x40\x81\x40\x8A\xBF\r\n\0", 17));
    EXPECT_EQ(static_cast<std::int32_t>(bytes.size()), app_->Shell().gridTextLength);
    // The picture save offers the same path next.
    PaintInk();
    Command(4, 2);
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[1].initialPath, path);
    EXPECT_EQ(dialogs_[1].fileTypes.size(), 4u);
    EXPECT_EQ(dialogs_[1].fileTypes[0], "ビットマップ ファイル(*.BMP,*.DIB)");
}

TEST_F(Export, SaveAsPictureWritesEachFormatAndSaysSoForAnUnknownExtension) {
    PaintInk();
    struct Case {
        const char* name;
        const char* format;  // as the file's bytes show it; null: nothing written
    };
    const std::vector<Case> cases = {{"ink.bmp", "BMP"}, {"ink.DIB", "BMP"}, {"ink.jpg", "JPEG"}, {"ink.Jpeg", "JPEG"},
                                     {"ink.png", "PNG"}, {"ink.gif", "GIF"},  {"ink.jpe", nullptr}, {"ink", nullptr}};
    for (const Case& c : cases) {
        boxes_.clear();
        const std::string path = Path(c.name);
        dialogAnswers_ = {path};
        Command(4, 2);
        EXPECT_EQ(app_->Shell().savePath, path);
        if (!c.format) {
            EXPECT_FALSE(fs::exists(path)) << c.name;
            ASSERT_EQ(boxes_.size(), 1u) << c.name;
            EXPECT_EQ(boxes_[0].title, "名前を付けて保存");
            continue;
        }
        EXPECT_TRUE(boxes_.empty()) << c.name;
        const std::string bytes = ReadBytes(path);
        const std::string magic = c.format == std::string("BMP")    ? "BM"
                                  : c.format == std::string("JPEG") ? "\xFF\xD8\xFF"
                                  : c.format == std::string("PNG")  ? "\x89PNG"
                                                                     : "GIF8";
        EXPECT_EQ(bytes.substr(0, magic.size()), magic) << c.name;
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
            << c.name;
        ExpectInkPicture(image, c.name);
    }
}

TEST_F(Export, AFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
    app_->Text().textGrid[0][0] = kA;
    PaintInk();
    std::ofstream(Path("plain")) << "a file, not a folder";
    for (const int option : {1, 2}) {
        boxes_.clear();
        dialogAnswers_ = {Path("plain/page.png")};
        Command(4, option);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, "ファイル書き込みエラー");
        EXPECT_NE(boxes_[0].text.find(Path("plain/page.png")), std::string::npos);
    }
    // Still running: the next save works.
    boxes_.clear();
    dialogAnswers_ = {Path("page.txt")};
    Command(4, 1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ReadBytes(Path("page.txt")), std::string("\x82\xA0\r\n\0", 5));
}

// On a full disk the text and picture saves over older files fail with a
// box that says why; the older files keep every byte, nothing is left beside
// them, and the program goes on.
TEST_F(Export, OnAFullDiskTheOldFilesKeepTheirBytes) {
    app_->Text().textGrid[0][0] = kA;
    PaintInk();
    platform::testing::FullDisk disk;
    const std::string oldText = disk.Folder() + "/old.txt", oldPicture = disk.Folder() + "/old.png";
    std::ofstream(oldText) << "the old text";
    std::ofstream(oldPicture) << std::string(200, 'p');
    disk.Fill();
    for (const auto& [option, path] : {std::pair{1, oldText}, std::pair{2, oldPicture}}) {
        boxes_.clear();
        dialogAnswers_ = {path};
        Command(4, option);
        ASSERT_EQ(boxes_.size(), 1u) << path;
        EXPECT_EQ(boxes_[0].title, "ファイル書き込みエラー");
        if (disk.Mounted()) {
            EXPECT_NE(boxes_[0].text.find(path), std::string::npos) << boxes_[0].text;
            EXPECT_NE(boxes_[0].text.find("ディスクの空き容量が足りません。"), std::string::npos) << boxes_[0].text;
        }
    }
    disk.Empty();
    EXPECT_EQ(ReadBytes(oldText), "the old text");
    EXPECT_EQ(ReadBytes(oldPicture), std::string(200, 'p'));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disk.Folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.png", "old.txt"}));  // the filler went with Empty
    // With room again the text is saved whole over the old file.
    boxes_.clear();
    dialogAnswers_ = {oldText};
    Command(4, 1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ReadBytes(oldText), std::string("\x82\xA0\r\n\0", 5));
}

TEST_F(Export, ShowAllInkOpensForm9WithTheInkBoxAndAMargin) {
    platform::Form& form9 = Form(kForm9);
    Command(6, -1);
    EXPECT_FALSE(form9.Visible());  // nothing to show

    PaintInk();
    for (int round = 0; round < 2; ++round) {
        Command(6, -1);
        EXPECT_TRUE(form9.Visible()) << round;
        EXPECT_EQ(form9.ClientSize(), QSize(40 + 32, 30 + 32)) << round;
        const platform::Surface& shown = form9.Canvas();
        EXPECT_EQ(shown.Pixel(16 + 5, 16 + 5), platform::kBlack);
        EXPECT_EQ(shown.Pixel(16, 16 + 20), 0x808080u);
        EXPECT_EQ(shown.Pixel(16, 16), app_->Shell().paperColour);
        EXPECT_EQ(shown.Pixel(8, 8), app_->Shell().paperColour);
        // Closed by the writer, it opens again at the next command.
        ASSERT_TRUE(form9.RequestClose());
        EXPECT_FALSE(form9.Visible());
    }
}

// The window system's dialog, answered through its widgets.
TEST_F(Export, TheRealSaveDialogOffersTheFileTypesAndThePreviousPath) {
    platform::SetSaveFileResponder({});
    const fs::path folder = root_ / "out";
    fs::create_directories(folder);
    platform::SaveFileRequest request{"名前を付けて保存", {"ビットマップ ファイル(*.BMP,*.DIB)", "ＰＮＧ       ファイル(*.PNG)"}, ""};
    struct Case {
        std::string initialPath;
        bool accept;
        std::string folder;                 // the folder shown
        std::optional<std::string> chosen;  // the answer
        QString typed = {};                 // a name typed before the answer
        int fileType = 0;                   // the file type chosen before
    };
    // The home folder at first, and instead of a folder whose files the
    // dialog would hang reading; a name typed without an extension gets the
    // chosen type's.
    const std::string home = QDir::homePath().toStdString();
    const std::vector<Case> cases = {
        {(folder / "ink.png").string(), true, folder.string(), (folder / "ink.png").string()},
        {(folder / "ink.png").string(), false, folder.string(), std::nullopt},
        {"*.*", false, home, std::nullopt},
        {"/proc/self/ink.png", false, home, std::nullopt},
        {"/sys/kernel/ink.png", false, home, std::nullopt},
        {"/dev/ink.png", false, home, std::nullopt},
        {(folder / "ink.png").string(), true, folder.string(), (folder / "memo.bmp").string(), "memo"},
        {(folder / "ink.png").string(), true, folder.string(), (folder / "memo.png").string(), "memo", 1},
        {(folder / "ink.png").string(), true, folder.string(), (folder / "memo.old").string(), "memo.old", 1},
    };
    for (const Case& c : cases) {
        request.initialPath = c.initialPath;
        std::string title, folderShown;
        QStringList filters;
        QTimer timer;
        int step = 0;  // one step a tick: the dialog takes in each before the next
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QFileDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
            if (!dialog) return;
            switch (step++) {
                case 0:
                    title = dialog->windowTitle().toStdString();
                    filters = dialog->nameFilters();
                    folderShown = dialog->directory().absolutePath().toStdString();
                    if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"); types && c.fileType > 0) {
                        types->setCurrentIndex(c.fileType);  // as chosen in the type list
                        emit types->activated(c.fileType);
                        emit types->textActivated(types->currentText());
                    }
                    break;
                case 1:
                    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"); name && !c.typed.isEmpty())
                        name->setText(c.typed);  // as typed into the name field
                    break;
                default: c.accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
            }
        });
        timer.start(20);
        EXPECT_EQ(platform::ShowSaveFileDialog(Form(kMainForm), request), c.chosen) << c.initialPath;
        EXPECT_EQ(title, "名前を付けて保存");
        // Qt takes blanks between the patterns, and shows runs of blanks as one.
        EXPECT_EQ(filters, QStringList({"ビットマップ ファイル(*.BMP *.DIB)", "ＰＮＧ ファイル(*.PNG)"}));
        EXPECT_EQ(folderShown, c.folder);
    }
}

// The writer goes into /proc in the dialog: its list shows, and the dialog
// still answers (a dialog that reads files to tell their type would wait
// for ever on /proc/kmsg).
TEST_F(Export, TheSaveDialogListsProcWithoutReadingItsFiles) {
    platform::SetSaveFileResponder({});
    const platform::testing::Watchdog watchdog(std::chrono::seconds(20), "the save dialog in /proc");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        if (!dialog) return;
        if (ticks++ == 0) dialog->setDirectory("/proc");  // as the writer goes there
        if (ticks == 49) dialog->setDirectory(QString::fromStdString(root_.string()));  // not /proc remembered
        if (ticks == 50) dialog->reject();
    });
    timer.start(20);
    const auto chosen = platform::ShowSaveFileDialog(Form(kMainForm), {"名前を付けて保存", {"すべてのファイル(*.*)"}, "*.*"});
    EXPECT_FALSE(chosen.has_value());
    EXPECT_GE(ticks, 50);
}

// Saved over as text and as picture, what protected the old file stays: a
// read-only file and a file with a second name are refused with the reason
// and keep their bytes; a link, dangling or into another folder, has the
// file it names written and stays a link; another user's file stays that
// user's when root saves over it.
TEST_F(Export, SavedOverAProtectedFileWhatProtectsItStays) {
    app_->Text().textGrid[0][0] = kA;
    PaintInk();
    for (const int option : {1, 2}) {
        const std::string ext = option == 1 ? ".txt" : ".png";
        const std::string magic = option == 1 ? std::string("\x82\xA0\r\n\0", 5) : std::string("\x89PNG");
        const fs::path folder = root_ / ("saves" + ext), other = root_ / ("other" + ext);
        fs::create_directories(folder / "sub");
        fs::create_directories(other);
        auto save = [&](const fs::path& path) {
            boxes_.clear();
            dialogAnswers_ = {path.string()};
            Command(4, option);
        };
        auto written = [&](const fs::path& path) { return ReadBytes(path.string()).substr(0, magic.size()) == magic; };

        const fs::path readOnly = folder / ("ro" + ext);
        std::ofstream(readOnly) << "old";
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        save(readOnly);
        ASSERT_EQ(boxes_.size(), 1u) << ext;
        EXPECT_EQ(boxes_[0].title, "ファイル書き込みエラー");
        EXPECT_NE(boxes_[0].text.find("書き込む権限がありません。"), std::string::npos) << boxes_[0].text;
        EXPECT_EQ(ReadBytes(readOnly.string()), "old");
        EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        const fs::path linked = folder / ("linked" + ext), second = other / ("second" + ext);
        std::ofstream(linked) << "old";
        fs::create_hard_link(linked, second);
        save(linked);
        ASSERT_EQ(boxes_.size(), 1u) << ext;
        EXPECT_NE(boxes_[0].text.find("ハードリンク"), std::string::npos) << boxes_[0].text;
        EXPECT_EQ(ReadBytes(linked.string()), "old");
        EXPECT_EQ(ReadBytes(second.string()), "old");

        const fs::path dangling = folder / ("dangling" + ext);
        fs::create_symlink("sub/made" + ext, dangling);
        save(dangling);
        EXPECT_TRUE(boxes_.empty()) << ext;
        EXPECT_TRUE(fs::is_symlink(dangling));
        EXPECT_TRUE(written(folder / "sub" / ("made" + ext))) << ext;

        const fs::path across = folder / ("across" + ext), target = other / ("target" + ext);
        std::ofstream(target) << "old";
        fs::create_symlink(fs::relative(target, folder), across);
        save(across);
        EXPECT_TRUE(boxes_.empty()) << ext;
        EXPECT_TRUE(fs::is_symlink(across));
        EXPECT_TRUE(written(target)) << ext;

        std::vector<std::string> names;
        for (const fs::path& f : {folder, folder / "sub", other})
            for (const auto& e : fs::directory_iterator(f)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"across" + ext, "dangling" + ext, "linked" + ext, "made" + ext,
                                                   "ro" + ext, "second" + ext, "sub", "target" + ext}));

        if (::geteuid() != 0) continue;  // only root makes another user's file
        const fs::path theirs = folder / ("theirs" + ext);
        std::ofstream(theirs) << "old";
        ASSERT_EQ(::chown(theirs.c_str(), 12345, 23456), 0);
        fs::permissions(theirs, fs::perms::owner_read | fs::perms::owner_write);
        save(theirs);
        EXPECT_TRUE(boxes_.empty()) << ext;
        EXPECT_TRUE(written(theirs)) << ext;
        struct stat st {};
        ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 12345u);
        EXPECT_EQ(st.st_gid, 23456u);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

}  // namespace
}  // namespace inkmoor::shell::testing
