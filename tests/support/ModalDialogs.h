// Drives modal dialogs through their own exec(): a timer waits for the dialog to become the
// active modal widget and runs the test's actions and checks inside that dialog's own loop.
// Set up before the call that runs the dialog.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

// Runs `act` on the next modal dialog of type T, and rejects the dialog afterwards when `act`
// left it open. When none shows within about five seconds,
// the test fails and whatever modal widget is active is rejected, so the test ends.
template <class T>
void WhenModal(std::function<void(T&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, polls] {
        QWidget* modal = QApplication::activeModalWidget();
        T* dialog = qobject_cast<T*>(modal);
        if (!dialog || !dialog->isVisible()) {
            if (++*polls < 500)
                return;
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " showed";
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// Runs `inspect` once a modal widget of type T shows, and leaves the widget as `inspect` left
// it: for a dialog that a worker waits on, or one that must stay up while the test goes on.
template <class T>
void OnNextModal(std::function<void(T*)> inspect) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        inspect(modal);
    });
    timer->start();
}
