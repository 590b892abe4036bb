/*
 * Makes both buttons as one box that is a child of the dialog, so the dialog deletes it; the
 * returned pointer lets the caller place it in a layout or reach its buttons.
 */
#include "ui/OkCancelButtons.h"

#include <QPushButton>

QDialogButtonBox* CreateOkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("IDCANCEL");
    // Through the virtual functions, so a dialog's own accept() runs.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
