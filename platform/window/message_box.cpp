#include "platform/window/message_box.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/window/modal_dialog.h"

namespace platform {

namespace {

MessageBoxResponder& Responder() {
    static MessageBoxResponder responder;
    return responder;
}

std::vector<std::pair<QMessageBox::StandardButton, MsgAnswer>> ButtonsOf(MsgButtons set) {
    using B = QMessageBox;
    switch (set) {
        case MsgButtons::Ok: return {{B::Ok, MsgAnswer::Ok}};
        case MsgButtons::OkCancel: return {{B::Ok, MsgAnswer::Ok}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::AbortRetryIgnore:
            return {{B::Abort, MsgAnswer::Abort}, {B::Retry, MsgAnswer::Retry}, {B::Ignore, MsgAnswer::Ignore}};
        case MsgButtons::YesNoCancel:
            return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::YesNo: return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
        case MsgButtons::RetryCancel: return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
    }
    return {{B::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A text that fits the screen stays on its lines: the box would otherwise
// wrap it at half the screen's width, a last "？" alone on a line of its own.
// Only a longer text wraps.
void KeepLinesWhole(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen) return;
    // The widest the box grows (the whole of a small screen, at most 1000
    // pixels on a large one), less the icon, the margins and the frame.
    const int screenWidth = screen->availableGeometry().width();
    const int widest = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    constexpr int kBesideText = 160;
    const int room = widest - kBesideText;
    label->setWordWrap(false);
    const int width = label->sizeHint().width();
    label->setWordWrap(true);
    if (width <= room) label->setMinimumWidth(width);
}

}  // namespace

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

MsgAnswer ShowMessageBox(const MessageBoxRequest& request) {
    if (Responder()) return Responder()(request);
    const auto buttons = ButtonsOf(request.buttons);
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.title), QString::fromStdString(request.text));
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons) set |= b.first;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().first);
    // The escape key and the close button: Cancel where there is one.
    for (const auto& b : buttons)
        if (b.second == MsgAnswer::Cancel) box.setEscapeButton(b.first);
    KeepLinesWhole(box);
    RunModalDialog(box);
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& b : buttons)
        if (clicked && clicked == box.button(b.first)) return b.second;
    for (const auto& b : buttons)
        if (b.second == MsgAnswer::Cancel) return MsgAnswer::Cancel;
    return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : buttons.front().second;
}

}  // namespace platform
