// Every dialog of both programs, in both languages: each label's and each
// button's text fits the room its layout gives it, and no control sticks out
// of its parent or lies over another; in Chinese each keeps its design size.

#include "platform/InterfaceLanguage.h"
#include "tests/player/EveryDialog.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/DrawnTexts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Choice = InterfaceLanguage::Choice;

QString shownText(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString describe(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
}

// What a label needs: its text in one line, or all its wrapped lines.
QString labelFault(const QLabel& label)
{
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText)
        return {};
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        return needed > label.height() ? QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(label.height()) : QString();
    }
    const QFontMetrics metrics(label.font());
    // Only a label with a buddy turns "&" into an access key.
    const QString text = label.buddy() ? shownText(label.text()) : label.text();
    const int needed = metrics.horizontalAdvance(text);
    if (needed > room.width())
        return QStringLiteral("needs %1 px of width, has %2").arg(needed).arg(room.width());
    if (metrics.height() > room.height())
        return QStringLiteral("needs %1 px of height, has %2").arg(metrics.height()).arg(room.height());
    return {};
}

// What a button needs: its text (and glyph) inside the style's contents rectangle.
QString buttonFault(const QAbstractButton& button)
{
    if (button.text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int glyph = option.icon.isNull() ? 0 : option.iconSize.width() + 4;
    if (qobject_cast<const QRadioButton*>(&button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(&button)) {
        contents = QStyle::SE_CheckBoxContents;
    }
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QFontMetrics metrics(button.font());
    const int needed = metrics.horizontalAdvance(shownText(button.text())) + glyph;
    if (needed > room.width())
        return QStringLiteral("needs %1 px of width, has %2").arg(needed).arg(room.width());
    if (metrics.height() > room.height())
        return QStringLiteral("needs %1 px of height, has %2").arg(metrics.height()).arg(room.height());
    return {};
}

// Controls that draw their own insides: their children are theirs, not ours.
bool isComposite(const QWidget& widget)
{
    return qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QComboBox*>(&widget)
        || qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget)
        || qobject_cast<const QProgressBar*>(&widget);
}

void collectFaults(const QWidget& parent, const QString& path, QStringList& faults)
{
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible())
            continue;
        shown.push_back(child);
        const QString where = path + QLatin1Char('/') + describe(*child);
        if (!parent.rect().contains(child->geometry()))
            faults << where + QStringLiteral(": sticks out of its parent");
        QString fault;
        if (const auto* label = qobject_cast<const QLabel*>(child))
            fault = labelFault(*label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            fault = buttonFault(*button);
        if (!fault.isEmpty())
            faults << where + QStringLiteral(" \"") + shownText(child->property("text").toString()) + QStringLiteral("\": ") + fault;
        if (!isComposite(*child))
            collectFaults(*child, where, faults);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << path + QStringLiteral(": ") + describe(*shown[i]) + QStringLiteral(" lies over ") + describe(*shown[j]);
}

QStringList textFaults(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {describe(window) + QStringLiteral(": not shown")};
    QStringList faults;
    collectFaults(window, describe(window), faults);
    window.hide();
    return faults;
}

} // namespace

TEST(TextFit, EveryDialogShowsItsTextsWholeInBothLanguages)
{
    for (const Choice choice : {Choice::Chinese, Choice::English}) {
        SCOPED_TRACE(choice == Choice::English ? "English" : "Chinese");
        const QStringList faults = faultsInEveryDialog(choice, [](QWidget& one) { return textFaults(one); });
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Room for longer texts comes from the layouts; the Chinese interface keeps
// the sizes the dialogs were designed at.
TEST(TextFit, DialogsKeepTheirDesignSizesInChinese)
{
    const struct {
        const char* name;
        QSize size;
    } designed[] = {
        {"stationEditor", {360, 241}},     {"groupNameDialog", {249, 103}},         {"proxyDialog", {289, 281}},
        {"aboutDialog", {208, 248}},       {"openUrlDialog", {353, 108}},           {"problemReportDialog", {383, 243}},
        {"stationRecommendationDialog", {384, 243}},
    };
    InterfaceLanguage language(Choice::Chinese);
    PlayerFixture player;
    player.start();
    const EveryDialog dialogs(player);
    for (const auto& c : designed) {
        const auto found = std::find_if(dialogs.windows().begin(), dialogs.windows().end(),
                                        [&c](const QWidget* window) { return window->objectName() == QLatin1String(c.name); });
        ASSERT_NE(dialogs.windows().end(), found) << c.name;
        EXPECT_EQ(c.size, (*found)->size()) << c.name;
    }
}

namespace {

// What the main window's menus draw that differs from their captions:
// each item's caption (and shortcut) whole, line by line.
QStringList menuTextFaults(Choice choice)
{
    InterfaceLanguage language(choice);
    PlayerFixture player;
    player.writeFile("Ondalo.ini", QStringLiteral("[lastopen]\r\n1=甲台\r\n"));
    MainWindow& window = player.start();
    QList<QMenu*> menus;
    for (const QAction* menu : window.menuBar()->actions())
        menus << menu->menu();
    for (const char* name : {"treeMenu", "trayMenu"})
        menus << window.findChild<QMenu*>(QLatin1String(name));
    QStringList faults;
    for (QMenu* menu : menus) {
        menu->popup(QPoint(0, 0));
        QStringList expected;
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator() && item->isVisible())
                expected << shownText(item->text()) + item->shortcut().toString(QKeySequence::NativeText);
        }
        const QStringList drawn = drawnTextLines(*menu);
        if (drawn != expected)
            faults << drawn.join(QLatin1Char('|')) + QStringLiteral(" instead of ") + expected.join(QLatin1Char('|'));
        menu->hide();
    }
    return faults;
}

} // namespace

// A desktop with a larger menu font (as a KDE-like desktop sets it): every
// item of every menu of the main window shows its caption whole, not
// shortened with "…" in the middle.
TEST(TextFit, MenuItemsShowWholeUnderALargerMenuFont)
{
    const QFont previous = QApplication::font("QMenu");
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 15), "QMenu");
    const QStringList chinese = menuTextFaults(Choice::Chinese);
    const QStringList english = menuTextFaults(Choice::English);
    QApplication::setFont(previous, "QMenu");
    EXPECT_TRUE(chinese.isEmpty()) << chinese.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
}
