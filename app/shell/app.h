// The application inkmoor as one object: it owns the state of the shell,
// the ink, the text page and the built-in engine, and the outside world they
// reach (the forms runtime, the pen library, the recognition library, the
// folders). Run() is the whole program: start-up, the main loop, the error
// trap and the shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/state.h"
#include "ink/env.h"
#include "ink/pen_library.h"
#include "ink/state.h"
#include "platform/window/forms.h"
#include "shell/data_folder.h"
#include "shell/recognition_library.h"
#include "shell/state.h"
#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::shell {

#ifndef INKMOOR_ENGINE_SWITCH
#define INKMOOR_ENGINE_SWITCH 1.0f
#endif
// The engine switch the program is built with: non-zero, the segmentation
// library recognises; 0, the built-in engine with the recognition library.
inline constexpr float kBuiltEngineSwitch = INKMOOR_ENGINE_SWITCH;

// Where the application's files are (UTF-8 paths on disk).
struct AppFolders {
    // The program folder: the libraries, the recognition data tree, the
    // sample pages, "kesigomu.ico" and "caret.bmp". Ends in '/'. Empty: the
    // folder of the running program (/proc/self/exe).
    std::string program;
    // The folder of the work files, made the current folder. Ends in '/'.
    // Empty: the program folder, as delivered; tests give a temporary one.
    std::string work;
    // The data folder with the device folders, without a trailing '/'.
    // Empty: "Scrivan" in the current user's documents folder.
    std::string data;
};

struct AppOptions {
    AppFolders folders;
    float engineSwitch = kBuiltEngineSwitch;
    // While the pen is ready the main loop looks at it this often when
    // nothing else happens (milliseconds), and after a second without
    // samples only every penQuietPollMs; without a pen it sleeps until input.
    int penPollMs = 15;
    int penQuietPollMs = 100;
};

// Thrown to end the program; Run() answers with the code.
struct ProgramExit {
    int code;
};

// Exit codes of Run().
inline constexpr int kExitNormal = 0;       // shutdown, or No to the pen question
inline constexpr int kExitFailure = 1;      // ":Bug", a failed library opening
inline constexpr int kExitAlreadyRunning = 3;

// The caret bitmap and the eraser cursor in the program folder are small
// pictures; a file beyond this is refused unread.
inline constexpr std::uint64_t kPictureFileLimit = std::uint64_t{1} << 20;

inline constexpr const char* kBugTitle = ":Bug";
inline constexpr const char* kBugText = "このプログラムは不正な処理を行ったので強制終了されます。";
inline constexpr const char* kPenNotConnectedText = "airpen が接続されていません。";
inline constexpr const char* kPenNotInstalledText = "airpen がインストールされていません。";
inline constexpr const char* kPenQuestion = "タブレット（マウス）で実行しますか";
inline constexpr const char* kAlreadyRunningText = "inkmoor は既に起動しています。";
inline constexpr const char* kManualStartFailedTitle = "ヘルプ";
inline constexpr const char* kManualStartFailedText = "マニュアル表示プログラム inkmoormanual を起動できませんでした。";
inline constexpr const char* kViewCaption = "手書き文字表示又は入力ウィンドウ";
inline constexpr const char* kTabletCaption = "手書き文字 Tablet 入力 データ";

class App {
public:
    App(platform::Runtime& rt, AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The whole program; returns its exit code.
    int Run();

    // Start-up up to the main loop (throws ProgramExit where it ends the
    // program, platform::RuntimeError on a run-time error).
    void Startup();
    // One pass of the main loop; sleeps until input when the pass did nothing.
    void MainLoopPass();
    // Deletes the work files, closes the libraries and ends the program.
    [[noreturn]] void Shutdown();
    // The fatal path of a run-time error: the ":Bug" box, then Shutdown.
    [[noreturn]] void ErrorTrap(const std::exception& error);

    // ---- routines the other rooms call through their hooks
    void RunMenuCommand();
    void ResetToolMenuChecks();
    void ShowInfoPanel();
    void ShowBusyPanel();
    bool DispatchPointer();
    bool Form2Pointer();
    // A close of the main window or a key typed into it waits for the main
    // loop: the tracking loops give way at once instead of at the pointer's
    // next move.
    bool MainLoopWanted();
    // A close of the main window waits: stored by its procedure, or held by
    // a wait for another window's answer.
    bool MainClosing();
    // The command strip: hover, caption and the command of a clicked icon.
    void TrackCommandMenu();
    void ShowMenuItemCaption();
    void ExecuteMenuCommand();
    // The tool strip: hover and pressed frames, and the command of a
    // clicked button (true when the tracking took input).
    bool TrackToolStrip();
    void DispatchToolButton(int button);
    // The two-option window FORM5; the answer in the command word.
    void ChooseOneOfTwo();
    void ResizeView();

    // ---- state and world
    ShellState& Shell() { return shell_; }
    ink::InkState& Ink() { return *ink_; }
    textpage::TextPageState& Text() { return text_; }
    engine::EngineState& Engine() { return engine_; }
    ink::PenLibrary& Pen() { return pen_; }
    RecognitionLibrary* Recognition() { return recognition_.get(); }
    platform::Runtime& Runtime() { return rt_; }
    ink::InkEnv& InkEnvironment() { return *ink_env_; }
    textpage::TextEnv& TextEnvironment() { return *text_env_; }
    const AppFolders& Folders() const { return folders_; }
    // A work file's path on disk.
    std::string WorkPath(const std::string& name) const { return folders_.work + name; }
    platform::Form& FormAt(int index);
    int ExitCode() const { return exit_code_; }

private:
    // Start-up steps.
    void ResolveFolders();
    void LoadForms();
    void BindEventProcedures();
    void UnbindEventProcedures();
    void ReadScreenMetrics();
    void SetColoursAndFonts();
    void ShowSplash();
    void EnterWorkFolder();
    void TakeInstanceLock();
    void OpenLibraries();
    [[noreturn]] void ReportLibraryOpenFailure();
    void LoadBitmaps();
    void PrepareDataFolders();
    void OpenPen();
    void LayOutWindows();
    void BuildEnvironments();
    // Closes the opened recognition machinery by its own close call; the
    // call's result.
    int CloseRecognition();
    // Commands of the strip.
    void ClearTextPage();
    void ToggleEraser();
    void StartManualViewer();
    // The export commands (export_commands.cpp).
    void CopyToClipboard();
    void SaveToFile();
    void ShowAllInk();

    platform::Runtime& rt_;
    AppOptions options_;
    AppFolders folders_;
    ShellState shell_;
    std::unique_ptr<ink::InkState> ink_;
    textpage::TextPageState text_;
    engine::EngineState engine_;
    ink::PenLibrary pen_;
    std::unique_ptr<RecognitionLibrary> recognition_;
    bool recognition_open_ = false;
    bool procedures_bound_ = false;
    WorkFileLock lock_;
    std::unique_ptr<ink::InkEnv> ink_env_;
    std::unique_ptr<textpage::TextEnv> text_env_;
    long long last_pen_sample_ms_ = 0;  // steady clock
    int exit_code_ = kExitNormal;
};

}  // namespace inkmoor::shell
