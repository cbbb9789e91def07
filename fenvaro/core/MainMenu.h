// The main window's menu as data: nine menus and their 134 entries, in order.
#pragma once

#include <span>

namespace fenvaro::core {

// What choosing an entry does.
enum class MenuCommand {
  Menu,               // one of the nine menus of the menu bar
  Submenu,            // opens its entries; does nothing itself
  Separator,          // a line
  NoAction,           // does nothing
  Screen,             // CheckPermission kind 3 on the screen number
  AccountsGuide,      // CheckPermission kind 3 on screen 81, then the accounts-guide report
  LevelRuleA,         // refused to level 3, else the window shown and brought forward
  LevelRuleB,         // refused to levels above 2, else the window shown and brought forward
  UserOneOnly,        // refused to every user but user 1, who gets the window modally
  Show,               // the window shown and brought forward, no rights check
  ShowNoFront,        // the window shown, not brought forward, no rights check
  ToFront,            // the window brought forward (created first), no rights check
  ReLogin,            // the re-login dialog, modally
  Exit,               // CloseAllForms; the program ends
  LastModifications,  // the last-modifications notice, modally, no rights check
};

struct MenuEntry {
  const char* name;     // the entry's name (mnu...)
  const char* parent;   // the menu or submenu that holds it; nullptr for the nine menus
  const char* caption;  // nullptr for a separator
  bool hidden;          // part of the menu but never displayed
  MenuCommand command;
  int screen;           // the screen number of Screen and AccountsGuide
  const char* window;   // the window of the level, user-1 and direct commands
};

// The nine menus followed, each, by its entries, top to bottom; an entry of a submenu
// follows the submenu. 143 rows: 9 menus and 134 entries.
std::span<const MenuEntry> MainMenuEntries();

const MenuEntry* FindMenuEntry(const char* name);

}  // namespace fenvaro::core
