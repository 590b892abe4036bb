// The application object: runs the main window and ends the program when it closes.
#pragma once

#include <QApplication>

class CViewerApp : public QApplication {
    Q_OBJECT
public:
    CViewerApp(int& argc, char** argv);

    // Creates and runs the one main window until it closes. Returns false: the program ends
    // then, whichever way the window ended (or when it could not be created).
    bool InitInstance();

private:
    int& m_argc;
    char** m_argv;
};
