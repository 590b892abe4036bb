#include "images/ToolBarResource.h"

#include "resource.h"

const ToolBarResource* FindToolBarResource(int id) {
    // The main window's toolbar: its images are the strips IDB_TOOLBAR_PNG and, as a
    // fallback, the bitmap of the same id as this resource.
    static const ToolBarResource s_mainToolBar{
        1,
        32,
        32,
        {ID_ADIF_OPEN, ID_ADIF_RELOAD, 0, ID_ADIF_FIND, 0, ID_ADIF_CHECK, ID_ADIF_VALIDATE, ID_ADIF_STATISTICS,
         ID_ADIF_CHARTS, 0, ID_VISUAL_SETTINGS, 0, ID_ADIF_RECASTER},
    };
    return id == IDR_TOOLBAR ? &s_mainToolBar : nullptr;
}
