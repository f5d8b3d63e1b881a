/*
 * Stands up an App on throwaway folders with scripted pointer, message boxes and popups, so that a
 * test drives the program without a user. The constructor lays out the folders and installs the
 * responders on a fresh Runtime; MakeApp or StartUp then builds the App, which must exist before a
 * frame can name one of its windows. The main loop consumes the frames queued in pointer_, while
 * boxes_ and popups_ keep what was asked. StartUp and RunToEnd turn ProgramExit into a return code
 * and use negative values of their own for other outcomes.
 */
#include "app_fixture.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>

#include "platform/window/menu.h"
#include "shell/data_folder.h"

namespace inkmoor::shell::testing {

namespace {

// The build's output folder, where the program's libraries and files lie.
const char* const kBinFolder = INKMOOR_BIN_DIR;

}  // namespace

ShellTest::ShellTest() {
    char pattern[] = "/tmp/inkmoor-shell-XXXXXX";
    // mkdtemp writes the final name into pattern, which is why that is a local array and not a
    // literal.
    root_ = ::mkdtemp(pattern);
    program_ = (root_ / "program").string() + "/";
    work_ = (root_ / "work").string() + "/";
    data_ = (root_ / "data" / "Scrivan").string();
    fs::create_directories(program_);
    fs::create_directories(work_);
    // Only the parent is made, so a test begins with data_ itself absent.
    fs::create_directories(root_ / "data");
    const fs::path bin(kBinFolder);
    std::vector<std::string> names = {"libSorvan.so", "libScrivanEx.so", "libDigitalPen.so", "kesigomu.ico",
                                      "caret.bmp",    "その他テーブル",  "文字認識ライブラリ", "ニューラルネット",
                                      "手書き文字ﾃﾞｰﾀﾌｧｲﾙ"};
    for (const SamplePage& p : kSamplePages) names.emplace_back(p.name);
    // Names the build did not produce are skipped. Removing a link leaves the build's own file in
    // place.
    for (const std::string& n : names)
        if (fs::exists(bin / n)) fs::create_symlink(bin / n, fs::path(program_) / n);

    rt_ = std::make_unique<platform::Runtime>();
    rt_->SetMetrics(platform::ScreenMetrics::TestLayout());
    rt_->SetPointer(&pointer_);
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& r) {
        boxes_.push_back(r);
        if (!answers_.empty()) {
            const platform::MsgAnswer a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return r.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    });
    platform::SetPopupResponder([this](const platform::PopupRequest& r) {
        popups_.push_back(r.popup);
        if (popupAnswers_.empty()) return platform::kPopupDismissed;
        std::string a = popupAnswers_.front();
        popupAnswers_.pop_front();
        return a;
    });
    ::unsetenv("DIGITALPEN_SCENARIO");
}

ShellTest::~ShellTest() {
    // The App was built on *rt_, so it goes first; the responders capture this and are cleared
    // before the members go.
    app_.reset();
    rt_.reset();
    platform::SetMessageBoxResponder({});
    platform::SetPopupResponder({});
    ::unsetenv("DIGITALPEN_SCENARIO");
    std::error_code ec;
    fs::remove_all(root_, ec);
}

App& ShellTest::MakeApp(float engineSwitch) {
    AppOptions options;
    options.folders = {program_, work_, data_};
    options.engineSwitch = engineSwitch;
    options.penPollMs = 0;
    options.penQuietPollMs = 0;
    // A second call builds the new App before the old one is destroyed; reset app_ first where the
    // two must not overlap.
    app_ = std::make_unique<App>(*rt_, options);
    return *app_;
}

int ShellTest::StartUp() {
    if (!app_) MakeApp();
    try {
        app_->Startup();
        return -1;
    } catch (const ProgramExit& e) {
        return e.code;
    } catch (const std::exception& e) {
        try {
            app_->ErrorTrap(e);
        } catch (const ProgramExit& x) {
            return x.code;
        }
    }
    // Reached when ErrorTrap returned without throwing ProgramExit.
    return -2;
}

int ShellTest::RunToEnd() {
    // This replaces the handler set by AnswerChooser.
    pointer_.SetExhaustedHandler([this] { Form(kMainForm).RequestClose(); });
    try {
        // Handlers of one try do not catch what a sibling throws, so the outer try is needed for a
        // ProgramExit out of ErrorTrap.
        try {
            for (int pass = 0; pass < 100000; ++pass) app_->MainLoopPass();
            ADD_FAILURE() << "the main loop did not end";
            return -3;
        } catch (const ProgramExit&) {
            throw;
        } catch (const std::exception& e) {
            app_->ErrorTrap(e);
        }
    } catch (const ProgramExit& x) {
        return x.code;
    }
    return -2;
}

void ShellTest::PenScenario(const std::string& text) {
    const std::string path = (root_ / "pen.scenario").string();
    std::ofstream(path) << text;
    ::setenv("DIGITALPEN_SCENARIO", path.c_str(), 1);
}

void ShellTest::Frame(platform::WindowHandle under, int x, int y, bool left, bool right) {
    platform::ScriptedPointer::Frame f;
    f.under = under;
    f.pos = QPoint(x, y);
    f.left = left;
    f.right = right;
    pointer_.Push(f);
}

void ShellTest::StrokeOnForm2(const std::vector<QPoint>& points) {
    const platform::WindowHandle form2 = Handle(kForm2);
    for (const QPoint& p : points) Frame(form2, p.x(), p.y(), true);
    // The release repeats the last point, so points must not be empty; three points queue four
    // frames.
    Frame(form2, points.back().x(), points.back().y(), false);
}

void ShellTest::AnswerChooser(std::deque<int> picks) {
    chooserPicks_ = std::move(picks);
    pointer_.SetExhaustedHandler([this] {
        platform::Form& chooser = Form(kForm12);
        if (!chooser.Visible() || chooserPicks_.empty()) return;
        const int k = chooserPicks_.front();
        chooserPicks_.pop_front();
        // The middle of the candidate's cell, in screen pixels.
        const QPoint at = chooser.Position() + QPoint(24 + 24 * k + 8, rt_->Metrics().menuCy + 16);
        // For k = 2 the press lies 24 + 48 + 8 = 80 pixels right of the form's position.
        Frame(chooser.Handle(), at.x(), at.y(), true);
        Frame(chooser.Handle(), at.x(), at.y());
    });
}

std::uintmax_t ShellTest::SizeOf(const std::string& path) const {
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    // A missing file and an empty one both give 0.
    return ec ? 0 : n;
}

}  // namespace inkmoor::shell::testing

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform here, so the variable is set before; a value already in the
    // environment wins.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
