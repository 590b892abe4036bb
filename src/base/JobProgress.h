// How a background job reports to the progress dialog. Both calls are synchronous hand-overs
// to the GUI thread and are dropped while the dialog is not shown, so a job may call them at
// any time, and a job without a dialog simply passes no progress object.
#pragma once

#include <string>

class IJobProgress {
public:
    virtual ~IJobProgress() = default;
    virtual void SetLabel(const std::string& text) = 0;
    // The bar's position, 0 to 100 (WM_JOB_PROGRESS).
    virtual void SetPosition(int percent) = 0;
};
