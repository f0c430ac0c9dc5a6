// The message box that a caller opens and goes on from its answer: the call
// returns at once, no event loop of its own runs, and the answer is the
// button the user chose.

#include "platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

QMessageBox* shownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Only a visible box counts, since one already answered may still exist for a moment until
        // it is deleted.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Compares the whole label, including the "&" that marks the mnemonic.
QAbstractButton* buttonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(QtDialogs, AnOpenedBoxReturnsAtOnceAndGivesTheButtonChosen)
{
    enum class Act { Return, Escape, ClickYes };
    const struct {
        const char* what;
        MessageButtons buttons;
        Act act;
        MessageResult expected;
    } cases[] = {
        {"Return on a question whose default is no", MessageButtons::YesNoDefaultNo, Act::Return, MessageResult::No},
        {"Escape on a question", MessageButtons::YesNo, Act::Escape, MessageResult::No},
        {"Yes clicked", MessageButtons::YesNoDefaultNo, Act::ClickYes, MessageResult::Yes},
        {"Return on a message", MessageButtons::Ok, Act::Return, MessageResult::Ok},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<MessageResult> answer;
        // Stays at -1 until the callback runs, which no real loop level equals.
        int loopLevelAtAnswer = -1;
        dialogs.openMessageBox(nullptr, QStringLiteral("还继续吗？"), QStringLiteral("提示"), c.buttons,
                               MessageIcon::Question, [&](MessageResult result) {
                                   answer = result;
                                   // loopLevel counts the running event loops. The test only
                                   // processes events through qWaitFor and starts no loop, so a
                                   // box that ran its own exec() would show here as 1 or more.
                                   loopLevelAtAnswer = QThread::currentThread()->loopLevel();
                               });
        EXPECT_FALSE(answer.has_value()) << "returned before the user answered";
        // The pointer clears itself when the box is deleted, which the last check of the round
        // relies on.
        QPointer<QMessageBox> box = shownBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(Qt::ApplicationModal, box->windowModality());
        // The keys below are sent to the box itself, so it has to be on the screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.data()));
        switch (c.act) {
        // Return presses the default button, so the same key gives No in one case and Ok in
        // another.
        case Act::Return: QTest::keyClick(box.data(), Qt::Key_Return); break;
        // Escape answers No although this question does not name No as its default.
        case Act::Escape: QTest::keyClick(box.data(), Qt::Key_Escape); break;
        case Act::ClickYes:
            ASSERT_TRUE(buttonNamed(*box, QStringLiteral("是(&Y)")));
            buttonNamed(*box, QStringLiteral("是(&Y)"))->click();
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        EXPECT_EQ(c.expected, *answer);
        EXPECT_EQ(0, loopLevelAtAnswer) << "answered in no event loop of the box's own";
        // Deletion may come after the answer, so it is waited for. It also makes sure that
        // shownBox finds the new box in the next round.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 10000)) << "the box goes once answered";
    }
}
