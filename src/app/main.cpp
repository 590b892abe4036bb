// The tallyscope program: a window onto an ADIF log.
#include <QtGlobal>
#include <cstdio>

#include "program/CommandLine.h"
#include "base/UserLocale.h"
#include "app/ViewerApp.h"
#include "base/SystemMemory.h"
#include "base/Version.h"

namespace {

// Without any display Qt would abort with a backtrace; say what is missing instead.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    FitMallocToAddressSpaceLimit();
    // Lower-casing and the display of texts follow the user's locale.
    UseUserLocale();
    // The program's own options need no display.
    switch (ProgramOptionOf(argc, argv)) {
        case ProgramOption::Help:
            std::fputs(ProgramUsage().c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case ProgramOption::Version:
            std::printf("tallyscope %s\n", kTallyscopeVersion);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case ProgramOption::BadUsage:
            std::fputs(ProgramUsage().c_str(), stderr);
            return 2;
        case ProgramOption::None: break;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "tallyscope: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                     "Start it from a desktop session, or on a virtual display with\n"
                     "  xvfb-run -a tallyscope [log.adi]\n"
                     "(tallyscope-cli reads a log without any display.)\n");
        return 1;
    }
    CViewerApp app(argc, argv);
    app.InitInstance();
    return 0;
}
