/*
 * Tests the about box from outside, finding its controls by object name and checking texts,
 * layout, fonts, focus, hover colours and the home page link. The fixture builds one dialog on
 * first use and hands it a recording shell, whose webPages list shows what a click opened. Tests
 * that need focus or the mouse go through shownDialog(), which waits for the window to become
 * active; tests that depend on text length, a parent or a second box build their own dialogs.
 */
#include "player/services/about/AboutDialog.h"

#include "player/services/about/LabelLikeEdit.h"
#include "player/services/BuildSettings.h"
#include "tests/support/NamedChild.h"
#include "tests/support/RecordingShell.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The first test spells these texts out again, with their captions, so a change here has to be
// made there too.
MakerDetails testMaker()
{
    return {QStringLiteral("张三"), QStringLiteral("zhang@example.cn"), QStringLiteral("123456"),
            QStringLiteral("http://radio.example.cn")};
}

// As long as the texts this program ships with.
MakerDetails shippedMaker()
{
    return {QStringLiteral("张三"), QStringLiteral("feedback@yunque.cn"), QStringLiteral("20020307"),
            QStringLiteral("http://www.yunque.cn")};
}

class AboutDialogTest : public ::testing::Test {
protected:
    // Created on the first call and the same object afterwards, so a test may change a control and
    // call again. A test that builds its own box never creates this one.
    AboutDialog& dialog()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<AboutDialog>(testMaker(), shell);
        return *m_dialog;
    }
    // Shown and active, as the user sees it.
    AboutDialog& shownDialog()
    {
        AboutDialog& box = dialog();
        box.show();
        box.activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. The
        // test goes on with an inactive window if this fails.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        return box;
    }
    // A move over a widget, delivered as the window system would: to the
    // widget under the pointer and on to its parents.
    static void moveMouseOver(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    // Declared before m_dialog, so it is destroyed after the dialog it was handed to.
    RecordingShell shell;

private:
    std::unique_ptr<AboutDialog> m_dialog;
};

// Which side of a control lies nearer the box's edge, in pixels.
int leftMargin(const QWidget& widget)
{
    // Mapped to the window, so the result does not depend on how deeply the widget is nested.
    return widget.mapTo(widget.window(), QPoint()).x();
}
int rightMargin(const QWidget& widget)
{
    // In a box 208 wide, a control at x 60 that is 88 wide leaves 208 - 60 - 88 = 60 on the right,
    // which makes it centred.
    return widget.window()->width() - leftMargin(widget) - widget.width();
}

} // namespace

TEST_F(AboutDialogTest, ShowsTheProgramAndItsMaker)
{
    // The box is not shown here, so its texts have to be in place once it is constructed.
    AboutDialog& box = dialog();
    EXPECT_EQ(QStringLiteral("关于"), box.windowTitle());
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), named<QLabel>(box, "titleLabel")->text());
    EXPECT_EQ(QStringLiteral("实用版 V1.0"), named<QLabel>(box, "editionLabel")->text());
    EXPECT_EQ(QStringLiteral("Build 020307"), named<QLabel>(box, "buildLabel")->text());
    EXPECT_EQ(QStringLiteral("作者：张三"), named<QLabel>(box, "makerLabel")->text());
    // The messenger's caption is part of the edit's own text, while email and home page have a
    // separate label in front. The layout test relies on the same difference.
    EXPECT_EQ(QStringLiteral("OICQ：123456"), named<LabelLikeEdit>(box, "messengerEdit")->text());
    EXPECT_EQ(QStringLiteral("Email："), named<QLabel>(box, "emailLabel")->text());
    EXPECT_EQ(QStringLiteral("zhang@example.cn"), named<LabelLikeEdit>(box, "emailEdit")->text());
    EXPECT_EQ(QStringLiteral("网址："), named<QLabel>(box, "homePageLabel")->text());
    EXPECT_EQ(QStringLiteral("http://radio.example.cn"), named<LabelLikeEdit>(box, "homePageEdit")->text());
    EXPECT_EQ(QStringLiteral("确定"), named<QPushButton>(box, "okButton")->text());
}

TEST_F(AboutDialogTest, ControlsSitInTheirOrderInAFixedBox)
{
    AboutDialog box(shippedMaker(), shell);
    EXPECT_EQ(QSize(208, 248), box.size()) << "the design size, with texts as long as this program ships";
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "the box cannot be resized";
    // The panel covers the whole box, so positions within the panel are also positions within the
    // box.
    EXPECT_EQ(box.rect(), named<QFrame>(box, "backgroundPanel")->geometry());
    EXPECT_EQ(QFrame::NoFrame, named<QFrame>(box, "backgroundPanel")->frameShape());
    EXPECT_EQ(QFrame::HLine, named<QFrame>(box, "divider")->frameShape());

    // Top to bottom, each below the one before.
    const char* order[] = {"titleLabel", "editionLabel", "buildLabel", "makerLabel", "messengerEdit",
                           "emailEdit", "homePageEdit", "divider", "okButton"};
    const QWidget* above = nullptr;
    for (const char* name : order) {
        const auto* widget = named<QWidget>(box, name);
        // A common parent is what makes the y() and geometry() comparisons below meaningful: they
        // are all in the panel's coordinates.
        EXPECT_EQ(named<QFrame>(box, "backgroundPanel"), widget->parentWidget()) << name;
        if (above) {
            // bottom() is the last row a widget covers. One at y 20 with height 15 ends at 34, so
            // the next may start at 35 but not overlap.
            EXPECT_GT(widget->y(), above->geometry().bottom()) << name << " below " << above->objectName().toStdString();
        }
        above = widget;
    }
    // Centred: as far from the left edge as from the right.
    for (const char* name : {"editionLabel", "buildLabel", "makerLabel", "okButton"}) {
        const auto* widget = named<QWidget>(box, name);
        // One pixel of difference is allowed because an odd remainder cannot be halved: 208 - 87 =
        // 121 gives 60 and 61.
        EXPECT_LE(std::abs(leftMargin(*widget) - rightMargin(*widget)), 1) << name;
    }
    EXPECT_TRUE(named<QLabel>(box, "editionLabel")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(named<QLabel>(box, "makerLabel")->alignment() & Qt::AlignHCenter);
    const auto* divider = named<QFrame>(box, "divider");
    EXPECT_GT(leftMargin(*named<QLabel>(box, "titleLabel")), leftMargin(*divider)) << "the title a little in";
    EXPECT_GT(rightMargin(*divider), leftMargin(*divider)) << "the divider a little short of the right edge";

    // The details indented under the maker, each edit right after its
    // caption on one line, at least as wide and as high as designed.
    const auto* messenger = named<LabelLikeEdit>(box, "messengerEdit");
    EXPECT_GT(messenger->x(), divider->x());
    const struct {
        const char* caption;
        const char* edit;
        QSize designed;
    } details[] = {
        {nullptr, "messengerEdit", {94, 17}},
        {"emailLabel", "emailEdit", {109, 15}},
        {"homePageLabel", "homePageEdit", {117, 15}},
    };
    // A null caption skips the caption checks. Heights must match exactly, while widths may grow
    // with the text as long as the edit does not pass the divider's right end.
    for (const auto& c : details) {
        const auto* edit = named<LabelLikeEdit>(box, c.edit);
        if (c.caption) {
            const auto* caption = named<QLabel>(box, c.caption);
            EXPECT_EQ(messenger->x(), caption->x()) << c.caption;
            // right() is the last column covered, hence the 1: a caption at x 20 with width 36 has
            // right() 55, and its edit must start at 56 without a gap.
            EXPECT_EQ(caption->geometry().right() + 1, edit->x()) << c.edit;
            EXPECT_LE(std::abs(caption->geometry().center().y() - edit->geometry().center().y()), 1) << c.edit;
        }
        EXPECT_EQ(c.designed.height(), edit->height()) << c.edit;
        EXPECT_GE(edit->width(), c.designed.width()) << c.edit;
        EXPECT_LE(edit->geometry().right(), divider->geometry().right()) << c.edit;
    }
}

// A text longer than the design's widens the box and stays whole.
TEST_F(AboutDialogTest, ALongTextWidensTheBoxAndStaysWhole)
{
    // Each case lengthens one text and leaves the others as shipped, so only that text can account
    // for the extra width.
    MakerDetails longName = shippedMaker();
    longName.name = QStringLiteral("一个名字很长很长很长很长很长的工作室");
    MakerDetails longAddress = shippedMaker();
    longAddress.homeUrl = QStringLiteral("http://radio.longer-example.cn/home");
    const struct {
        const char* what;
        MakerDetails maker;
        const char* name;
    } cases[] = {{"maker", longName, "makerLabel"}, {"home page", longAddress, "homePageEdit"}};
    for (const auto& c : cases) {
        AboutDialog box(c.maker, shell);
        const auto* widget = named<QWidget>(box, c.name);
        EXPECT_GT(box.width(), 208) << c.what;
        // The cases mix a label and an edit, so the text is read through the "text" property that
        // both have.
        EXPECT_GE(widget->width(), widget->fontMetrics().horizontalAdvance(widget->property("text").toString())) << c.what;
        EXPECT_GE(rightMargin(*widget), leftMargin(*named<QFrame>(box, "divider"))) << c.what << ": inside the margins";
    }
    // Measured again on the label: the box must grow evenly around it, not only to the right.
    AboutDialog box(longName, shell);
    EXPECT_EQ(leftMargin(*named<QLabel>(box, "makerLabel")), rightMargin(*named<QLabel>(box, "makerLabel"))) << "still centred";
}

TEST_F(AboutDialogTest, EveryEditShowsItsWholeText)
{
    AboutDialog box(shippedMaker(), shell);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (LabelLikeEdit* edit : {named<LabelLikeEdit>(box, "messengerEdit"), named<LabelLikeEdit>(box, "emailEdit"), named<LabelLikeEdit>(box, "homePageEdit")}) {
        // Scrolled text would put the two ends closer than the text is wide.
        // An edit scrolls to its cursor when it paints.
        edit->end(false);
        // repaint() paints at once, where update() would only queue it, so the scroll position is
        // settled before the cursor is read. If a text 120 pixels wide sat in an edit of 109, one
        // end would be scrolled away and the distance would come out below 120.
        edit->repaint();
        const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        edit->home(false);
        edit->repaint();
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        EXPECT_EQ(edit->fontMetrics().horizontalAdvance(edit->text()), end - start) << edit->objectName().toStdString();
    }
    MakerDetails shortOnes = testMaker();
    // The opposite case: the design width is a minimum, so a short address must not shrink the
    // edit.
    shortOnes.email = QStringLiteral("a@b.cn");
    AboutDialog small(shortOnes, shell);
    EXPECT_EQ(109, named<LabelLikeEdit>(small, "emailEdit")->width()) << "a short text keeps the design width";
}

TEST_F(AboutDialogTest, DrawsInTheDesignFonts)
{
    AboutDialog& box = dialog();
    // family() gives the name that was asked for, installed or not, so these checks hold on a
    // machine without the font. Which font is really used is a matter for QFontInfo further down.
    EXPECT_EQ(QStringLiteral("宋体"), box.font().family());
    EXPECT_EQ(12, box.font().pixelSize());
    EXPECT_EQ(box.font(), named<LabelLikeEdit>(box, "messengerEdit")->font()) << "the controls take the box's font";
    const QFont title = named<QLabel>(box, "titleLabel")->font();
    EXPECT_EQ(QStringLiteral("楷体_GB2312"), title.family());
    EXPECT_EQ(21, title.pixelSize());
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(QColor(0, 128, 0), named<QLabel>(box, "titleLabel")->palette().color(QPalette::WindowText));
    EXPECT_FALSE(named<QLabel>(box, "titleLabel")->autoFillBackground());

    // The skip leaves the test at this point, after the checks that need no Chinese font have run.
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (chinese.isEmpty())
        GTEST_SKIP() << "no Chinese font installed";
    EXPECT_TRUE(chinese.contains(QFontInfo(box.font()).family())) << QFontInfo(box.font()).family().toStdString();
    EXPECT_TRUE(chinese.contains(QFontInfo(title).family())) << QFontInfo(title).family().toStdString();
}

TEST_F(AboutDialogTest, TheEditsLookLikeLabelsButTheirTextCanBeCopied)
{
    AboutDialog& box = dialog();
    for (LabelLikeEdit* edit : {named<LabelLikeEdit>(box, "messengerEdit"), named<LabelLikeEdit>(box, "emailEdit"), named<LabelLikeEdit>(box, "homePageEdit")}) {
        const std::string name = edit->objectName().toStdString();
        EXPECT_TRUE(edit->isReadOnly()) << name;
        EXPECT_FALSE(edit->hasFrame()) << name;
        // The edit's own background is the window's colour, so no field stands out around the
        // text.
        EXPECT_EQ(box.palette().color(QPalette::Window), edit->palette().color(QPalette::Base)) << name;
        EXPECT_TRUE(edit->isEnabled()) << name;
        // Read-only still permits selecting, and the whole text has to be selectable for copying.
        edit->selectAll();
        EXPECT_EQ(edit->text(), edit->selectedText()) << name;
    }
    EXPECT_EQ(Qt::PointingHandCursor, named<LabelLikeEdit>(box, "homePageEdit")->cursor().shape());
    EXPECT_NE(Qt::PointingHandCursor, named<LabelLikeEdit>(box, "emailEdit")->cursor().shape());
}

TEST_F(AboutDialogTest, OpensWithTheFocusOnThePanelAndTabsThroughTheEdits)
{
    // Needs the active window: focusWidget() is null while no window of the application has the
    // focus.
    AboutDialog& box = shownDialog();
    EXPECT_EQ(named<QFrame>(box, "backgroundPanel"), QApplication::focusWidget());
    EXPECT_FALSE(named<LabelLikeEdit>(box, "messengerEdit")->hasSelectedText());

    struct Step {
        LabelLikeEdit* focused;
        bool selected;
    };
    // The last step returns from the home page to the messenger, so neither the button nor the
    // panel is a stop on the way. The messenger is expected without a selection on both visits,
    // the other two with their text selected.
    const Step steps[] = {{named<LabelLikeEdit>(box, "messengerEdit"), false}, {named<LabelLikeEdit>(box, "emailEdit"), true}, {named<LabelLikeEdit>(box, "homePageEdit"), true},
                          {named<LabelLikeEdit>(box, "messengerEdit"), false}};
    for (const Step& step : steps) {
        // Sent to whichever widget has the focus now, so each Tab continues from where the last
        // one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(step.focused, QApplication::focusWidget()) << step.focused->objectName().toStdString();
        EXPECT_EQ(step.selected, step.focused->hasSelectedText()) << step.focused->objectName().toStdString();
        // Clears the selection so that nothing is left over when the round comes back to an edit.
        step.focused->deselect();
    }
}

TEST_F(AboutDialogTest, TheHomePageLightsUpUnderTheMouseAndGoesNavyElsewhere)
{
    AboutDialog& box = shownDialog();
    // Taken from a fresh line edit, so the expectation follows the palette in use. It stands for a
    // third state, before any move has set red or navy.
    const QColor ordinary = QLineEdit().palette().color(QPalette::Text);
    EXPECT_EQ(ordinary, named<LabelLikeEdit>(box, "homePageEdit")->textColour()) << "before the mouse has moved";

    struct Move {
        QWidget* over;
        QColor expected;
    };
    const QColor red = AboutDialog::linkHoverColour();
    const QColor navy = AboutDialog::linkColour();
    EXPECT_EQ(QColor(255, 0, 0), red);
    EXPECT_EQ(QColor(0, 0, 128), navy);
    // Every other move goes back to the home page, so each navy is a change from red and not a
    // colour left by the move before.
    const Move moves[] = {
        {named<LabelLikeEdit>(box, "homePageEdit"), red},   {named<QLabel>(box, "titleLabel"), navy},  {named<LabelLikeEdit>(box, "homePageEdit"), red}, {named<LabelLikeEdit>(box, "emailEdit"), navy},
        {named<LabelLikeEdit>(box, "homePageEdit"), red},   {named<QPushButton>(box, "okButton"), navy},    {named<LabelLikeEdit>(box, "homePageEdit"), red}, {named<QLabel>(box, "homePageLabel"), navy},
    };
    for (const Move& move : moves) {
        moveMouseOver(move.over);
        EXPECT_EQ(move.expected, named<LabelLikeEdit>(box, "homePageEdit")->textColour()) << move.over->objectName().toStdString();
    }
    // A move over the bare panel, away from every control.
    QTest::mouseMove(named<QFrame>(box, "backgroundPanel"), QPoint(5, 240));
    // The panel has to notice the move itself here, since no other control lies under the pointer.
    EXPECT_EQ(navy, named<LabelLikeEdit>(box, "homePageEdit")->textColour());
}

TEST_F(AboutDialogTest, ClickingTheHomePageOpensItsCurrentTextInTheBrowser)
{
    AboutDialog& box = shownDialog();
    // These clicks come first, while the list is still empty, so any page in it would be theirs.
    QTest::mouseClick(named<LabelLikeEdit>(box, "emailEdit"), Qt::LeftButton);
    QTest::mouseClick(named<LabelLikeEdit>(box, "messengerEdit"), Qt::LeftButton);
    EXPECT_TRUE(shell.webPages.isEmpty()) << "only the home page is a link";

    // setText() works on a read-only edit. The changed text shows that the click opens what the
    // edit holds at that moment, not the address the box was built with.
    named<LabelLikeEdit>(box, "homePageEdit")->setText(QStringLiteral("http://other.example.cn"));
    QTest::mouseClick(named<LabelLikeEdit>(box, "homePageEdit"), Qt::LeftButton, {}, QPoint(10, 7));
    EXPECT_EQ(QStringList{QStringLiteral("http://other.example.cn")}, shell.webPages);
    // The list still holds the one page from the left click, so a size of 1 means nothing was
    // added.
    QTest::mouseClick(named<LabelLikeEdit>(box, "homePageEdit"), Qt::RightButton, {}, QPoint(10, 7));
    EXPECT_EQ(1, shell.webPages.size()) << "the right button opens nothing";
    EXPECT_TRUE(box.isVisible()) << "the box stays open";
}

TEST_F(AboutDialogTest, DraggingOverTheHomePageSelectsInsteadOfOpening)
{
    AboutDialog& box = shownDialog();
    LabelLikeEdit* edit = named<LabelLikeEdit>(box, "homePageEdit");
    QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(2, 7));
    // Built by hand so that it reports the left button as held; a line edit extends its selection
    // on a move only then. The first button argument is NoButton because a move is not caused by
    // one.
    QMouseEvent drag(QEvent::MouseMove, QPointF(edit->width() - 2, 7), edit->mapToGlobal(QPointF(edit->width() - 2, 7)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drag);
    // The release falls inside the edit, as at the end of a click, so only the distance moved
    // tells the two apart.
    QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(edit->width() - 2, 7));
    EXPECT_TRUE(shell.webPages.isEmpty());
    EXPECT_TRUE(edit->hasSelectedText());
}

TEST_F(AboutDialogTest, TheButtonAndTheCloseButtonCloseTheBox)
{
    AboutDialog& box = shownDialog();
    QTest::mouseClick(named<QPushButton>(box, "okButton"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QDialog::Accepted, box.result());

    // A second box, since the first is already closed. close() takes the same path as a close
    // request from the window system.
    AboutDialog other(testMaker(), shell);
    other.show();
    EXPECT_TRUE(other.close()) << "the title bar's close button";
    EXPECT_FALSE(other.isVisible());
}

TEST_F(AboutDialogTest, OpensCentredOverItsParent)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 600, 400);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // The parent is passed and already visible, so its frame geometry is settled when the box
    // places itself.
    AboutDialog box(testMaker(), shell, &mainWindow);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint offset = box.frameGeometry().center() - mainWindow.frameGeometry().center();
    // Leaves room for rounding of a pixel in each direction: an offset of (1, -1) adds up to 2 and
    // passes, (2, 1) adds up to 3 and fails.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// Each field must be the build's constant decoded as UTF-8. Only the home page is also required
// not to be empty.
TEST(MakerDetails, ComeFromTheBuildSettings)
{
    const MakerDetails maker = MakerDetails::ofThisBuild();
    EXPECT_EQ(QString::fromUtf8(BuildSettings::MakerName), maker.name);
    EXPECT_EQ(QString::fromUtf8(BuildSettings::MakerEmail), maker.email);
    EXPECT_EQ(QString::fromUtf8(BuildSettings::MakerMessenger), maker.messenger);
    EXPECT_EQ(QString::fromUtf8(BuildSettings::HomeUrl), maker.homeUrl);
    EXPECT_FALSE(maker.homeUrl.isEmpty());
}
