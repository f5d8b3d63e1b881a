// One fixture for the shell's tests: an App on the offscreen platform with
// the test screen (1024 x 768, 320 x 240 mm), a scripted pointer, scripted
// answers to message boxes and popups, a pen scenario, and three temporary
// folders: the program folder (links to the build's libraries, data tree,
// sample pages and loose files, so that a test can take one away or put
// another in its place), the work folder and the data folder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/forms.h"
#include "platform/window/message_box.h"
#include "platform/window/pointer.h"
#include "shell/app.h"

namespace inkmoor::shell::testing {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // An App on the fixture's folders (made on first use).
    App& MakeApp(float engineSwitch = 1.0f);
    // Start-up, run as Run() runs it: the code when start-up ended the
    // program, -1 when it reached the main loop.
    int StartUp();
    // Runs the main loop over the pointer script; when the script is used
    // up the main window is asked to close. Returns the exit code.
    int RunToEnd();

    // A pen scenario for libDigitalPen.so (DIGITALPEN_SCENARIO); without
    // one the pen reports itself as not connected.
    void PenScenario(const std::string& text);
    // Pointer frames: the cursor over `under` at a client point of it.
    void Frame(platform::WindowHandle under, int x, int y, bool left = false, bool right = false);
    // A drag on FORM2 with the left button through the given client points.
    void StrokeOnForm2(const std::vector<QPoint>& points);
    // Answers the alternative chooser (FORM12): whenever the pointer script
    // runs out while it is shown, a press and a release on the next
    // candidate of `picks` (index) follow.
    void AnswerChooser(std::deque<int> picks);

    platform::Form& Form(int index) { return app_->FormAt(index); }
    platform::WindowHandle Handle(int index) { return Form(index).Handle(); }
    std::string WorkFile(const std::string& name = ink::kWorkFileName) const { return work_ + name; }
    std::uintmax_t SizeOf(const std::string& path) const;

    fs::path root_;
    std::string program_, work_, data_;
    std::unique_ptr<platform::Runtime> rt_;
    platform::ScriptedPointer pointer_;
    std::unique_ptr<App> app_;
    // Message boxes shown, and the answers given in turn (then OK / Yes).
    std::vector<platform::MessageBoxRequest> boxes_;
    std::deque<platform::MsgAnswer> answers_;
    // Popups shown, and the answers given in turn (then dismissed).
    std::vector<std::string> popups_;
    std::deque<std::string> popupAnswers_;
    std::deque<int> chooserPicks_;
};

}  // namespace inkmoor::shell::testing
