// The main window's commands: their ids, tooltip texts (the string resources of the same
// ids), Ctrl shortcut letters, and their order on the toolbar; then those of the menus.
#pragma once

struct CommandInfo {
    int id;
    const char* name;     // the id's name, given to the toolbar action as objectName
    const char* label;    // the short text of a toolbar button without an image, a menu's entry
    const char* toolTip;  // the string resource of the id
    char shortcutKey;     // with Ctrl
    bool separatorAfter;  // on the toolbar
    bool needsLog;        // disabled until the first log has loaded
};

// The toolbar's in its order, then Export (in the Open button's drop-down and the window menu).
extern const CommandInfo kCommands[10];

// The string resource of a command id; null for an id without one.
const char* CommandString(int id);

// Whether the command of `id` needs a loaded log; false for an id that is no command.
bool CommandNeedsLog(int id);
