#include "app/ViewerApp.h"

#include <string>
#include <vector>

#include "app/MainDlg.h"
#include "base/Version.h"

CViewerApp::CViewerApp(int& argc, char** argv)
    : QApplication(argc, argv), m_argc(argc), m_argv(argv) {
    setApplicationName("Tallyscope");
    setApplicationVersion(kTallyscopeVersion);
}

bool CViewerApp::InitInstance() {
    // QApplication has taken its own options out of the arguments by now.
    std::vector<std::string> arguments(m_argv, m_argv + m_argc);
    CMainDlg dlg(std::move(arguments));
    if (!dlg.Create())
        return false;
    dlg.exec();
    return false;
}
