// The OK and Cancel buttons of a dialog, in the platform's order and named IDOK and IDCANCEL:
// OK is the default button (Enter) and accepts, Cancel rejects (as Escape does).
#pragma once

#include <QDialog>
#include <QDialogButtonBox>

QDialogButtonBox* CreateOkCancelButtons(QDialog& dialog);
