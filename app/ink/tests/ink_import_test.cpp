// Import of TechNote ink files, the file dialog answered by the test: the
// page of the Part's example, the refusals that leave the Technote folder
// as it was, and a larger ink file written from our own stroke data.
#include <QFileDialog>
#include <QTimer>

#include "ink_fixture.h"
#include "ink/file_dialog.h"
#include "ink/pen_memory.h"
#include "support/watchdog.h"

namespace inkmoor::ink::testing {
namespace {

std::string Sample(std::uint8_t status, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                   std::uint8_t marker = 0x10) {
    const char s[8] = {static_cast<char>(status), static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                       static_cast<char>(b4), 0, static_cast<char>(marker), 0};
    return std::string(s, 8);
}

// 64 zero bytes and six samples: down, an ignored down (marker 0x20),
// down, down (0xA5), up, down; x = 2 x 128 + 5 = 261, y = 1 x 128 + 127 = 255.
std::string ExampleInkFile() {
    return std::string(64, '\0') + Sample(0xA1, 0x05, 0x02, 0x7F, 0x01) + Sample(0xA1, 0x01, 0x01, 0x01, 0x01, 0x20) +
           Sample(0xA1, 0x85, 0x02, 0x7F, 0x01) + Sample(0xA5, 0x06, 0x02, 0x00, 0x02) + Sample(0x80, 9, 9, 9, 9) +
           Sample(0xA1, 0x00, 0x00, 0x00, 0x00);
}

const std::vector<PenPoint> kExamplePage = {{1, 261, 255}, {2, 261, 255}, {2, 262, 256}, {3, 0, 0}, {1, 0, 0}};

class InkImport : public InkFixture {
protected:
    InkImport() {
        BuildPageIndex(ink_, *env_);
        env_->picture2.Hide();  // the browser is hidden while a command asks
        env_->hooks.chooseOpenFile = [this](const OpenFileRequest& r) {
            requests_.push_back(r);
            return answer_;
        };
    }
    void Import(const std::optional<std::string>& chosen) {
        answer_ = chosen;
        boxes_.clear();
        commandWord_ = "sel2";
        UploadPenData(ink_, *env_);
    }
    fs::path Technote(const char* name) const { return DeviceFolder(1) / name; }

    std::optional<std::string> answer_;
    std::vector<OpenFileRequest> requests_;
};

TEST_F(InkImport, TheExampleGivesAThirtyBytePageUnderTheNextFreeNumber) {
    const fs::path ink = root_ / "in" / "memo.DNT";
    WriteFile(ink, ExampleInkFile());
    Import(ink.string());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].title, "インクファイルのＯＰＥＮ");
    EXPECT_EQ(requests_[0].filters.front().description, "インクファイル(*.DNT)");
    EXPECT_EQ(requests_[0].initialFile, "");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(fs::file_size(Technote("Page260601-0001.dat")), 30u);
    EXPECT_EQ(ReadRecords(Technote("Page260601-0001.dat")), kExamplePage);
    EXPECT_EQ(ink_.lastInkFile, ink.string());
    EXPECT_TRUE(env_->picture2.Visible());
    EXPECT_EQ(ink_.browserCategory, 2);
    EXPECT_EQ(ink_.browserRows[1], "Page260601-0001.dat");
    EXPECT_EQ(env_->mainForm.Cursor(), platform::CursorShape::Arrow);

    // Again on the same day: a second page; the first stays. The dialog
    // starts on the file imported last.
    Import(ink.string());
    EXPECT_EQ(requests_[1].initialFile, ink.string());
    EXPECT_EQ(ReadRecords(Technote("Page260601-0002.dat")), kExamplePage);
    EXPECT_EQ(ReadRecords(Technote("Page260601-0001.dat")), kExamplePage);
    EXPECT_EQ(ink_.categoryFileCount[1], 2);
}

TEST_F(InkImport, RefusalsLeaveTheTechnoteFolderAsItWas) {
    const std::string good = ExampleInkFile();
    std::string broken = good;
    broken[64 + 8 * 2 + 2] = static_cast<char>(0x82);  // a high 7-bit part with bit 7 set
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        const char* title;  // nullptr: nothing shown
    };
    const Case cases[] = {
        {"cancelled", nullptr, good, nullptr},
        {"lower-case extension", "memo.dnt", good, "Format エラー"},
        {"a further full stop before the extension", "memo.v1.DNT", good, "Format エラー"},
        {"no extension", "memo", good, "Format エラー"},
        {"ends inside a sample", "cut.DNT", good.substr(0, good.size() - 3), "Format エラー"},
        {"a broken sample", "broken.DNT", broken, "Format エラー"},
        {"header only", "empty.DNT", std::string(64, '\0'), "Format エラー"},
        {"shorter than the header", "tiny.DNT", std::string(10, '\0'), "Format エラー"},
        {"pen-up samples only", "ups.DNT", std::string(64, '\0') + Sample(0x80, 0, 0, 0, 0), "Format エラー"},
        {"more samples than a page holds points", "long.DNT", good + std::string(8 * 500001, '\0'), "Format エラー"},
    };
    WriteFile(Technote("Page260601-0001.dat"), PageBytes(kExamplePage));
    const auto before = Snapshot(DeviceFolder(1));
    for (const Case& c : cases) {
        std::optional<std::string> chosen;
        if (c.name) {
            WriteFile(root_ / "in" / c.name, c.bytes);
            chosen = (root_ / "in" / c.name).string();
        }
        Import(chosen);
        EXPECT_EQ(boxes_, c.title ? std::vector<std::string>{c.title} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(Snapshot(DeviceFolder(1)), before) << c.what;
        EXPECT_FALSE(env_->picture2.Visible()) << c.what;
        EXPECT_EQ(ink_.lastInkFile, "") << c.what;
    }
    EXPECT_EQ(DecodeInkFile(good.substr(0, good.size() - 3)).status, InkFileStatus::Truncated);
    EXPECT_EQ(DecodeInkFile(broken).sample, 2u);
}

// The limit is the page's points, not the file's samples: a pen-down sample
// that does not count makes no record. Only a file too large for memory is
// refused unread.
TEST_F(InkImport, TheLimitCountsTheRecordsAPageHolds) {
    std::vector<std::string> texts;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& r) {
        texts.push_back(r.text);
        return platform::MsgAnswer::Ok;
    });
    const std::string down = Sample(0xA1, 1, 1, 1, 1), ignored = Sample(0xA1, 1, 1, 1, 1, 0x20);
    const std::string up = Sample(0x80, 0, 0, 0, 0);
    auto repeat = [](const std::string& s, std::size_t n) {
        std::string out;
        out.reserve(s.size() * n);
        for (std::size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string tooLarge = "インクファイルが大きすぎます。ページは作られませんでした。";
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t records;  // 0: refused as too large
    };
    const Case cases[] = {
        {"1001 records in 4,008,080 bytes", std::string(64, '\0') + repeat(ignored, 500001) + repeat(down, 1000) + up,
         1001},
        {"as many records as a page holds points", std::string(64, '\0') + repeat(down, 500001), 500001},
        {"one record more", std::string(64, '\0') + repeat(down, 500002), 0},
    };
    int pages = 0;
    for (const Case& c : cases) {
        const fs::path file = root_ / "in" / "big.DNT";
        WriteFile(file, c.bytes);
        texts.clear();
        Import(file.string());
        char name[32];
        std::snprintf(name, sizeof name, "Page260601-%04d.dat", pages + 1);
        if (c.records != 0) {
            EXPECT_TRUE(texts.empty()) << c.what;
            EXPECT_EQ(fs::file_size(Technote(name)), 6 * c.records) << c.what;
            ++pages;
        } else {
            EXPECT_EQ(texts, std::vector<std::string>{tooLarge}) << c.what;
            EXPECT_FALSE(fs::exists(Technote(name))) << c.what;
        }
    }
    EXPECT_EQ(fs::file_size(root_ / "in" / "big.DNT"), 64 + 8 * 500002u);
    EXPECT_EQ(DecodeInkFile(cases[2].bytes).status, InkFileStatus::TooManyPoints);

    // Past 64 MB (a sparse file): refused unread, nothing made.
    const fs::path huge = root_ / "in" / "huge.DNT";
    WriteFile(huge, ExampleInkFile());
    fs::resize_file(huge, (64u << 20) + 8);
    texts.clear();
    Import(huge.string());
    EXPECT_EQ(texts, std::vector<std::string>{tooLarge});
    EXPECT_EQ(ink_.categoryFileCount[1], pages);
}

// The real dialog of the window system, answered through its widgets.
TEST_F(InkImport, TheRealFileDialogStartsOnTheLastFileAndCanBeCancelled) {
    const fs::path ink = root_ / "in" / "memo.DNT";
    WriteFile(ink, ExampleInkFile());
    OpenFileRequest request;
    request.title = "インクファイルのＯＰＥＮ";
    request.filters = {{"インクファイル(*.DNT)", "*.DNT"}, {"全てのファイル(*.*)", "*.*"}};
    request.initialFile = ink.string();
    for (const bool accept : {true, false}) {
        std::string title, filter, folder;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                title = dialog->windowTitle().toStdString();
                filter = dialog->selectedNameFilter().toStdString();
                folder = dialog->directory().absolutePath().toStdString();
                QDialog* d = dialog;  // accept() is public on QDialog
                accept ? d->accept() : d->reject();
            }
        });
        timer.start(20);
        const auto chosen = ShowOpenFileDialog(env_->mainForm, request);
        EXPECT_EQ(title, request.title);
        EXPECT_EQ(filter, "インクファイル(*.DNT)");
        EXPECT_EQ(folder, (root_ / "in").string());
        if (accept)
            EXPECT_EQ(chosen, std::optional<std::string>(ink.string()));
        else
            EXPECT_FALSE(chosen);
    }
}

// The writer goes into /proc in the open dialog: it lists the folder and
// still answers (told by their contents, the files' types would be read
// from /proc/kmsg, which waits for ever).
TEST_F(InkImport, TheOpenDialogListsProcWithoutReadingItsFiles) {
    const platform::testing::Watchdog watchdog(std::chrono::seconds(20), "the open dialog in /proc");
    OpenFileRequest request;
    request.title = "インクファイルのＯＰＥＮ";
    request.filters = {{"全てのファイル(*.*)", "*.*"}};
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            if (ticks++ == 0) dialog->setDirectory("/proc");
            if (ticks == 49) dialog->setDirectory(QString::fromStdString(root_.string()));  // not /proc remembered
            if (ticks == 50) dialog->reject();
        }
    });
    timer.start(20);
    EXPECT_FALSE(ShowOpenFileDialog(env_->mainForm, request));
    EXPECT_GE(ticks, 50);
}

// A whole page of our own strokes as an ink file: imported, listed and
// opened from the browser like any Technote page.
TEST_F(InkImport, AGeneratedInkFileOpensAsATechnotePage) {
    const fs::path ink = fs::path(INK_FIXTURE_FOLDER) / "sideways.DNT";
    if (!fs::exists(ink)) GTEST_SKIP() << ink << " is not built";
    Import(ink.string());
    EXPECT_TRUE(boxes_.empty());
    const auto records = ReadRecords(Technote("Page260601-0001.dat"));
    EXPECT_EQ(records.size(), (fs::file_size(ink) - 64) / 8);
    ink_.listSelection = 1;
    OpenPageFile(ink_, *env_);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ink_.dataKind, kKindTechnotePage);
    EXPECT_GT(ink_.penPointCount, 100);
}

}  // namespace
}  // namespace inkmoor::ink::testing
