// The status texts meant for the main window's info line.
#pragma once

#include <string>

enum class StatusSlot : int {
    Selection = 1,  // "   Row: %i  Column: %i  Selected: %i", from a grid
    QsoCount = 2,   // "   QSOs: %i", from the reader after a load
};

class IStatusText {
public:
    virtual ~IStatusText() = default;
    // May be called from a worker thread.
    virtual void SetStatusText(StatusSlot slot, const std::string& text) = 0;
};
