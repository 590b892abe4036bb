/*
 * Keeps the commands in one table and finds a command's tooltip there by a linear search over the
 * ids.
 */
#include "app/Commands.h"

#include "resource.h"

const CommandInfo kCommands[7] = {
    {ID_ADIF_OPEN, "ID_ADIF_OPEN", "Open", "Open an existing ADIF file", 'O', false},
    {ID_ADIF_RELOAD, "ID_ADIF_RELOAD", "Reload", "Reload the opened ADIF file", 'R', true},
    {ID_ADIF_FIND, "ID_ADIF_FIND", "Find", "Find QSO details", 'F', true},
    {ID_ADIF_CHECK, "ID_ADIF_CHECK", "Check", "Check the opened ADIF file", 'D', false},
    {ID_ADIF_STATISTICS, "ID_ADIF_STATISTICS", "Statistics", "Statistics", 'T', true},
    {ID_VISUAL_SETTINGS, "ID_VISUAL_SETTINGS", "Settings", "Settings", 'W', true},
    {ID_ADIF_RECASTER, "ID_ADIF_RECASTER", "Recaster", "Open the current ADIF file in Recaster",
     'G', false},
};

// Callers must be ready for null, the result for an id that is not in the table.
const char* CommandString(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id)
            return c.toolTip;
    return nullptr;
}
