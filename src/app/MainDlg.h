// The main window: the toolbar along the top, the info text at the top right, the QSO grid
// below. It owns every long-lived object of the program and receives every command.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/StatusText.h"
#include "grid/GridCtrl.h"
#include "grid/GridTypes.h"

class QThread;
class CProgressDlg;
class CFindDlg;

class CMainDlg : public QDialog, public IStatusText {
    Q_OBJECT
public:
    // `arguments` are the program's command line, its own name first.
    explicit CMainDlg(std::vector<std::string> arguments, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Creates the toolbar, then sets the window up. False when the toolbar cannot be made:
    // the window is then unusable and the program ends.
    bool Create();

    // Every command: toolbar buttons, Ctrl shortcuts, OK and Cancel.
    virtual void OnCommand(int id);
    // The window menu's entries (IDM_ABOUTBOX, IDM_ON_TOP, IDM_RESET_POSITION).
    void OnSysCommand(int id);

    // Takes `path` as the current file: where a load of it starts. The load job itself is
    // not built yet, so for now the path is only kept.
    void StartLoad(const std::string& path);

    void LoadVisualSettings();
    void LoadWindowPlacement();
    void ToggleOnTop();
    void ResetWindowPlacement();

    // Shows the window menu with its top left corner at `globalPos`.
    void ShowWindowMenu(const QPoint& globalPos);

    // IStatusText (any thread).
    void SetStatusText(StatusSlot slot, const std::string& text) override;

    CGridCtrl& Grid() { return m_grid; }
    QToolBar& ToolBar() { return m_toolBar; }
    QMenu& WindowMenu() { return m_windowMenu; }
    const std::string& FilePath() const { return m_strFilePath; }
    const std::string& ProgramDirectory() const { return m_strProgramDir; }
    const std::string& DataDirectory() const { return m_strDataDir; }
    bool IsOnTop() const { return m_bOnTop != 0; }
    bool IsPlacementReset() const { return m_bPlacementReset != 0; }
    // The colours the content check uses, as the last LoadVisualSettings set them.
    COLORREF GridBack() const { return m_crGridBack; }
    COLORREF InvalidRows() const { return m_crInvalidRows; }
    COLORREF MarkedCell() const { return m_crMarkedCell; }

public slots:
    // Cancel (Escape, the close box): stores the placement unless it was reset.
    void reject() override;
    // OK (Enter): ends without storing anything.
    void accept() override;

protected:
    // Fills the toolbar with the commands; false when that fails. Plain text buttons cannot
    // fail; a toolbar with images can, when its images cannot be loaded.
    virtual bool LoadToolBar();

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void CreateWindowMenu();
    void CreateShortcuts();
    void SetupMainGrid();
    void Layout(int cx, int cy);
    void OnCancel();
    void OnOK();
    void OnOpen();
    void ShowStatusText();

    CGridCtrl m_grid;
    QLabel m_staticInfo;
    QIcon m_hIcon;
    QToolBar m_toolBar;
    std::int32_t m_bPlacementReset = 0;
    std::int32_t m_bOnTop = 0;
    std::int32_t m_bLogLoaded = 0;
    std::atomic<std::int32_t> m_bJobRunning{0};
    CFindDlg* m_pFindDlg = nullptr;
    CProgressDlg* m_pProgressDlg = nullptr;
    QThread* m_pLoadThread = nullptr;
    QThread* m_pJobThread = nullptr;
    std::string m_strFilePath;
    std::string m_strProgramDir;
    std::string m_strDataDir;
    std::string m_strFindText;
    std::int32_t m_nFindRow = 0;
    COLORREF m_crGridBack = 0;
    COLORREF m_crMarkedCell = 0;
    COLORREF m_crInvalidRows = 0;

    std::vector<std::string> m_arguments;
    QMenu m_windowMenu;
    QAction* m_pOnTopAction = nullptr;
    QTimer m_relayoutTimer;
    // The two texts IDC_INFO shows: the selection's while there is one, else the QSO count.
    QString m_strSelectionText;
    QString m_strQsoCountText;
};
