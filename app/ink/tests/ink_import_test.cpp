// Import of TechNote ink files, the file dialog answered by the test: the
// page of the Part's example, the refusals that leave the Technote folder
// as it was, and a larger ink file written from our own stroke data.
#include <QFileDialog>
#include <QTimer>

#include "ink_fixture.h"
#include "ink/file_dialog.h"
#include "ink/pen_memory.h"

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
