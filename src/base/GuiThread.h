// The one way code hands work to the thread of a Qt object (for a widget: the GUI thread)
// without waiting for it. A worker that must wait until its call has run (a message box)
// goes through the job's hand-overs instead (CHandOvers, JobContext).
//
// The work runs in the object's event loop and is dropped when the object is destroyed
// before it gets there, so it may use the object freely; it must own (capture by value)
// whatever else it uses.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

// Runs `work` at once when called on the thread of `context`, else queues it to that thread.
template <class Work>
void RunOnGuiThread(QObject* context, Work&& work) {
    if (QThread::currentThread() == context->thread())
        work();
    else
        QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}

// Always queues `work`, also when called on the thread of `context`: for work that must wait
// until the event being handled has ended (a load started from a drop).
template <class Work>
void PostToGuiThread(QObject* context, Work&& work) {
    QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}
