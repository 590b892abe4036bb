// For the test programs run under ThreadSanitizer: tallyscope_add_test links this file into
// every program it labels TSAN. Qt, GLib (under Qt's event loop), HarfBuzz, fontconfig and
// FreeType are not built with ThreadSanitizer: it cannot see their own locks and atomics, and
// takes their bookkeeping (posted events, thread pools, allocators, font caches) for races. A report is dropped when one of its two stacks runs through
// them; our own code stays checked wherever it runs outside them.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so\n"
           "race:libQt6Gui.so\n"
           "race:libQt6Widgets.so\n"
           "race:libglib-2.0.so\n"
           "race:libharfbuzz.so\n"
           "race:libfontconfig.so\n"
           "race:libfreetype.so\n";
}
