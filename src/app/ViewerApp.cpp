#include "app/ViewerApp.h"

#include <string>
#include <vector>

#include "app/MainDlg.h"

CViewerApp::CViewerApp(int& argc, char** argv)
    : QApplication(argc, argv), m_argc(argc), m_argv(argv) {
    setApplicationName("Tallyscope");
    setApplicationVersion("24.0630");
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
