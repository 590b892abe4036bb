// The main window's position, size and on-top state as kept in the program's key:
// "Left", "Top", "Right", "Bottom" (pixels, right and bottom exclusive) and "OnTop".
#pragma once

#include <cstdint>

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const WindowRect& a, const WindowRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// The reading half of restoring the window at start. Opens the key without creating it; each
// of "Left", "Right", "Top", "Bottom" that can be read replaces that side of `rect`, and
// "OnTop", when it can be read, replaces `onTop`. True only when all four sides were read:
// the sides are used only together.
bool ReadWindowPlacement(WindowRect& rect, std::int32_t& onTop);

// Stores the rectangle and the on-top flag, creating the key when it does not exist. False
// when the key can be neither opened nor created (nothing is stored then).
bool StoreWindowPlacement(const WindowRect& rect, std::int32_t onTop);

// Forgets the rectangle (not "OnTop"), so the next start opens where a new window opens.
// Nothing happens when the key does not exist.
void DeleteWindowPlacement();
