/*
 * Holds the fixed table of the main window's commands and answers questions about one of them by
 * its id. Both public lookups go through FindCommand, a linear search, and turn its null for an
 * unknown id into a null text or false.
 */
#include "program/Commands.h"

#include "resource.h"

// The two flags that end an entry are separatorAfter, then needsLog: Reload (true, true) has a
// separator after it and waits for a log, Settings (true, false) has the separator but needs no
// log. The count 10 stands in the header's declaration too, so an added command changes both.
const CommandInfo kCommands[10] = {
    {ID_ADIF_OPEN, "ID_ADIF_OPEN", "Open", "Open an existing ADIF file", 'O', false, false},
    {ID_ADIF_RELOAD, "ID_ADIF_RELOAD", "Reload", "Reload the opened ADIF file", 'R', true, true},
    {ID_ADIF_FIND, "ID_ADIF_FIND", "Find", "Find QSO details", 'F', true, true},
    {ID_ADIF_CHECK, "ID_ADIF_CHECK", "Check", "Check the opened ADIF file", 'D', false, true},
    {ID_ADIF_VALIDATE, "ID_ADIF_VALIDATE", "Validate",
     "Validate the opened ADIF file against the ADIF standard and the chosen services", 'E', false,
     true},
    {ID_ADIF_STATISTICS, "ID_ADIF_STATISTICS", "Statistics", "Statistics", 'T', false, true},
    {ID_ADIF_CHARTS, "ID_ADIF_CHARTS", "Charts",
     "Charts of the log: QSOs per band, mode, year and month, and DXCC per band", 'H', true, true},
    {ID_VISUAL_SETTINGS, "ID_VISUAL_SETTINGS", "Settings", "Settings", 'W', true, false},
    {ID_ADIF_RECASTER, "ID_ADIF_RECASTER", "Recaster", "Open the current ADIF file in Recaster",
     'G', false, true},
    {ID_ADIF_EXPORT, "ID_ADIF_EXPORT", "Export…", "Export the QSOs shown as ADI, ADX or CSV", 'S',
     false, true},
};

namespace {

const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

}  // namespace

const char* CommandString(int id) {
    const CommandInfo* command = FindCommand(id);
    return command ? command->toolTip : nullptr;
}

bool CommandNeedsLog(int id) {
    const CommandInfo* command = FindCommand(id);
    return command && command->needsLog;
}
