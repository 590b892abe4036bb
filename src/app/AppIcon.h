// The application's icon resources (IDR_MAINFRAME 128, IDI_ABOUT 129) by id.
#pragma once

#include <QIcon>

// Every size of the icon with that id; a null icon for an unknown id.
QIcon LoadAppIcon(int id);
