/*
 * Widens menu items that contain "&" by the difference between two measurements of their text, so
 * that the text is not shortened when drawn. Other items keep the base style's size.
 */
#include "player/MenuTextRoomStyle.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QStyleOption>

#include <cmath>

MenuTextRoomStyle::MenuTextRoomStyle(QObject* parent)
{
    // QProxyStyle's constructors take no parent, so ownership is set here.
    setParent(parent);
}

QSize MenuTextRoomStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                          const QWidget* widget) const
{
    QSize wanted = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item || !item->text.contains(QLatin1Char('&')))
        return wanted;
    // The shortcut after the tab is left out of the measurement. Without a tab, indexOf gives -1
    // and left(-1) returns the whole text.
    const QString text = item->text.left(item->text.indexOf(QLatin1Char('\t')));
    const QFontMetricsF metrics(item->font);
    const qreal shown = metrics.boundingRect(QRectF(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
    const qreal counted = metrics.horizontalAdvance(text); // what the shortening counts
    // Rounded up so that no fraction is missing: 90.5 counted against 82.2 shown adds 9 pixels. A
    // negative difference adds nothing.
    wanted.rwidth() += int(std::ceil(std::max<qreal>(0, counted - shown)));
    return wanted;
}

void MenuTextRoomStyle::shareWithSubmenu(const QMenu* menu, QMenu* submenu)
{
    // Without this test, style() would return the application's style and fix it on the submenu.
    if (menu->testAttribute(Qt::WA_SetStyle))
        submenu->setStyle(menu->style());
}
