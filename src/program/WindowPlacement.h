// The main window's position, size and on-top state as kept in the program's key:
// "Left", "Top", "Right", "Bottom" (pixels, right and bottom exclusive) and "OnTop".
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const WindowRect& a, const WindowRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// The sides of a window's rectangle, added up in 64 bits and kept within 32.
WindowRect WindowRectOf(const QRect& rect);

// The largest width or height that stored sides may give a window, in pixels: wider than any
// row of screens.
constexpr std::int64_t kMaxWindowExtent = 32767;

// Whether the sides make a window: a width and a height above 0 and at most kMaxWindowExtent,
// computed in 64 bits, so that no stored values can overflow.
bool IsUsableWindowRect(const WindowRect& rect);

// Where a window restored from stored sides goes: nothing when the sides make no window
// (IsUsableWindowRect), else their rectangle; a rectangle that lies wholly outside every one
// of `screens` moves to the middle of `primary`, no larger than it.
std::optional<QRect> RestoredWindowRect(const WindowRect& stored, const std::vector<QRect>& screens,
                                        const QRect& primary);

// The reading half of restoring the window at start. Opens the key without creating it; each
// of "Left", "Right", "Top", "Bottom" that can be read replaces that side of `rect`, and
// "OnTop", when it can be read, replaces `onTop`. True only when all four sides were read:
// the sides are used only together.
bool ReadWindowPlacement(WindowRect& rect, std::int32_t& onTop);

// Stores the rectangle and the on-top flag in one write, creating the key when it does not
// exist; sides that make no window (IsUsableWindowRect) are not stored. False when nothing could
// be stored (the key can be neither opened nor created, or not rewritten), with the reason in
// `why` when given, as RegistryKey::ErrorString() tells it.
bool StoreWindowPlacement(const WindowRect& rect, std::int32_t onTop, QString* why = nullptr);

// Forgets the rectangle (not "OnTop"), so the next start opens where a new window opens.
// Nothing happens when the key does not exist. False, with the reason in `why` when given,
// when the key could not be rewritten.
bool DeleteWindowPlacement(QString* why = nullptr);
