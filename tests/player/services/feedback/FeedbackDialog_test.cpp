/*
 * Drives the two feedback dialogs through their widgets, by typing, clicking and pressing Enter,
 * against a loopback HTTP server and scripted message boxes. Each test opens a dialog through the
 * fixture, sets the server's reply and the answers to coming questions, sends, and then runs the
 * event loop until the request is over. What went out is read from the server's record, what the
 * user was told from the scripted boxes. Both records outlast a single dialog, so tests that loop
 * over the two kinds clear the messages and count requests from a starting value or in total.
 */
#include "player/services/feedback/InputLimit.h"
#include "platform/http/HttpGetOnce.h"
#include "player/services/feedback/ProblemReportDialog.h"
#include "player/services/feedback/StationRecommendationDialog.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString Title = QStringLiteral("云雀星网络收音机");
const QString NothingToSend = QStringLiteral("呵呵，好像您没填写到内容哦");
const QString SendFailed = QStringLiteral("发送失败");

enum class Kind { ProblemReport, StationRecommendation };

// Lets GoogleTest print a kind by name in the traces. It has to stay in the namespace of Kind,
// where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, Kind kind)
{
    return out << (kind == Kind::ProblemReport ? "problem report" : "station recommendation");
}

// Looks a widget up by object name and type, at any depth. A miss is recorded as a failure but
// does not end the test: the caller gets null, and has to assert on it where it wants to stop.
// Renaming a widget in a dialog therefore breaks these tests.
template <class T>
T* child(const QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
}

QLineEdit* edit(const QWidget& dialog, const char* name)
{
    return child<QLineEdit>(dialog, name);
}

// Waits until the request the last send started is over.
void waitUntilSent(const FeedbackDialog& dialog)
{
    // Waiting runs the event loop, which the request needs to make progress. If nothing is being
    // sent, this returns at once.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isSending(); }, 60000)) << "the request never ended";
}

QPushButton* sendButton(const QWidget& dialog)
{
    return child<QPushButton>(dialog, "sendButton");
}

// What each dialog is and what it sends for the texts typeFilledIn() types.
struct KindFacts {
    const char* script;
    QByteArray target;
    QString question;
};

// The targets are written out by hand from the texts in typeFilledIn(), so the two must change
// together. The contact loses its outer blanks and becomes the GB18030 bytes D5 C5 C8 FD. The
// report loses its last line break, while the inner one becomes %0D%0A. The station's fields are
// joined by %2C as name, programme guide, play address, which is not the order they have in the
// dialog.
KindFacts facts(Kind kind)
{
    if (kind == Kind::ProblemReport)
        return {"/Ondalo/userwt.php",
                "/Ondalo/userwt.php?username=%D5%C5%C8%FD&info=%C9%F9%D2%F4%BA%DC%D0%A1%0D%0Aab",
                QStringLiteral("发送成功，谢谢您！\r\n还要发送其他问题吗？")};
    return {"/Ondalo/userdt.php",
            "/Ondalo/userdt.php?username=%D5%C5%C8%FD&info=%D2%F4%C0%D6%CC%A8%2Chttp%3A%2F%2Fa.cn%2Fg.htm%2Cmms%3A%2F%2Fa.cn%2Flive",
            QStringLiteral("发送成功，谢谢您！\r\n还要发送其他新电台吗？")};
}

class FeedbackDialogTest : public ::testing::Test {
protected:
    // The failure and nothing-to-send messages are expected to carry this name as their caption.
    void SetUp() override { QApplication::setApplicationDisplayName(Title); }

    // Shows the dialog without blocking, so the test goes on and can operate it. Returning the
    // base type lets one test body serve both kinds. The dialog works with the fixture's scripted
    // boxes and server, which outlive it because it is a local of the test.
    std::unique_ptr<FeedbackDialog> open(Kind kind, QWidget* parent = nullptr)
    {
        const QString home = server.url(QString());
        std::unique_ptr<FeedbackDialog> dialog;
        if (kind == Kind::ProblemReport)
            dialog = std::make_unique<ProblemReportDialog>(dialogs, home, &getOnce, parent);
        else
            dialog = std::make_unique<StationRecommendationDialog>(dialogs, home, &getOnce, parent);
        dialog->show();
        return dialog;
    }

    // The blanks round the contact and the line break ending the report are there on purpose: they
    // show that trimming happens on the way out, since facts() expects them gone.
    static void typeFilledIn(const FeedbackDialog& dialog, Kind kind)
    {
        edit(dialog, "contactEdit")->setText(QStringLiteral(" 张三 "));
        if (kind == Kind::ProblemReport) {
            child<QPlainTextEdit>(dialog, "reportEdit")->setPlainText(QStringLiteral("声音很小\nab\n"));
        } else {
            edit(dialog, "nameEdit")->setText(QStringLiteral("音乐台"));
            edit(dialog, "playUrlEdit")->setText(QStringLiteral("mms://a.cn/live"));
            edit(dialog, "programmeGuideEdit")->setText(QStringLiteral("http://a.cn/g.htm"));
        }
    }

    // Keeps just the first line of each request, which holds the method and the whole encoded
    // query, so one comparison covers everything the user typed.
    QList<QByteArray> requestLines() const
    {
        QList<QByteArray> lines;
        for (const HttpRequestSeen& request : server.requests())
            lines << request.requestLine;
        return lines;
    }

    LoopbackHttpServer server;
    ScriptedDialogs dialogs;
};

const Kind BothKinds[] = {Kind::ProblemReport, Kind::StationRecommendation};

} // namespace

TEST_F(FeedbackDialogTest, ControlsSitInTheirOrderInTabOrderWithTheFirstFieldFocused)
{
    struct Place {
        const char* name;
        QString text;
    };
    struct Layout {
        Kind kind;
        QString title;
        QSize size;
        std::vector<Place> places; // top to bottom; the Send button last, beside the contact edit
        std::vector<const char*> tabOrder; // from the initially focused control round to it
    };
    const QString contactCaption = QStringLiteral("您的联系方式（Email、QQ号等）(&C)");
    const Layout layouts[] = {
        {Kind::ProblemReport,
         QStringLiteral("用户发现问题"),
         {383, 243},
         {{"introLabel",
           QStringLiteral("    如果您发现云雀星收音机有什么问题，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！")},
          {"reportEdit", {}},
          {"contactLabel", contactCaption},
          {"contactEdit", {}},
          {"sendButton", QStringLiteral("发送(&S)")}},
         {"reportEdit", "contactEdit", "sendButton"}},
        {Kind::StationRecommendation,
         QStringLiteral("用户推荐电台"),
         {384, 243},
         {{"introLabel", QStringLiteral("    如果您发现有新的电台，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！")},
          {"nameLabel", QStringLiteral("电台名称(&N)")},
          {"nameEdit", {}},
          {"playUrlLabel", QStringLiteral("播放网址(&U)")},
          {"playUrlEdit", {}},
          {"programmeGuideLabel", QStringLiteral("节目表网址(&P)")},
          {"programmeGuideEdit", {}},
          {"contactLabel", contactCaption},
          {"contactEdit", {}},
          {"sendButton", QStringLiteral("发送(&S)")}},
         {"nameEdit", "playUrlEdit", "programmeGuideEdit", "contactEdit", "sendButton"}},
    };
    QWidget mainWindow;
    mainWindow.setGeometry(150, 120, 600, 500);
    mainWindow.show();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(::testing::PrintToString(layout.kind));
        const auto dialog = open(layout.kind, &mainWindow);
        EXPECT_EQ(layout.title, dialog->windowTitle());
        EXPECT_EQ(layout.size, dialog->minimumSize());
        EXPECT_EQ(layout.size, dialog->maximumSize()) << "fixed size";
        // Centres are whole pixels, and the dialogs are 383 and 384 wide, so an exact match cannot
        // be asked for. Two pixels of distance, both axes added, allow for the rounding.
        const QPoint offset = dialog->geometry().center() - mainWindow.geometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << "centred over the main window";
        const auto* contactEdit = child<QWidget>(*dialog, "contactEdit");
        // The widget the next one must lie below; null until the introduction has been passed.
        const QWidget* above = nullptr;
        for (const Place& place : layout.places) {
            const auto* widget = child<QWidget>(*dialog, place.name);
            ASSERT_NE(nullptr, widget);
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                EXPECT_EQ(place.text, label->text()) << place.name;
            }
            // Send stands beside the contact edit, so it is measured against that edit and leaves
            // the loop body before the checks for stacked widgets.
            if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
                EXPECT_EQ(place.text, button->text()) << place.name;
                EXPECT_FALSE(button->icon().isNull()) << "the Send button has a glyph";
                EXPECT_GT(widget->x(), contactEdit->geometry().right()) << "Send right of the contact edit";
                EXPECT_LE(std::abs(widget->geometry().center().y() - contactEdit->geometry().center().y()), 1);
                EXPECT_LE(std::abs(widget->geometry().right() - above->geometry().right()), 3)
                    << "Send ends where the fields above end";
                continue;
            }
            // QRect's bottom() is the last row inside the widget, so a widget starting one row
            // further down touches its neighbour without overlapping and passes.
            if (above) {
                EXPECT_GT(widget->y(), above->geometry().bottom()) << place.name << " below " << above->objectName().toStdString();
            }
            if (std::string_view(place.name) != "introLabel") {
                EXPECT_EQ(contactEdit->x(), widget->x()) << place.name << ": one left edge";
            }
            // The contact edit is skipped because Send shares its row and ends further right. When
            // Send's turn comes, this still points at the contact label, whose right edge Send has
            // to match within three pixels.
            if (std::string_view(place.name) != "contactEdit")
                above = widget;
        }
        EXPECT_GE(child<QWidget>(*dialog, "introLabel")->x(), contactEdit->x()) << "the introduction no further left";
        // For a window this is the child that has the focus or would get it on activation, so the
        // check does not depend on the window being active.
        const QWidget* focused = dialog->focusWidget();
        // One step more than there are stops, to prove that the chain closes: with three stops, i
        // = 3 wraps to index 0 and expects the first field again.
        for (std::size_t i = 0; i <= layout.tabOrder.size(); ++i) {
            const char* expected = layout.tabOrder[i % layout.tabOrder.size()];
            ASSERT_NE(nullptr, focused);
            EXPECT_EQ(QLatin1String(expected), focused->objectName()) << "tab stop " << i;
            // Labels take no focus; the next focusable widget follows.
            do
                focused = focused->nextInFocusChain();
            while (focused->focusPolicy() == Qt::NoFocus || !focused->isVisibleTo(dialog.get()));
        }
    }
}

TEST_F(FeedbackDialogTest, EnterSendsFromTheContactMovesOnInStationFieldsAndBreaksTheReportLine)
{
    server.routeAnyQuery("/Ondalo/userwt.php", HttpReply::ok("ok"));
    server.routeAnyQuery("/Ondalo/userdt.php", HttpReply::ok("ok"));

    const auto report = open(Kind::ProblemReport);
    // QApplication::focusWidget(), used further down for the station dialog, reports a widget only
    // while one of the application's windows is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(report.get()));
    auto* reportEdit = child<QPlainTextEdit>(*report, "reportEdit");
    QTest::keyClicks(reportEdit, QStringLiteral("a"));
    QTest::keyClick(reportEdit, Qt::Key_Return);
    QTest::keyClicks(reportEdit, QStringLiteral("b"));
    EXPECT_EQ(QStringLiteral("a\nb"), reportEdit->toPlainText());
    EXPECT_TRUE(server.requests().isEmpty());
    // The answer is queued before the key press, because the question comes up as soon as the
    // reply is in, during the wait.
    dialogs.answer({MessageResult::No});
    QTest::keyClick(edit(*report, "contactEdit"), Qt::Key_Return);
    waitUntilSent(*report);
    // The line break typed as a single LF travels as %0D%0A, and the empty contact still sends its
    // username parameter.
    EXPECT_EQ(QList<QByteArray>{"GET /Ondalo/userwt.php?username=&info=a%0D%0Ab HTTP/1.1"}, requestLines());
    EXPECT_FALSE(report->isVisible()) << "No closed it";

    const auto station = open(Kind::StationRecommendation);
    ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));
    for (const auto& [name, next] : {std::pair{"nameEdit", "playUrlEdit"}, std::pair{"playUrlEdit", "programmeGuideEdit"},
                                      std::pair{"programmeGuideEdit", "contactEdit"}}) {
        QLineEdit* field = edit(*station, name);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_NE(nullptr, QApplication::focusWidget());
        EXPECT_EQ(QLatin1String(next), QApplication::focusWidget()->objectName()) << name;
    }
    // The one request is the report's from above; the three Enter presses added none.
    EXPECT_EQ(1, server.requests().size()) << "Enter in a station field sends nothing";
    // One field needs text, or the dialog would refuse to send for lack of content.
    edit(*station, "nameEdit")->setText(QStringLiteral("x"));
    dialogs.answer({MessageResult::No});
    // Key_Enter is the key on the number pad, Key_Return the main one used so far. Both have to
    // send.
    QTest::keyClick(edit(*station, "contactEdit"), Qt::Key_Enter);
    waitUntilSent(*station);
    EXPECT_EQ(2, server.requests().size());
    EXPECT_FALSE(station->isVisible());
}

// The limits count encoded bytes, not characters, so each field is overfilled once with one-byte
// letters and once with two-byte Chinese characters. The text goes in by insertion, as typing or
// pasting would.
TEST_F(FeedbackDialogTest, EditsHoldNoMoreBytesThanTheServerOrTheRecordTakes)
{
    const auto report = open(Kind::ProblemReport);
    auto* reportEdit = child<QPlainTextEdit>(*report, "reportEdit");
    reportEdit->insertPlainText(QString(600, QLatin1Char('a')));
    EXPECT_EQ(500, reportEdit->toPlainText().size());
    reportEdit->clear();
    reportEdit->insertPlainText(QString(300, QChar(0x4E2D))); // 中
    // Two bytes each: 250 characters fill the 500 bytes.
    EXPECT_EQ(250, reportEdit->toPlainText().size());
    reportEdit->clear();
    // Each "ab" with its break is three characters but four bytes once the break counts as CR LF,
    // so the 200 repeats come to 800 bytes. 125 of them, 375 characters, make exactly 500.
    const QString lines = QStringLiteral("ab\n").repeated(200);
    reportEdit->insertPlainText(lines);
    const QString kept = reportEdit->toPlainText();
    ASSERT_TRUE(lines.startsWith(kept));
    // The next character of the pasted text. That the kept part fits and this longer one does not
    // shows the cut is at the last possible place.
    const QString oneMore = lines.left(kept.size() + 1);
    EXPECT_LE(InputLimit::byteSize(kept, InputLimit::LineBreaks::CrLf), 500u);
    EXPECT_GT(InputLimit::byteSize(oneMore, InputLimit::LineBreaks::CrLf), 500u)
        << "a line break counts two; the report is cut no shorter than it must be";

    const auto station = open(Kind::StationRecommendation);
    for (const auto& [name, capacity] : {std::pair{"nameEdit", 40}, std::pair{"playUrlEdit", 100},
                                         std::pair{"programmeGuideEdit", 100}}) {
        QLineEdit* field = edit(*station, name);
        field->insert(QString(capacity + 5, QLatin1Char('x')));
        EXPECT_EQ(capacity, field->text().size()) << name;
        field->clear();
        field->insert(QString(capacity, QChar(0x7535))); // 电
        // Half as many two-byte characters fit: 20 in the name, 50 in each address.
        EXPECT_EQ(capacity / 2, field->text().size()) << name;
    }
}

TEST_F(FeedbackDialogTest, OkAsksWhetherToSendAnotherYesKeepsTheTextsNoCloses)
{
    for (const Kind kind : BothKinds) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        server.routeAnyQuery(facts(kind).script, HttpReply::ok("ok"));
        dialogs.clearAsked();
        // The server is shared by both passes, so the second kind starts with the first kind's
        // requests already recorded.
        const int before = server.requests().size();
        const auto dialog = open(kind);
        typeFilledIn(*dialog, kind);

        dialogs.answer({MessageResult::Yes});
        sendButton(*dialog)->click();
        waitUntilSent(*dialog);
        // Asserted, because front() on an empty list would be undefined.
        ASSERT_EQ(1u, dialogs.asked().size());
        const AskedMessage& asked = dialogs.asked().front();
        EXPECT_EQ(facts(kind).question, asked.text);
        EXPECT_EQ(QStringLiteral("提示"), asked.caption);
        EXPECT_EQ(MessageButtons::YesNoDefaultNo, asked.buttons);
        EXPECT_EQ(MessageIcon::Question, asked.icon);
        EXPECT_TRUE(dialog->isVisible()) << "Yes keeps the dialog";
        EXPECT_TRUE(sendButton(*dialog)->isEnabled());
        // The outer blanks are still there: trimming applies to what is sent and leaves the field
        // as typed.
        EXPECT_EQ(QStringLiteral(" 张三 "), edit(*dialog, "contactEdit")->text()) << "Yes keeps the texts";

        dialogs.answer({MessageResult::No});
        sendButton(*dialog)->click();
        waitUntilSent(*dialog);
        const QByteArray line = "GET " + facts(kind).target + " HTTP/1.1";
        // Only this kind's two requests are compared, and they must be identical, so the first
        // send changed nothing in the fields.
        EXPECT_EQ((QList<QByteArray>{line, line}), requestLines().mid(before)) << "the same text sent again";
        // The messages were cleared once at the start of the pass, so this counts one question for
        // each of the two sends.
        EXPECT_EQ(2u, dialogs.asked().size());
        EXPECT_FALSE(dialog->isVisible()) << "No closes the dialog";
        EXPECT_EQ(QDialog::Accepted, dialog->result());
    }
}

TEST_F(FeedbackDialogTest, AnyReplyButOkIsOneFailureAndTheDialogStaysOpen)
{
    // The target would answer "ok". Following the redirect would therefore look like a success,
    // and the failure message proves that it was not followed.
    HttpReply redirect = HttpReply::status302(server.url(QStringLiteral("/elsewhere")).toUtf8());
    server.route("/elsewhere", HttpReply::ok("ok"));
    // Near misses of the one accepted reply, a body of exactly "ok". The status 500 row does carry
    // that body, so the status has to count as well.
    const std::pair<const char*, HttpReply> replies[] = {
        {"upper case", HttpReply::ok("OK")},
        {"a trailing line break", HttpReply::ok("ok\n")},
        {"a trailing blank", HttpReply::ok("ok ")},
        {"an empty body", HttpReply::ok("")},
        {"status 500", HttpReply::withStatus(500, "Internal Server Error", "ok")},
        {"a redirect, not followed", redirect},
    };
    for (const Kind kind : BothKinds) {
        for (const auto& [what, reply] : replies) {
            SCOPED_TRACE(::testing::PrintToString(kind) + ": " + what);
            server.routeAnyQuery(facts(kind).script, reply);
            dialogs.clearAsked();
            const auto dialog = open(kind);
            typeFilledIn(*dialog, kind);
            sendButton(*dialog)->click();
            waitUntilSent(*dialog);
            ASSERT_EQ(1u, dialogs.asked().size()) << "one message per attempt";
            EXPECT_EQ(SendFailed, dialogs.asked().front().text);
            EXPECT_EQ(Title, dialogs.asked().front().caption);
            EXPECT_EQ(MessageButtons::Ok, dialogs.asked().front().buttons);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(sendButton(*dialog)->isEnabled());
        }
    }
    EXPECT_FALSE(server.requestedPaths().contains("/elsewhere")) << "the redirect target got a request";
    // Two kinds times six replies make twelve requests, one per attempt, so a failure is not
    // retried.
    EXPECT_EQ(2 * int(std::size(replies)), server.requests().size());
}

// The contact is filled in on purpose: on its own it does not count as content. The other fields
// hold blanks, tabs and line breaks or are left empty.
TEST_F(FeedbackDialogTest, NothingToSendAsksForTextAndSendsNothing)
{
    for (const Kind kind : BothKinds) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        dialogs.clearAsked();
        const auto dialog = open(kind);
        edit(*dialog, "contactEdit")->setText(QStringLiteral("someone@example.com"));
        if (kind == Kind::ProblemReport) {
            child<QPlainTextEdit>(*dialog, "reportEdit")->setPlainText(QStringLiteral("  \n \t\n\n "));
        } else {
            edit(*dialog, "nameEdit")->setText(QStringLiteral("  "));
            edit(*dialog, "programmeGuideEdit")->setText(QStringLiteral("\t"));
        }
        sendButton(*dialog)->click();
        // Checked without waiting, since the refusal comes during the click itself, before any
        // request exists.
        EXPECT_EQ(QStringList{NothingToSend}, dialogs.askedTexts());
        EXPECT_EQ(Title, dialogs.asked().front().caption);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(sendButton(*dialog)->isEnabled());
    }
    // Counting connections is stricter than counting requests: not even an opened and unused one
    // is allowed.
    EXPECT_EQ(0, server.connectionCount());
}

TEST_F(FeedbackDialogTest, WhileARequestIsPendingTheDialogStaysAndSendIsOffUntilTheTimeOutFailsIt)
{
    // The server takes the request and does not answer, so only the dialog's own time-out can end
    // it.
    HttpReply silent;
    silent.how = HttpReply::Delivery::Silent;
    for (const Kind kind : BothKinds) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        server.routeAnyQuery(facts(kind).script, silent);
        dialogs.clearAsked();
        const int before = server.requests().size();
        const auto dialog = open(kind);
        dialog->setRequestTimeout(300ms);
        typeFilledIn(*dialog, kind);

        bool sawPending = false;
        // Runs while waitUntilSent() is turning the event loop, at the moment the request has
        // reached the server and is certain to be pending. It tries each way out, close(),
        // reject() and Escape, and then both ways to send again.
        const QMetaObject::Connection pending = QObject::connect(&server, &LoopbackHttpServer::requestSeen, [&] {
            sawPending = true;
            EXPECT_TRUE(dialog->isSending());
            EXPECT_FALSE(sendButton(*dialog)->isEnabled());
            EXPECT_FALSE(dialog->close()) << "the close button does nothing";
            dialog->reject();
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            // A click on a disabled button does nothing in Qt, so this alone would prove little.
            // Calling send() directly goes past the button and tests the dialog's own guard.
            sendButton(*dialog)->click();
            dialog->send();
        });
        sendButton(*dialog)->click();
        waitUntilSent(*dialog);
        // The lambda holds a reference to this pass's dialog, which is destroyed at the end of the
        // pass. Left connected, it would run again for the next kind with a dangling reference.
        QObject::disconnect(pending);

        // Without this, a signal that did not arrive would skip the lambda's checks and the test
        // would pass unnoticed.
        EXPECT_TRUE(sawPending);
        EXPECT_EQ(1, server.requests().size() - before) << "no second request while one is pending";
        EXPECT_EQ(QStringList{SendFailed}, dialogs.askedTexts()) << "the time-out is a failure, shown once";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(sendButton(*dialog)->isEnabled());
        // close() returned false while the request was pending; the same call has to succeed now,
        // so the block ends with the request.
        EXPECT_TRUE(dialog->close()) << "closes once the request is over";
    }
}
