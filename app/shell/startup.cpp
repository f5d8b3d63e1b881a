// Start-up of the application: the forms, the screen metrics, the splash,
// the libraries, the bitmaps, the folders and work file, the pen; the window
// layout and first paint follow in layout_paint.cpp.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/page_engine.h"
#include "engine/pair_tables.h"
#include "engine/work_window.h"
#include "ink/ink.h"
#include "inkmoor/forms.h"
#include "platform/local_time.h"
#include "platform/module_path.h"
#include "platform/window/bitmap_resource.h"
#include "platform/window/message_box.h"
#include "shell/app.h"
#include "shell/errors.h"
#include "textpage/textpage.h"

namespace inkmoor::shell {

using platform::Rgb;

namespace {

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

constexpr const char* kCannotEnter = "フォルダに移動できません";
constexpr const char* kNoRelativeSpelling = "作業フォルダから見たパスを Shift-JIS で表せないため、ライブラリを開けません";

}  // namespace

App::App(platform::Runtime& rt, AppOptions options)
    : rt_(rt), options_(std::move(options)), ink_(std::make_unique<ink::InkState>()) {}

App::~App() {
    // The forms belong to the runtime and may outlive this App (tests run
    // several in one runtime): none of their procedures may call into it.
    if (procedures_bound_) UnbindEventProcedures();
    // An App that ends without its shutdown (the pen question answered No, a
    // test) gives the recognition library back as the end of the process
    // would, so that another App of the same process can open it again.
    if (recognition_ && recognition_open_) {
        try {
            CloseRecognition();
        } catch (const std::exception&) {
        }
    }
}

platform::Form& App::FormAt(int index) {
    platform::Form* f = (index >= 0 && index < kFormSlots) ? shell_.forms[static_cast<std::size_t>(index)] : nullptr;
    if (!f) RaiseError(platform::error::kSubscript, "no form at index " + std::to_string(index));
    return *f;
}

void App::Startup() {
    shell_.engineSwitch = options_.engineSwitch;
    ResolveFolders();
    LoadForms();
    BindEventProcedures();
    // Closing the handwriting window from its system menu is not offered.
    FormAt(kForm2).SetCloseEnabled(false);
    ReadScreenMetrics();
    SetColoursAndFonts();
    ShowSplash();
    EnterWorkFolder();
    TakeInstanceLock();
    OpenLibraries();
    LoadBitmaps();
    BuildEnvironments();
    PrepareDataFolders();
    // First values of the view: angles and extents per kind of data, pen
    // scale, the current point; nothing shown yet.
    ink::InitKindTables(*ink_, shell_.metrics.screenWidth, shell_.metrics.screenHeight);
    ink_->penScale = 1.0f;
    ink_->curCode = ink_->curX = ink_->curY = 0;
    ink_->dataKind = kKindNothing;
    OpenPen();
    LayOutWindows();
}

void App::ResolveFolders() {
    folders_ = options_.folders;
    if (folders_.program.empty()) folders_.program = platform::ExecutableFolder();
    if (folders_.program.empty()) RaiseError(platform::error::kPathNotFound, "the program's folder is unknown");
    // Libraries are opened by absolute path only.
    std::error_code ec;
    folders_.program = WithSlash(std::filesystem::absolute(folders_.program, ec).string());
    folders_.work = folders_.work.empty() ? folders_.program : WithSlash(std::filesystem::absolute(folders_.work, ec).string());
    if (folders_.data.empty()) {
        const std::string documents = CurrentDocumentsFolder();
        if (documents.empty()) RaiseError(platform::error::kPathNotFound, "the user's documents folder is unknown");
        folders_.data = documents + "/Scrivan";
    }
    folders_.data = WithoutTrailingSlash(std::move(folders_.data));
}

void App::LoadForms() {
    for (const FormResourceEntry& entry : FormResources()) {
        platform::Form& form = rt_.LoadForm(entry.spec);
        shell_.forms[static_cast<std::size_t>(entry.index)] = &form;
    }
    for (int n : {1, 2, 4, 5, 6, 7, 8, 10, 12}) shell_.formHandles[static_cast<std::size_t>(n)] = FormAt(n).Handle();
    // The caption window of the command strip and the preview of a
    // registration are shown beside the window the writer works in and
    // never take its focus (the information panel is set per use).
    FormAt(kForm6).SetTakesFocus(false);
    FormAt(kForm3).SetTakesFocus(false);
    platform::Form& main = FormAt(kMainForm);
    // Only the main window and the handwriting window are windows of their
    // own to the desktop. The caption window is a pop-up; the windows that
    // come up over the main window (the two-option window, the information
    // panel and character dialog, the chooser, the registration preview)
    // are its tool windows and stay in front of it; so does the trace
    // window, also when the main window takes the focus after it is shown
    // (the caret placed after a recognition, a typed key).
    FormAt(kForm6).SetKind(platform::Form::Kind::Popup);
    for (int n : {kForm3, kForm5, kMesBox, kForm12}) FormAt(n).SetKind(platform::Form::Kind::Tool, &main);
    engine::WorkWindow::OwnBy(FormAt(kWorkForm), main);
    for (int i = 1; i <= 2; ++i) {
        shell_.pictures[static_cast<std::size_t>(i)] = &main.ControlNamed("picture" + std::to_string(i));
        shell_.pictureHandles[static_cast<std::size_t>(i)] = shell_.pictures[static_cast<std::size_t>(i)]->Handle();
    }
    shell_.pictures[3] = &FormAt(kForm2).ControlNamed("PICTURE3");
    shell_.pictureHandles[3] = shell_.pictures[3]->Handle();
    platform::Form& mesBox = FormAt(kMesBox);
    shell_.mesBoxButtons[1] = &mesBox.ControlNamed("BUTTON1");
    shell_.mesBoxButtons[2] = &mesBox.ControlNamed("BUTTON2");
    shell_.mesBoxCheck[1] = &mesBox.ControlNamed("CHECK1");
    shell_.mesBoxEdit[1] = &mesBox.ControlNamed("EDIT1");
}

void App::UnbindEventProcedures() {
    for (const int index : {kMainForm, kForm2}) {
        platform::Form& form = FormAt(index);
        for (const platform::Event e : {platform::Event::Resize, platform::Event::GotFocus, platform::Event::LostFocus})
            form.On(e, nullptr);
        form.OnQueryClose(nullptr);
    }
    shell_.mesBoxButtons[1]->On(platform::Event::Click, nullptr);
    shell_.mesBoxButtons[2]->On(platform::Event::Click, nullptr);
    shell_.mesBoxCheck[1]->On(platform::Event::Click, nullptr);
    procedures_bound_ = false;
}

void App::BindEventProcedures() {
    procedures_bound_ = true;
    platform::Form& main = FormAt(kMainForm);
    platform::Form& form2 = FormAt(kForm2);
    std::int16_t& eventCode = shell_.eventCode;
    form2.On(platform::Event::Resize, [&eventCode] { eventCode = kEventForm2Resize; });
    main.On(platform::Event::Resize, [&eventCode] { eventCode = kEventMainResize; });
    shell_.mesBoxButtons[1]->On(platform::Event::Click, [&eventCode] { eventCode = kEventButton1; });
    shell_.mesBoxButtons[2]->On(platform::Event::Click, [&eventCode] { eventCode = kEventButton2; });
    shell_.mesBoxCheck[1]->On(platform::Event::Click, [&eventCode] { eventCode = kEventCheck1; });
    main.OnQueryClose([&eventCode](int& cancel) {
        eventCode = kEventMainClose;
        cancel = 1;
    });
    form2.OnQueryClose([&eventCode](int& cancel) {
        eventCode = kEventForm2Close;
        cancel = 1;
    });
    main.On(platform::Event::GotFocus, [this, &main] {
        text_.focusState = 1;
        main.SetCaretPos(text_.caretX, text_.caretY);
        main.ShowCaret();
    });
    main.On(platform::Event::LostFocus, [this] { text_.focusState = 0; });
}

void App::ReadScreenMetrics() {
    const platform::ScreenMetrics m = rt_.Metrics();
    LayoutMetrics& s = shell_.metrics;
    s.screenWidthMm = RoundToInt16(m.widthMm - 15.0);
    s.screenHeightMm = RoundToInt16(m.heightMm - 13.0);
    s.screenWidth = RoundToInt16(m.width);
    s.screenHeight = RoundToInt16(m.height);
    s.frameCx = RoundToInt16(m.frameCx);
    s.frameCy = RoundToInt16(m.frameCy);
    s.captionCy = RoundToInt16(m.captionCy);
    s.menuCy = RoundToInt16(m.menuCy);
}

void App::SetColoursAndFonts() {
    shell_.paperColour = kPaperColour;
    auto paint = [](platform::Window& w, platform::ColorRef c) {
        w.SetBackColor(c);
        w.Cls();
    };
    paint(FormAt(kMainForm), shell_.paperColour);
    paint(FormAt(kForm2), kForm2Colour);
    paint(FormAt(kForm3), platform::kBlack);
    paint(FormAt(kForm4), kForm2Colour);
    paint(FormAt(kForm6), 0xE0FFFF);
    FormAt(kForm6).SetOuterSize(0, 0);
    paint(FormAt(kForm7), platform::kWhite);
    paint(FormAt(kForm9), shell_.paperColour);
    paint(FormAt(kMesBox), 0xD8E9EC);
    paint(*shell_.pictures[1], 0xD8E9EC);
    paint(*shell_.pictures[2], 0xC6C6C6);

    FormAt(kForm6).SetFont({"ＭＳ Ｐゴシック", 13, false});
    FormAt(kMainForm).SetFontSize(15);
    FormAt(kForm3).SetFontSize(14);
    FormAt(kForm4).SetFont({"ＭＳ ゴシック", 14, false});
    FormAt(kForm7).SetFont({"MS UI Gothic", 15, false});
    FormAt(kForm8).SetFontSize(13);
    FormAt(kMesBox).SetFont({"MS UI Gothic", 13, false});
    shell_.mesBoxButtons[1]->SetFont({"MS UI Gothic", 14, false});
    shell_.mesBoxButtons[2]->SetFont({"MS UI Gothic", 14, false});
    shell_.pictures[1]->SetFont({"MS UI Gothic", 13, false});
    shell_.pictures[2]->SetFont({"MS UI Gothic", 15, false});
}

void App::ShowSplash() {
    platform::Form& splash = FormAt(kForm4);
    splash.SetOuterSize(366, 124);
    shell_.splashBitmap = platform::LoadBitmapResource("jyunB");
    splash.Canvas().Blit(shell_.splashBitmap, 30, 30);
    const Point16 at = CentredOnScreen(shell_.metrics, 366, 124);
    splash.Move(at.x, at.y);
    splash.Show();
    rt_.DoEvents();
}

void App::EnterWorkFolder() {
    // Relative names of the program (the libraries' base path, the pen
    // library's upload file) refer to the work folder from here on.
    if (::chdir(folders_.work.c_str()) != 0)
        RaiseFolderError(folders_.work, FolderReason(kCannotEnter, std::error_code(errno, std::generic_category())));
}

void App::TakeInstanceLock() {
    // Before anything else touches the program's files: a second copy of the
    // program on the same program folder would delete the first one's work
    // file. The lock is on the work file itself and held for the whole run.
    if (lock_.Acquire(WorkPath(shell_.workFileName)) == WorkFileLock::Result::HeldByOther) {
        FormAt(kForm4).Hide();
        platform::ShowMessageBox({kAlreadyRunningText, "inkmoor", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
        throw ProgramExit{kExitAlreadyRunning};
    }
}

void App::OpenLibraries() {
    shell_.exeFolder = folders_.program;
    // The program folder as the libraries get it: relative to the current
    // folder, so that only names below the two folders' common parent need
    // a Shift-JIS spelling (none at all as delivered: ".\").
    const auto basePath = LibraryBasePath(folders_.program, folders_.work);
    if (!basePath) RaiseFolderError(folders_.program, kNoRelativeSpelling);
    shell_.libraryBasePath = *basePath;
    int result = 0;
    if (shell_.engineSwitch == 0.0f) {
        // The engine's pair tables are recognition data like the library's
        // own files: a missing one is reported as a missing data file, a
        // broken one with what is wrong with it, in the library-failure box.
        try {
            engine::LoadPairTables(engine_, folders_.program);
        } catch (const platform::RuntimeError& e) {
            shell_.libOpenResult = e.Number() == platform::error::kFileNotFound ? -11 : -1;
            if (shell_.libOpenResult == -1) shell_.msgText = e.what();
            ReportLibraryOpenFailure();
        }
        recognition_ = std::make_unique<RecognitionLibrary>(folders_.program + kRecognitionLibraryFile);
        result = recognition_->ScrivanLibraryOpen(shell_.libraryBasePath);
    } else {
        recognition_ = std::make_unique<RecognitionLibrary>(folders_.program + kSegmentationLibraryFile);
        result = recognition_->SorvanOpen(shell_.libraryBasePath);
    }
    shell_.libOpenResult = static_cast<std::int16_t>(result < -32768 ? -32768 : (result > 32767 ? 32767 : result));
    if (shell_.libOpenResult < 0) ReportLibraryOpenFailure();
    recognition_open_ = true;
}

void App::ReportLibraryOpenFailure() {
    shell_.msgTitle = kLibraryOpenFailureTitle;
    const std::string text = LibraryOpenFailureText(shell_.libOpenResult);
    if (!text.empty()) shell_.msgText = text;
    shell_.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(
        {shell_.msgText, shell_.msgTitle, platform::MsgButtons::Ok, platform::MsgIcon::Critical}));
    // Nothing that the shutdown deletes or closes exists yet: the work file
    // that the lock made is taken away again.
    std::error_code ec;
    if (std::filesystem::file_size(WorkPath(shell_.workFileName), ec) == 0 && !ec)
        std::filesystem::remove(WorkPath(shell_.workFileName), ec);
    lock_.Release();
    throw ProgramExit{kExitFailure};
}

void App::LoadBitmaps() {
    auto& b = shell_.bitmaps;
    for (auto& s : b) s.Release();
    for (auto& s : shell_.stripEdges) s.Release();
    auto load = [&b](int i, const char* name) { b[static_cast<std::size_t>(i)] = platform::LoadBitmapResource(name); };
    load(0, "tolmo");
    load(3, "hizuke");
    load(4, "icon3");
    b[5] = platform::Surface(1216, 16);
    load(6, "danraku1");
    // The page browser's device icons and tab labels, drawn as they load.
    struct Drawn {
        int index;
        const char* name;
        int x, y, w, h;
    };
    static constexpr Drawn kBrowser[] = {{10, "airpen", 8, 11, 24, 24},    {11, "Technote", 8, 43, 22, 22},
                                         {12, "wacom", 8, 75, 24, 24},     {13, "airpent", 8, 107, 24, 24},
                                         {14, "airpen1", 40, 16, 180, 15}, {15, "Technot1", 40, 48, 180, 15},
                                         {16, "wacom1", 40, 80, 180, 15},  {17, "airpent1", 40, 112, 180, 15}};
    platform::Surface& browser = shell_.pictures[2]->Canvas();
    for (const Drawn& d : kBrowser) {
        load(d.index, d.name);
        browser.Blit(b[static_cast<std::size_t>(d.index)], 0, 0, d.w, d.h, d.x, d.y);
    }
    load(18, "airpen2");
    load(19, "Technot2");
    load(20, "wacom2");
    load(21, "airpent2");
    static constexpr std::pair<int, const char*> kRest[] = {
        {26, "menubarP"}, {27, "kesigomu"}, {28, "graph1"},   {34, "airpenm"},  {35, "Technotm"}, {36, "Text"},
        {37, "graph"},    {38, "menubarQ"}, {39, "hozonmsI"}, {40, "hozonmnI"}, {41, "gradpat4"}};
    for (const auto& [i, name] : kRest) load(i, name);

    shell_.eraserCursor = platform::IconCursor::Load(folders_.program + "kesigomu.ico", kPictureFileLimit);

    // The chooser popup: a gradient band with its prompt over a grey field.
    platform::Form& chooser = FormAt(kForm12);
    const int menuCy = shell_.metrics.menuCy;
    chooser.SetOuterSize(164, menuCy + 32);
    chooser.Canvas().EnsureSize(164, menuCy + 32);
    chooser.Canvas().StretchBlit(b[41], 0, 0, b[41].Width(), b[41].Height(), 0, 0, 164, menuCy);
    chooser.SetFont({"MS UI Gothic", 13, true});
    chooser.Font().color = platform::kBlack;
    chooser.Print(7, 3, "何れかを選択して下さい ！");
    b[42] = platform::Surface(132, 24, Rgb(0xDD, 0xDD, 0xDD));
    b[43] = platform::Surface(20, 20, platform::kWhite);
    b[44] = platform::Surface(20, 20);
    chooser.Canvas().Blit(b[42], 16, menuCy + 4);
    chooser.SetFontSize(16);

    shell_.stripEdges[0] = platform::Surface(300, 1);
    shell_.stripEdges[1] = platform::Surface(300, 1);
    shell_.stripEdges[2] = platform::Surface(1, 80);
    shell_.stripEdges[3] = platform::Surface(1, 80);
}

void App::BuildEnvironments() {
    ink::InkHooks hooks;
    hooks.runMenuCommand = [this] { RunMenuCommand(); };
    hooks.resetToolMenuChecks = [this] { ResetToolMenuChecks(); };
    hooks.enableMenuItem = [this](std::string_view item, bool on) { shell_.mainMenu.SetEnabled(item, on); };
    hooks.checkMenuItem = [this](std::string_view item, bool on) { shell_.mainMenu.SetChecked(item, on); };
    hooks.popupAllMenu = [this](QPoint at) { return shell_.mainMenu.Popup("allmenu", FormAt(kForm2), at); };
    hooks.showBusyPanel = [this] { ShowBusyPanel(); };
    hooks.mainLoopWanted = [this] { return MainLoopWanted(); };
    hooks.enableMainWindows = [this](bool on) {
        FormAt(kMainForm).SetEnabled(on);
        FormAt(kForm2).SetEnabled(on);
        FormAt(kMesBox).SetEnabled(on);
    };
    ink_env_.reset(new ink::InkEnv{rt_,
                                   FormAt(kMainForm),
                                   FormAt(kForm2),
                                   FormAt(kForm5),
                                   FormAt(kForm7),
                                   FormAt(kForm8),
                                   FormAt(kMesBox),
                                   *shell_.pictures[2],
                                   *shell_.pictures[3],
                                   shell_.bitmaps,
                                   shell_.commandWord,
                                   shell_.msgAnswer,
                                   shell_.libResult,
                                   shell_.msgText,
                                   shell_.msgTitle,
                                   shell_.infoLine1,
                                   shell_.infoLine2,
                                   shell_.dataFolder,
                                   shell_.exeFolder,
                                   shell_.engineSwitch,
                                   pen_,
                                   std::move(hooks)});
    // The segmentation library's page call; the library is opened before
    // the environments are built and outlives them.
    textpage::SegmentPageCall segmentPage;
    if (shell_.engineSwitch != 0.0f)
        segmentPage = [this](int n, const PenPoint* points, int* charsPerLine, int* lineCount, char* out) {
            return recognition_->SorvanExe(n, points, charsPerLine, lineCount, out);
        };
    // The built-in engine: one for the run, made at the first recognition
    // (its reading functions are bound then, as the library's page call is).
    std::function<engine::PageEngine&()> builtInEngine;
    if (shell_.engineSwitch == 0.0f)
        builtInEngine = [this]() -> engine::PageEngine& {
            if (!engine_.pageEngine)
                engine_.pageEngine =
                    std::make_unique<engine::PageEngine>(engine_.pairTableH, recognition_->ReadingEntries());
            return *engine_.pageEngine;
        };
    text_env_.reset(new textpage::TextEnv{rt_,
                                          FormAt(kMainForm),
                                          FormAt(kForm2),
                                          *shell_.pictures[2],
                                          *shell_.pictures[1],
                                          FormAt(kMesBox),
                                          shell_.bitmaps,
                                          shell_.mainClientWidth,
                                          shell_.mainClientHeight,
                                          FormAt(kForm4),
                                          shell_.eraserCursor,
                                          shell_.msgTitle,
                                          shell_.msgText,
                                          shell_.msgAnswer,
                                          shell_.libResult,
                                          shell_.engineSwitch,
                                          shell_.debugTrace,
                                          std::move(segmentPage),
                                          std::move(builtInEngine)});
    // Pattern registration: the library learns through the segmentation
    // library's entry, or directly with the engine switch at 0.
    if (shell_.engineSwitch == 0.0f)
        text_env_->registerPattern = [this](int n, const PenPoint* points, const char* code) {
            return recognition_->ScrivanPatternEntry(n, points, code);
        };
    else
        text_env_->registerPattern = [this](int n, const PenPoint* points, const char* code) {
            return recognition_->SorvanEntry(n, points, code);
        };
    text_env_->eventCode = &shell_.eventCode;
    text_env_->infoLine1 = &shell_.infoLine1;
    text_env_->mainClosing = [this] { return MainClosing(); };
}

void App::PrepareDataFolders() {
    shell_.dataFolder = folders_.data;
    MakeDataFolders(folders_.data);
    RemoveInterruptedSaves(folders_.work, folders_.data);
    CopySamplePages(folders_.program, folders_.data);
    ink::BuildPageIndex(*ink_, *ink_env_);
    ink::SetPageDate(*ink_, platform::GetLocalTime());
    // The work file: held locked since start-up, emptied here (a leftover of
    // a run that did not shut down is thus gone).
    ink_->workFile.Create(WorkPath(shell_.workFileName));
    ink::NextTabletPageName(*ink_, *ink_env_);
    ink::NextAirpenTabletPageName(*ink_, *ink_env_);
}

void App::OpenPen() {
    ink_->penState = kPenReady;
    pen_.SetPath(folders_.program + ink::kPenLibraryFileName);
    try {
        shell_.penOpenResult =
            pen_.Open(static_cast<std::int32_t>(static_cast<std::uint32_t>(FormAt(kForm2).Handle() & 0xFFFFFFFFu)));
    } catch (const platform::RuntimeError& e) {
        // A pen library (or its open function) that cannot be bound is a
        // pen library that is not installed.
        if (e.Number() != ink::kMissingLibraryError) throw;
        shell_.penOpenResult = 2;
    }
    if (shell_.penOpenResult == 1) return;
    ink_->penState = kPenNotConnected;
    std::string reason = kPenNotConnectedText;
    if (shell_.penOpenResult != -12) {
        reason = kPenNotInstalledText;
        ink_->penState = kPenNotInstalled;
    }
    const platform::MsgAnswer answer = platform::ShowMessageBox(
        {reason + "\n" + kPenQuestion, "Error", platform::MsgButtons::YesNo, platform::MsgIcon::Question});
    shell_.msgAnswer = static_cast<std::uint8_t>(answer);
    if (shell_.penOpenResult == -12) shell_.penOpenResult = pen_.Close();
    if (answer == platform::MsgAnswer::No) throw ProgramExit{kExitNormal};
}

}  // namespace inkmoor::shell
