// The key queue's bound, and input-method text: committed into a form's
// queue, but left to an edit box, which takes it itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include "platform/window/forms.h"

namespace platform {
namespace {

TEST(KeyQueueBound, AFullQueueLosesWholeKeys) {
    KeyQueue q;
    EXPECT_EQ(q.PushText(std::string(KeyQueue::kCapacity + 10, 'a')), KeyQueue::kCapacity);
    q.PushCode(key::kEnter);
    q.PushBytes("zz");
    EXPECT_EQ(q.Size(), KeyQueue::kCapacity);

    // One byte of room: a double-byte character is not split, a code fits.
    q.ReadByte();
    EXPECT_EQ(q.PushText("あ"), 0u);
    q.PushCode(key::kBackSpace);
    EXPECT_EQ(q.Size(), KeyQueue::kCapacity);
    std::string last;
    while (!q.Empty()) last = q.Read();
    EXPECT_EQ(last, "\x08");
}

TEST(InputMethod, CommittedTextGoesToTheFormsQueueNotAnEditBoxs) {
    Runtime rt;
    FormSpec spec;
    spec.name = "DIALOG";
    spec.outer = QSize(240, 120);
    ControlSpec edit;
    edit.name = "EDIT1";
    edit.kind = ControlKind::Edit;
    edit.rect = QRect(10, 10, 200, 24);
    spec.controls.push_back(edit);
    Form& f = rt.LoadForm(spec);
    Control& box = f.ControlNamed("EDIT1");

    QInputMethodEvent toForm;
    toForm.setCommitString(QString::fromUtf8("字"));
    QApplication::sendEvent(f.Widget(), &toForm);
    QInputMethodEvent toBox;
    toBox.setCommitString(QString::fromUtf8("漢字"));
    QApplication::sendEvent(box.Widget(), &toBox);

    EXPECT_EQ(box.Text(), "漢字");
    EXPECT_TRUE(box.Keys().Empty());
    EXPECT_EQ(f.Keys().Size(), 2u);
    EXPECT_EQ(f.Keys().ReadByte(), 0x8E);
    EXPECT_EQ(f.Keys().ReadByte(), 0x9A);
}

}  // namespace
}  // namespace platform
