#pragma once
// The station menu (the tray's left-click menu and the window's own context
// menu) and its submenus, filled from the catalogue as each opens, so a
// large catalogue costs nothing until the menu is used.

#include <functional>
#include <string>

class CatalogueNode;
class QMenu;

// Fills menu from node's children: groups become submenus filled the same
// way when they open; a station's item calls play with its name.
void fillStationMenu(QMenu* menu, const CatalogueNode* node, const std::function<void(const std::string&)>& play);
