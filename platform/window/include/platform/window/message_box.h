// Message boxes of the window programs: a text, a title, a button set and
// an icon; the answer names the button that closed the box.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok = 0, Cancel = 1, Abort = 2, Retry = 3, Ignore = 4, Yes = 5, No = 6 };

struct MessageBoxRequest {
    std::string text;   // UTF-8
    std::string title;  // UTF-8
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

// Shows a modal box and waits for the answer. Closing the box without a
// button gives Cancel where the set has it, otherwise the only or first
// button (Ok; Abort; No).
MsgAnswer ShowMessageBox(const MessageBoxRequest& request);

// Replaces the box by a function, for tests and headless runs; an empty
// function restores the real box. Returns the previous responder.
using MessageBoxResponder = std::function<MsgAnswer(const MessageBoxRequest&)>;
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

}  // namespace platform
