// mainwrapperpriv-qt: the shell's menus, for the Qt back end and its tests.
#pragma once

class QMenuBar;

/// The menu bar: the application menu (About, Hide, Quit) and Edit (Cut,
/// Copy, Paste, Select All), acting on the console view.
QMenuBar* CreateMenus();
