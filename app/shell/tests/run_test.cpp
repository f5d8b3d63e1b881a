// The running program: the data folder and the work files, strokes into the
// work file, a page replayed from its file, the main loop's events, the
// information panel, the shutdown and the lock against a second copy.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "app_fixture.h"
#include "ink/ink.h"
#include "platform/sjis.h"
#include "shell/data_folder.h"
#include "shell/errors.h"

namespace inkmoor::shell::testing {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DocumentsFolderTest, TheCurrentUsersDocumentsFolderOnly) {
    char pattern[] = "/tmp/inkmoor-home-XXXXXX";
    const std::string home = ::mkdtemp(pattern);
    std::map<std::string, std::string> env;
    auto getenv = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // No configuration: ~/Documents.
    EXPECT_EQ(DocumentsFolder(getenv, home), home + "/Documents");
    // The user-dirs file of the configuration folder, $HOME expanded.
    fs::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                    << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(DocumentsFolder(getenv, home), home + "/Dokumente");
    // $XDG_CONFIG_HOME moves the file; without a line there: ~/Documents.
    env["XDG_CONFIG_HOME"] = home + "/elsewhere";
    EXPECT_EQ(DocumentsFolder(getenv, home), home + "/Documents");
    // The variable itself wins; a relative value is ignored.
    env["XDG_DOCUMENTS_DIR"] = "relative/docs";
    EXPECT_EQ(DocumentsFolder(getenv, home), home + "/Documents");
    env["XDG_DOCUMENTS_DIR"] = "/srv/docs/";
    EXPECT_EQ(DocumentsFolder(getenv, home), "/srv/docs");
    // Without a home nothing is guessed.
    EXPECT_EQ(DocumentsFolder(getenv, ""), "");
    fs::remove_all(home);
}

TEST_F(ShellTest, StartUpMakesTheFoldersAndPutsBackTheSamplePages) {
    PenScenario("open 1\n");
    // A changed sample, a foreign page, and a link in place of a sample that
    // points outside: the sample comes back, the rest is left alone.
    const fs::path tablet = fs::path(data_) / "Tablet";
    fs::create_directories(tablet);
    std::ofstream(tablet / "Page070529-0001.dat") << "changed";
    std::ofstream(tablet / "Page991231-0001.dat") << "foreign";
    const fs::path outside = root_ / "outside.dat";
    std::ofstream(outside) << "keep me";
    fs::create_symlink(outside, tablet / "Page070528-0001.dat");
    ASSERT_EQ(StartUp(), -1);

    for (const char* name : kDeviceFolderNames) EXPECT_TRUE(fs::is_directory(fs::path(data_) / name)) << name;
    for (const SamplePage& p : kSamplePages) {
        const fs::path copy = fs::path(data_) / kDeviceFolderNames[static_cast<std::size_t>(p.device)] / p.name;
        EXPECT_FALSE(fs::is_symlink(copy)) << p.name;
        EXPECT_EQ(ReadAll(copy.string()), ReadAll(program_ + p.name)) << p.name;
    }
    EXPECT_EQ(ReadAll((tablet / "Page991231-0001.dat").string()), "foreign");
    EXPECT_EQ(ReadAll(outside.string()), "keep me");
    // The work file is there, empty; the current folder is the work folder.
    EXPECT_TRUE(fs::exists(WorkFile()));
    EXPECT_EQ(SizeOf(WorkFile()), 0u);
    EXPECT_EQ(fs::current_path().string() + "/", work_);
    // The page index holds the samples; the next tablet page is today's first.
    EXPECT_EQ(app_->Ink().categoryFileCount[2], 3);  // two samples and the foreign page
    EXPECT_NE(app_->Ink().nextTabletPage.find("-0001.dat"), std::string::npos);
}

TEST_F(ShellTest, ALeftoverWorkFileIsEmptied) {
    PenScenario("open 1\n");
    std::ofstream(WorkFile()) << "left over from a crashed run";
    ASSERT_EQ(StartUp(), -1);
    EXPECT_EQ(SizeOf(WorkFile()), 0u);
}

// The hidden new files of saves that a crash cut short go at the next start,
// from the work folder, the data folder and the device folders (a linked
// one too); files of other names beside them, and the hidden file of a
// process that still runs, stay.
TEST_F(ShellTest, LeftoversOfInterruptedSavesGoAtTheNextStart) {
    PenScenario("open 1\n");
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child), running = std::to_string(::getpid());
    const fs::path tablet = fs::path(data_) / "Tablet", elsewhere = root_ / "elsewhere";
    fs::create_directories(tablet);
    fs::create_directories(elsewhere);
    fs::create_directories(data_);
    fs::create_symlink(elsewhere, fs::path(data_) / "airpen");
    const std::vector<fs::path> leftovers = {tablet / (".Page251218-0001.dat." + ended + "-0.new"),
                                             elsewhere / (".Page251218-0002.dat." + ended + "-3.new"),
                                             fs::path(work_) / (".wkkk&oo&.bmp." + ended + "-1.new"),
                                             fs::path(data_) / (".notes.txt." + ended + "-0.new")};
    const std::vector<fs::path> others = {tablet / "Page251218-0001.dat", tablet / ("Page251218-0001.dat." + ended + "-0.new"),
                                          tablet / (".Page251218-0001.dat." + running + "-0.new"),
                                          fs::path(work_) / "notes.new", elsewhere / ".hidden"};
    for (const fs::path& p : leftovers) std::ofstream(p) << "half written";
    for (const fs::path& p : others) std::ofstream(p) << "kept";
    ASSERT_EQ(StartUp(), -1);
    for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : others) EXPECT_EQ(ReadAll(p.string()), "kept") << p;
}

// Odd contents of the data folder: a device folder that is a link to a
// folder elsewhere is used as the folder, and a sample page whose name is
// held by a folder is skipped; the program starts without a box.
TEST_F(ShellTest, ALinkedDeviceFolderAndAFolderInPlaceOfASamplePageDoNotStopTheStart) {
    PenScenario("open 1\n");
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "Page991231-0001.dat") << std::string(18, '\1');
    fs::create_directories(data_);
    fs::create_directory_symlink(elsewhere, fs::path(data_) / "Technote");
    const fs::path blocked = fs::path(data_) / "airpen" / "Page070601-0001.dat";
    fs::create_directories(blocked / "inside");
    ASSERT_EQ(StartUp(), -1);
    EXPECT_TRUE(boxes_.empty());

    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(ReadAll((fs::path(data_) / "airpen" / "Page070601-0002.dat").string()),
              ReadAll(program_ + "Page070601-0002.dat"));
    // The link stays a link; the samples went through it, and its pages are
    // listed with them.
    EXPECT_TRUE(fs::is_symlink(fs::path(data_) / "Technote"));
    EXPECT_EQ(ReadAll((elsewhere / "Page070531-0001.dat").string()), ReadAll(program_ + "Page070531-0001.dat"));
    EXPECT_EQ(app_->Ink().categoryFileCount[1], 3);
    EXPECT_EQ(RunToEnd(), kExitNormal);
}

// Where start-up cannot go on, the box names the folder and says why; the
// shutdown follows as after any run-time error.
TEST_F(ShellTest, ADeviceFolderThatCannotBeMadeIsNamedInTheBox) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> block;
        const char* reason;
    };
    const Case cases[] = {
        {"a file", [](const fs::path& p) { std::ofstream(p) << "a file"; }, "同じ名前のファイル"},
        {"a link to nothing", [this](const fs::path& p) { fs::create_symlink(root_ / "gone", p); }, "リンク先"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PenScenario("open 1\n");
        const fs::path technote = fs::path(data_) / "Technote";
        fs::remove_all(data_);
        fs::create_directories(data_);
        c.block(technote);
        boxes_.clear();
        MakeApp();
        EXPECT_EQ(StartUp(), kExitFailure);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].title, kFolderErrorTitle);
        EXPECT_EQ(boxes_[0].text.rfind(technote.string() + "\n", 0), 0u) << boxes_[0].text;
        EXPECT_NE(boxes_[0].text.find(c.reason), std::string::npos) << boxes_[0].text;
        EXPECT_FALSE(fs::exists(WorkFile()));
        app_.reset();
    }
}

// Folder paths stay on disk as they are: a program folder and a documents
// folder with names outside Shift-JIS start; the libraries get the program
// folder relative to the work folder. Only when that relative path has no
// Shift-JIS spelling does start-up stop, naming the program folder.
TEST_F(ShellTest, FoldersWithNamesOutsideShiftJisStart) {
    const fs::path odd = root_ / "T\xC3\xA9l\xC3\xA9" "chargements";  // Téléchargements
    fs::create_directories(odd);
    fs::rename(program_, odd / "program");
    program_ = (odd / "program").string() + "/";
    data_ = (odd / "Documents" / "Scrivan").string();
    struct Case {
        std::string work;
        const char* basePath;  // nullptr: start-up stops
    };
    const Case cases[] = {
        {program_, ".\\"},  // as delivered
        {(odd / "work").string() + "/", "..\\program\\"},
        {(root_ / "work").string() + "/", nullptr},  // ..\Téléchargements\program\ has no spelling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        PenScenario("open 1\n");
        work_ = c.work;
        fs::create_directories(work_);
        boxes_.clear();
        MakeApp();
        const int started = StartUp();
        if (!c.basePath) {
            EXPECT_EQ(started, kExitFailure);
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].title, kFolderErrorTitle);
            EXPECT_EQ(boxes_[0].text.rfind(program_ + "\n", 0), 0u) << boxes_[0].text;
            EXPECT_FALSE(fs::exists(WorkFile()));
            continue;
        }
        ASSERT_EQ(started, -1);
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(app_->Shell().libraryBasePath, c.basePath);
        EXPECT_GE(app_->Shell().libOpenResult, 0);
        EXPECT_EQ(app_->Ink().categoryFileCount[0], 2);
        // A page written with the mouse is saved into the odd folder.
        app_->Shell().commandWord = "tablet";
        app_->RunMenuCommand();
        EXPECT_EQ(app_->Ink().workFile.AppendWords(std::vector<std::int16_t>{1, 5, 5, 3, 6, 6}.data(), 6), 0);
        const std::string next = app_->Ink().nextTabletPage;
        EXPECT_EQ(next.rfind(data_ + "/Tablet/Page", 0), 0u) << next;
        app_->Shell().commandWord = "save";
        app_->RunMenuCommand();
        EXPECT_EQ(SizeOf(next), 12u);
        EXPECT_EQ(RunToEnd(), kExitNormal);
        app_.reset();
        rt_ = std::make_unique<platform::Runtime>();
        rt_->SetMetrics(platform::ScreenMetrics::TestLayout());
        rt_->SetPointer(&pointer_);
    }
}

// Through the right-click menu into tablet input, then two strokes with the
// mouse: each reaches the work file when its button is released.
TEST_F(ShellTest, EachMouseStrokeReachesTheWorkFile) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    const platform::WindowHandle form2 = Handle(kForm2);
    popupAnswers_ = {"tablet"};
    Frame(form2, 200, 200, false, true);
    Frame(form2, 200, 200, false, false);
    auto play = [&] {
        while (pointer_.Pending() > 0) app_->MainLoopPass();
    };
    play();
    ASSERT_EQ(popups_, std::vector<std::string>{"allmenu"});
    EXPECT_EQ(app_->Ink().dataKind, kKindLiveTablet);
    EXPECT_EQ(app_->Ink().toolMode, kToolTablet);
    EXPECT_TRUE(app_->Shell().mainMenu.Checked("tablet"));
    EXPECT_TRUE(app_->Shell().mainMenu.Enabled("save"));
    EXPECT_EQ(Form(kForm2).Caption(), kTabletCaption);

    StrokeOnForm2({{100, 100}, {110, 104}, {120, 110}, {130, 118}});
    play();
    const auto first = SizeOf(WorkFile());
    EXPECT_GT(first, 0u);
    EXPECT_EQ(first % 6, 0u);
    StrokeOnForm2({{100, 200}, {140, 200}, {180, 205}});
    play();
    const auto second = SizeOf(WorkFile());
    EXPECT_GT(second, first);
    EXPECT_EQ(static_cast<std::int64_t>(second), app_->Ink().penPointCount * 6);
    // The ink is on the page view.
    bool inked = false;
    for (int x = 95; x <= 135 && !inked; ++x)
        for (int y = 95; y <= 125 && !inked; ++y) inked = Form(kForm2).Canvas().Pixel(x, y) != platform::kWhite &&
                                                          Form(kForm2).Canvas().Pixel(x, y) != kForm2Colour;
    EXPECT_TRUE(inked);

    // Save stores the live page as today's next tablet page.
    const std::string next = app_->Ink().nextTabletPage;
    app_->Shell().commandWord = "save";
    app_->RunMenuCommand();
    EXPECT_TRUE(app_->Shell().pictures[2]->Visible());
    EXPECT_EQ(app_->Ink().categoryFileCount[2], 3);
    EXPECT_EQ(SizeOf(next), second);

    // The close request ends the program: the work file goes.
    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_FALSE(fs::exists(WorkFile()));
    EXPECT_EQ(app_->Pen().CloseCalls(), 1);
}

// The main loop polls the pen while it is ready: a pen stroke arrives
// without any window event and reaches the work file.
TEST_F(ShellTest, APenStrokeReachesTheWorkFileWithoutAnyWindowEvent) {
    PenScenario("open 1\nidle 3\nsample 1 -1000 3000\nsample 2 -900 3100\nsample 2 -800 3300\nsample 3 -800 3300\n");
    ASSERT_EQ(StartUp(), -1);
    pointer_.SetExhaustedHandler({});
    for (int pass = 0; pass < 50 && SizeOf(WorkFile()) == 0; ++pass) app_->MainLoopPass();
    EXPECT_EQ(app_->Ink().dataKind, kKindLiveAirpen);
    EXPECT_EQ(SizeOf(WorkFile()), 4u * 6);
}

TEST_F(ShellTest, APageIsReplayedFromItsFile) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    ink::InkState& ink = app_->Ink();
    ink::SwitchCategoryTab(ink, app_->InkEnvironment(), 2);
    const std::string name = "Page070529-0001.dat";
    int row = -1;
    for (std::size_t i = 0; i < ink.browserRows.size(); ++i)
        if (ink.browserRows[i] == name) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    ink.listSelection = static_cast<std::int16_t>(row);
    ink::OpenPageFile(ink, app_->InkEnvironment());
    const std::string page = ReadAll(program_ + name);
    EXPECT_EQ(ink.dataKind, kKindTabletPage);
    EXPECT_EQ(static_cast<std::size_t>(ink.penPointCount) * 6, page.size());
    // The work file holds the page again, record for record (compared by
    // size and point codes).
    const std::string work = ReadAll(WorkFile());
    ASSERT_EQ(work.size(), page.size());
    for (std::size_t i = 0; i < page.size(); i += 6) ASSERT_EQ(work[i], page[i]) << "record " << i / 6;
}

// The resident memory of this process in kB, and its peak since the last
// reset of the peak.
std::int64_t MemoryLine(const char* name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0) return std::stoll(line.substr(std::string(name).size()));
    return -1;
}

// A page file of 100 GB (sparse) clicked in the page browser: refused with
// the invalid-data box before anything of it is read, and the program goes
// on and ends normally.
TEST_F(ShellTest, AHundredGigabytePageIsRefusedUnreadAndTheProgramGoesOn) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    const fs::path page = fs::path(data_) / "Tablet" / "Page991231-0001.dat";
    std::ofstream(page, std::ios::binary) << "";
    fs::resize_file(page, std::uint64_t{100} << 30);
    ink::InkState& ink = app_->Ink();
    ink::IndexDeviceFolder(ink, app_->InkEnvironment(), 2);
    ink::SizePageIndex(ink);
    ink::SwitchCategoryTab(ink, app_->InkEnvironment(), 2);
    ASSERT_EQ(ink.browserRows[1], "Page991231-0001.dat");  // newest first, below its date row
    app_->Shell().pictures[2]->Show();  // as the command strip's row 0 shows it

    // The peak is measured from here (writing 5 to clear_refs resets it).
    const bool peakReset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
    const std::int64_t before = MemoryLine("VmRSS:");
    const platform::WindowHandle browser = app_->Shell().pictures[2]->Handle();
    Frame(browser, 100, 180);
    Frame(browser, 100, 180, true);
    Frame(browser, 100, 180);
    EXPECT_EQ(RunToEnd(), kExitNormal);
    const std::int64_t after = MemoryLine(peakReset ? "VmHWM:" : "VmRSS:");

    std::vector<std::string> titles;
    for (const auto& b : boxes_) titles.push_back(b.title);
    EXPECT_EQ(titles, std::vector<std::string>{"無効データ"});
    EXPECT_LT(after - before, 100 * 1024) << "kB above the start";
    EXPECT_FALSE(fs::exists(WorkFile()));  // the shutdown ran
    EXPECT_EQ(fs::file_size(page), std::uint64_t{100} << 30);
}

TEST_F(ShellTest, ShutdownDeletesTheWorkFilesAndClosesTheLibraries) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    for (const char* name : {"temp@work", "wkkk&oo&.bmp", "other.txt"}) std::ofstream(WorkFile(name)) << "x";
    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_FALSE(fs::exists(WorkFile()));
    EXPECT_FALSE(fs::exists(WorkFile("temp@work")));
    EXPECT_FALSE(fs::exists(WorkFile("wkkk&oo&.bmp")));
    EXPECT_TRUE(fs::exists(WorkFile("other.txt")));
    EXPECT_EQ(app_->Shell().libResult, 1);  // Sorvan_Close answered
    EXPECT_FALSE(app_->Recognition()->Loaded());
    for (const SamplePage& p : kSamplePages)
        EXPECT_TRUE(fs::exists(fs::path(data_) / kDeviceFolderNames[static_cast<std::size_t>(p.device)] / p.name));
    EXPECT_FALSE(Form(kMainForm).Visible());
}

TEST_F(ShellTest, ARunTimeErrorInTheMainLoopShowsBugAndShutsDown) {
    PenScenario("open 1\n");
    MakeApp();
    // Once the main loop runs: tablet input, one stroke in the work file, and
    // a file operation that the system refuses.
    pointer_.SetExhaustedHandler([this] {
        ShellState& s = app_->Shell();
        s.commandWord = "tablet";
        app_->RunMenuCommand();
        EXPECT_EQ(app_->Ink().workFile.AppendWords(std::vector<std::int16_t>{1, 5, 5, 3, 6, 6}.data(), 6), 0);
        RaiseError(kErrPathAccess, "a file operation refused");
    });
    EXPECT_EQ(app_->Run(), kExitFailure);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, kBugTitle);
    EXPECT_EQ(boxes_[0].text, kBugText);
    EXPECT_FALSE(fs::exists(WorkFile()));
    EXPECT_FALSE(app_->Recognition()->Loaded());
}

TEST_F(ShellTest, ASecondCopyLeavesTheFirstOnesWorkFileAlone) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    EXPECT_EQ(app_->Ink().workFile.AppendWords(std::vector<std::int16_t>{1, 5, 5, 3, 6, 6}.data(), 6), 0);

    platform::Runtime second_rt;
    second_rt.SetMetrics(platform::ScreenMetrics::TestLayout());
    AppOptions options;
    options.folders = {program_, work_, data_};
    App second(second_rt, options);
    EXPECT_EQ(second.Run(), kExitAlreadyRunning);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, kAlreadyRunningText);
    EXPECT_EQ(SizeOf(WorkFile()), 12u);

    EXPECT_EQ(RunToEnd(), kExitNormal);
    EXPECT_FALSE(fs::exists(WorkFile()));
}

TEST_F(ShellTest, EventProceduresStoreNumbersAndTheLoopTakesOnePerPass) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    ShellState& s = app_->Shell();
    platform::Form& main = Form(kMainForm);
    platform::Form& form2 = Form(kForm2);
    pointer_.SetExhaustedHandler({});

    // The handwriting window refuses to close and nobody acts on it.
    EXPECT_FALSE(form2.RequestClose());
    EXPECT_EQ(s.eventCode, kEventForm2Close);
    EXPECT_TRUE(form2.Visible());

    // Two queued events run in two passes: FORM2's resize first.
    app_->Ink().viewScrollX = 400;
    app_->Ink().viewClientWidth = 800;
    form2.SetOuterSize(900 + 8, 520);
    while (rt_->EventsPending()) rt_->Yield();
    rt_->Raise(form2, platform::Event::Resize);
    rt_->Raise(main, platform::Event::LostFocus);
    app_->MainLoopPass();
    EXPECT_EQ(app_->Ink().viewScrollX, 300);
    EXPECT_EQ(app_->Ink().viewClientWidth, 900);
    EXPECT_EQ(app_->Text().focusState, 2);
    app_->MainLoopPass();
    EXPECT_EQ(app_->Text().focusState, 0);
    rt_->Raise(main, platform::Event::GotFocus);
    app_->MainLoopPass();
    EXPECT_EQ(app_->Text().focusState, 1);
    EXPECT_TRUE(main.CaretShown());

    // The main window's close is refused and ends the program at the next pass.
    EXPECT_FALSE(main.RequestClose());
    EXPECT_EQ(s.eventCode, kEventMainClose);
    EXPECT_TRUE(main.Visible());
    try {
        app_->MainLoopPass();
        FAIL() << "no shutdown";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, kExitNormal);
    }
    EXPECT_FALSE(fs::exists(WorkFile()));
}

// The pointer resting on a tracked place (a command-strip icon, a
// tool-strip button, a device tab of the page browser): a key typed
// meanwhile is typed, and a close of the main window ends the program, both
// without the pointer moving.
TEST_F(ShellTest, TrackingGivesWayToATypedKeyAndToAClose) {
    struct Place {
        const char* name;
        int picture;
        QPoint at;
    };
    const Place places[] = {
        {"command strip icon", 1, {17, 8 + 28 * 3 + 10}},
        {"device tab", 2, {60, 20}},
        {"tool strip button", 3, {20, 12}},
    };
    constexpr int kRestingFrames = 12, kEventAt = 3;
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        app_.reset();
        ASSERT_EQ(StartUp(), -1);
        platform::Form& main = Form(kMainForm);
        const platform::WindowHandle window = app_->Shell().pictureHandles[static_cast<std::size_t>(p.picture)];
        // Script used up: the pointer goes away, so that a tracking that
        // waits for it ends all the same.
        pointer_.SetExhaustedHandler([this] { pointer_.Apply({}); });

        int frames = 0;
        bool keyWaitedAfter = false;
        pointer_.SetFrameObserver([&] {
            ++frames;
            if (frames == kEventAt) main.Keys().PushText("a");
            if (frames == kEventAt + 3) keyWaitedAfter = !main.Keys().Empty();
        });
        for (int i = 0; i < kRestingFrames; ++i) Frame(window, p.at.x(), p.at.y());
        for (int pass = 0; pass < 200 && pointer_.Pending() > 0; ++pass) app_->MainLoopPass();
        EXPECT_FALSE(keyWaitedAfter) << "the key waited for the pointer to move";
        EXPECT_TRUE(main.Keys().Empty());

        frames = 0;
        pointer_.SetFrameObserver([&] {
            if (++frames == kEventAt) main.RequestClose();
        });
        for (int i = 0; i < kRestingFrames; ++i) Frame(window, p.at.x(), p.at.y());
        int code = -1;
        try {
            for (int pass = 0; pass < 200; ++pass) app_->MainLoopPass();
        } catch (const ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, kExitNormal);
        EXPECT_GT(pointer_.Pending(), 0u) << "the close waited for the pointer to move";
        pointer_.SetFrameObserver({});
        while (pointer_.Pending() > 0) pointer_.Wait();
    }
}

TEST_F(ShellTest, TheBusyPanelIsCentredAndAnyPressHidesIt) {
    PenScenario("open 1\n");
    ASSERT_EQ(StartUp(), -1);
    ShellState& s = app_->Shell();
    platform::Form& panel = Form(kMesBox);
    s.mesBoxButtons[1]->Show();
    s.msgTitle = "メモリユニット消去";
    s.infoLine1 = "しばらくお待ち下さい。";
    app_->ShowBusyPanel();
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Position(), QPoint(327, 334));
    EXPECT_EQ(panel.OuterSize(), QSize(370, 100));
    EXPECT_EQ(panel.Caption(), "メモリユニット消去");
    EXPECT_FALSE(s.mesBoxButtons[1]->Visible());
    EXPECT_EQ(s.infoLine1Offset, 0);
    // The single line lies 26 pixels down: ink in row 26..41 at x 60.., none above.
    bool inked = false, above = false;
    for (int x = 60; x < 200; ++x) {
        for (int y = 26; y < 42; ++y) inked |= panel.Canvas().Pixel(x, y) == platform::kBlack;
        for (int y = 14; y < 24; ++y) above |= panel.Canvas().Pixel(x, y) == platform::kBlack;
    }
    EXPECT_TRUE(inked);
    EXPECT_FALSE(above);
    // A right press on another program's window hides it.
    Frame(0, 5, 5, false, true);
    pointer_.SetExhaustedHandler({});
    while (pointer_.Pending() > 0) app_->MainLoopPass();
    app_->MainLoopPass();
    EXPECT_FALSE(panel.Visible());
}

}  // namespace
}  // namespace inkmoor::shell::testing
