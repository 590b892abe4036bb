// Whether a dialog's layout gives every control the room it asks for: each label, button,
// list, text box and colour swatch at least its minimum size (a label its whole text), inside
// the dialog, none over another. For the tests that open dialogs at a large font.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "ui/ColorSwatch.h"

inline void ExpectNothingClipped(QDialog& dlg) {
    QList<QWidget*> controls;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<CColorSwatch*>(w);
        if (control && w->isVisible() && w->objectName() != "IDC_FONT_SAMPLE")
            controls.append(w);
    }
    ASSERT_FALSE(controls.isEmpty());
    for (QWidget* w : controls) {
        const QRect area(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_GE(w->width(), needed.width())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
        EXPECT_GE(w->height(), needed.height()) << w->objectName().toStdString();
        EXPECT_TRUE(dlg.rect().contains(area)) << w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_GE(w->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        for (QWidget* other : controls)
            if (other != w && !w->isAncestorOf(other) && !other->isAncestorOf(w)) {
                const QRect otherArea(other->mapTo(&dlg, QPoint(0, 0)), other->size());
                EXPECT_FALSE(area.intersects(otherArea))
                    << w->objectName().toStdString() << " over "
                    << other->objectName().toStdString();
            }
    }
}
