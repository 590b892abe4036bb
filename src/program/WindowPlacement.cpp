/*
 * Converts the main window's rectangle between Qt's form and four sides, and reads, writes and
 * deletes those sides in the program's key. IsUsableWindowRect is the common gate:
 * StoreWindowPlacement does not write sides that fail it, and RestoredWindowRect gives no
 * rectangle for them. ReadWindowPlacement does not apply it, so what it reads is still unchecked.
 */
#include "program/WindowPlacement.h"

#include <algorithm>

#include "settings/RegistryKey.h"

namespace {

constexpr char kLeft[] = "Left";
constexpr char kTop[] = "Top";
constexpr char kRight[] = "Right";
constexpr char kBottom[] = "Bottom";
constexpr char kOnTop[] = "OnTop";

// A side is a 32-bit value that may be negative (a window left of or above the screen).
bool ReadSide(const RegistryKey& key, const char* name, std::int32_t& side) {
    std::uint32_t value = 0;
    if (!key.QueryDWordValue(name, value))
        return false;
    // The cast undoes the one made when storing: a left of -8 is kept as 4294967288 and comes back
    // as -8.
    side = static_cast<std::int32_t>(value);
    return true;
}

std::int32_t Side(std::int64_t side) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(side, INT32_MIN, INT32_MAX));
}

}  // namespace

WindowRect WindowRectOf(const QRect& rect) {
    // QRect::right() is the last pixel inside, so the exclusive side is taken from the width: left
    // 100 and width 800 give 900, where right() says 899.
    return {rect.left(), rect.top(), Side(std::int64_t{rect.left()} + rect.width()),
            Side(std::int64_t{rect.top()} + rect.height())};
}

bool IsUsableWindowRect(const WindowRect& rect) {
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
    return width > 0 && width <= kMaxWindowExtent && height > 0 && height <= kMaxWindowExtent;
}

std::optional<QRect> RestoredWindowRect(const WindowRect& stored, const std::vector<QRect>& screens,
                                        const QRect& primary) {
    if (!IsUsableWindowRect(stored))
        return std::nullopt;
    // In 64 bits: QRect's own tests go wrong near the ends of the 32-bit range.
    const auto overlaps = [&stored](const QRect& screen) {
        const std::int64_t left = screen.left(), top = screen.top();
        // The comparisons are strict because the far sides are exclusive: a window whose right is
        // 0 only touches a screen that starts at 0 and does not overlap it.
        return !screen.isEmpty() && stored.left < left + screen.width() && left < stored.right &&
               stored.top < top + screen.height() && top < stored.bottom;
    };
    // Right and bottom are exclusive and lie above left and top, so nothing here overflows.
    const QRect rect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1));
    // A single shared pixel keeps the stored place. It is also kept when primary is empty, as
    // there is then no middle to move to.
    if (std::any_of(screens.begin(), screens.end(), overlaps) || primary.isEmpty())
        return rect;
    // Each extent shrinks by itself: 3000 by 900 on a primary of 1920 by 1080 becomes 1920 by 900.
    QRect moved(0, 0, std::min(rect.width(), primary.width()),
                std::min(rect.height(), primary.height()));
    moved.moveCenter(primary.center());
    return moved;
}

bool ReadWindowPlacement(WindowRect& rect, std::int32_t& onTop) {
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        return false;
    bool complete = ReadSide(key, kLeft, rect.left);
    // The read stands before && so that it runs even when an earlier side failed; the other way
    // round, the first failure would leave the remaining sides unread.
    complete = ReadSide(key, kRight, rect.right) && complete;
    complete = ReadSide(key, kTop, rect.top) && complete;
    complete = ReadSide(key, kBottom, rect.bottom) && complete;
    ReadSide(key, kOnTop, onTop);
    return complete;
}

namespace {

bool Failed(const RegistryKey& key, QString* why) {
    if (why)
        *why = key.ErrorString();
    return false;
}

}  // namespace

bool StoreWindowPlacement(const WindowRect& rect, std::int32_t onTop, QString* why) {
    RegistryKey key;
    if (!key.Create(kTallyscopeKey))
        return Failed(key, why);
    key.BeginChanges();  // the five values in one write
    if (IsUsableWindowRect(rect)) {
        key.SetDWordValue(kLeft, static_cast<std::uint32_t>(rect.left));
        key.SetDWordValue(kTop, static_cast<std::uint32_t>(rect.top));
        key.SetDWordValue(kRight, static_cast<std::uint32_t>(rect.right));
        key.SetDWordValue(kBottom, static_cast<std::uint32_t>(rect.bottom));
    }
    key.SetDWordValue(kOnTop, static_cast<std::uint32_t>(onTop));
    // Failed() returns false whatever happened, so the result is that of the commit, and the
    // reason is fetched only when the commit fails.
    return key.CommitChanges() || Failed(key, why);
}

bool DeleteWindowPlacement(QString* why) {
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        return true;
    key.BeginChanges();
    for (const char* name : {kLeft, kTop, kRight, kBottom})
        key.DeleteValue(name);
    return key.CommitChanges() || Failed(key, why);
}
