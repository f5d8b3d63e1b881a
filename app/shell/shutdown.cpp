// The whole program, the error trap and the shutdown. A run-time error
// anywhere in start-up or the main loop reaches the trap as an exception:
// the ":Bug" box, then the same shutdown as a normal end. A further error
// while the trap or its shutdown runs ends the program at once.
#include <cstdio>
#include <filesystem>

#include "platform/window/message_box.h"
#include "platform/window/runtime_error.h"
#include "shell/app.h"
#include "shell/errors.h"

namespace inkmoor::shell {

int App::Run() {
    try {
        try {
            Startup();
            for (;;) MainLoopPass();
        } catch (const ProgramExit&) {
            throw;
        } catch (const platform::Runtime::ProgramEnd&) {
            // The window system ended the program: end as a close would.
            Shutdown();
        } catch (const std::exception& e) {
            ErrorTrap(e);
        }
    } catch (const ProgramExit& exit) {
        return exit.code;
    } catch (...) {
        // An error during the error handling itself.
        return kExitFailure;
    }
}

void App::ErrorTrap(const std::exception& error) {
    // The ":Bug" box names no cause; standard error does. A folder that
    // start-up cannot use is named in its own box, with the reason.
    const auto* numbered = dynamic_cast<const platform::RuntimeError*>(&error);
    std::fprintf(stderr, "inkmoor: %s (error %d)\n", error.what(), numbered ? numbered->Number() : 0);
    exit_code_ = kExitFailure;
    platform::MessageBoxRequest box{kBugText, kBugTitle, platform::MsgButtons::Ok, platform::MsgIcon::Critical};
    if (const auto* folder = dynamic_cast<const FolderError*>(&error)) {
        box.text = folder->Folder() + "\n" + folder->Reason();
        box.title = kFolderErrorTitle;
    }
    shell_.msgAnswer = static_cast<std::uint8_t>(platform::ShowMessageBox(box));
    Shutdown();
}

void App::Shutdown() {
    // 1-3: the work files of the work folder.
    namespace fs = std::filesystem;
    std::error_code ec;
    if (ink_->workFile.IsOpen()) {
        ink_->workFile.CloseAndDelete();
    } else if (lock_.Held() && fs::is_regular_file(WorkPath(shell_.workFileName), ec)) {
        fs::remove(WorkPath(shell_.workFileName), ec);
    }
    for (const std::string& name : {shell_.uploadFileName, shell_.exportBitmapFile})
        if (fs::is_regular_file(WorkPath(name), ec)) fs::remove(WorkPath(name), ec);
    lock_.Release();
    // 4: the recognition machinery, when it was opened.
    if (recognition_ && recognition_open_) {
        shell_.libResult = CloseRecognition();
        recognition_->Unload();
    }
    // 5: the pen library, when the pen was ready.
    if (ink_->penState == kPenReady) shell_.penOpenResult = pen_.Close();
    pen_.Unload();
    // 6: the windows go.
    for (platform::Form* f : shell_.forms)
        if (f) f->Hide();
    throw ProgramExit{exit_code_};
}

int App::CloseRecognition() {
    recognition_open_ = false;
    return shell_.engineSwitch == 0.0f ? recognition_->ScrivanLibraryClose() : recognition_->SorvanClose();
}

}  // namespace inkmoor::shell
