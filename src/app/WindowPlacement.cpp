/*
 * Keeps one window rectangle and its on-top flag as 32-bit values under a single settings key.
 * Reading and deleting only open the key, while storing creates it when needed, and both kinds of
 * change are grouped between BeginChanges and CommitChanges.
 */
#include "app/WindowPlacement.h"

#include "settings/RegistryKey.h"

namespace {

constexpr char kLeft[] = "Left";
constexpr char kTop[] = "Top";
constexpr char kRight[] = "Right";
constexpr char kBottom[] = "Bottom";
constexpr char kOnTop[] = "OnTop";

// A side is a 32-bit value that may be negative (a window left of or above the screen).
bool ReadSide(const RegistryKey& key, const char* name, std::int32_t& side) {
    // The value goes through an unsigned variable, so `side` stays untouched when the read fails.
    // The cast brings back the sign: -8 is stored as 4294967288 and reads as -8 again.
    std::uint32_t value = 0;
    if (!key.QueryDWordValue(name, value))
        return false;
    side = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

bool ReadWindowPlacement(WindowRect& rect, std::int32_t& onTop) {
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        return false;
    bool complete = ReadSide(key, kLeft, rect.left);
    // The read stands left of && so that it runs even after an earlier side failed; the other way
    // round, short-circuiting would skip it.
    complete = ReadSide(key, kRight, rect.right) && complete;
    complete = ReadSide(key, kTop, rect.top) && complete;
    complete = ReadSide(key, kBottom, rect.bottom) && complete;
    // The result is ignored on purpose: without a stored flag the rectangle still counts as
    // complete and `onTop` keeps the caller's value.
    ReadSide(key, kOnTop, onTop);
    return complete;
}

bool StoreWindowPlacement(const WindowRect& rect, std::int32_t onTop) {
    RegistryKey key;
    if (!key.Create(kTallyscopeKey))
        return false;
    key.BeginChanges();  // the five values in one write
    key.SetDWordValue(kLeft, static_cast<std::uint32_t>(rect.left));
    key.SetDWordValue(kTop, static_cast<std::uint32_t>(rect.top));
    key.SetDWordValue(kRight, static_cast<std::uint32_t>(rect.right));
    key.SetDWordValue(kBottom, static_cast<std::uint32_t>(rect.bottom));
    key.SetDWordValue(kOnTop, static_cast<std::uint32_t>(onTop));
    key.CommitChanges();
    return true;
}

void DeleteWindowPlacement() {
    RegistryKey key;
    if (!key.Open(kTallyscopeKey))
        return;
    key.BeginChanges();
    for (const char* name : {kLeft, kTop, kRight, kBottom})
        key.DeleteValue(name);
    key.CommitChanges();
}
