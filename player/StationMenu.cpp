#include "player/StationMenu.h"

#include "common/StationCatalogue.h"
#include "platform/Gb18030Codec.h"
#include "player/MenuTextRoomStyle.h"

#include <QMenu>

namespace {

// Menus take "&" for an access key; a station's name shows as it is.
QString menuCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void fillStationMenu(QMenu* menu, const CatalogueNode* node, const std::function<void(const std::string&)>& play)
{
    // Built anew at every opening: the catalogue may have changed meanwhile.
    for (QAction* old : menu->actions()) {
        if (QMenu* submenu = old->menu())
            submenu->deleteLater();
    }
    menu->clear();
    if (!node)
        return;
    // Groups become submenus; an empty group is a plain item.
    for (int row = 0; row < node->childCount(); ++row) {
        const CatalogueNode* child = node->child(row);
        const QString caption = menuCaption(Gb18030Codec::toUnicode(child->text()));
        if (child->childCount() > 0) {
            QMenu* submenu = menu->addMenu(caption);
            MenuTextRoomStyle::shareWithSubmenu(menu, submenu);
            QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu, child, play] { fillStationMenu(submenu, child, play); });
            continue;
        }
        QAction* item = menu->addAction(caption);
        if (child->isStation()) {
            const std::string name = child->text();
            QObject::connect(item, &QAction::triggered, item, [play, name] { play(name); });
        }
    }
}
