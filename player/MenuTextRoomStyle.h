#pragma once
// The application's style, with menu items wide enough for their text. Qt
// 6.4 measures a menu item's room without its "&" but shortens the text to
// fit counting the "&", so under a larger menu font the widest item of a
// menu lost its middle ("打开指定…(O)"). Set on each menu of ours; a
// submenu takes its parent menu's style.

#include <QProxyStyle>

class QMenu;

class MenuTextRoomStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit MenuTextRoomStyle(QObject* parent = nullptr);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // submenu gets the style that menu has, where menu has one of its own.
    static void shareWithSubmenu(const QMenu* menu, QMenu* submenu);
};
