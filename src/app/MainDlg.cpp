#include "app/MainDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QShortcut>
#include <QWindow>
#include <QtMath>
#include <algorithm>

#include "adif/LoadLog.h"
#include "app/AboutDlg.h"
#include "base/AppFolders.h"
#include "app/AppIcon.h"
#include "app/ChartsDlg.h"
#include "program/CommandLine.h"
#include "program/Commands.h"
#include "app/MessageBox.h"
#include "app/ProgressDlg.h"
#include "app/ProblemsPanel.h"
#include "program/WindowPlacement.h"
#include "base/DisplayText.h"
#include "base/GuiThread.h"
#include "base/XdgFolders.h"
#include "resource.h"
#include "settings/GridSettings.h"
#include "ui/FindDlg.h"
#include "ui/SystemLook.h"
#include "ui/VisualSettingsDlg.h"

namespace {

// The window's first size: its 586 x 349 dialog units in pixels (the minimum then wins).
constexpr int kTemplateWidth = 879;
constexpr int kTemplateHeight = 567;
// The least size, in pixels of the screen: a window scaled by two still fits 1600 x 1000.
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
constexpr int kToolBarHeight = 43;
constexpr int kInfoWidth = 250;
constexpr int kRelayoutMs = 100;
constexpr int kMinPanelHeight = 120;
constexpr int kJobDoneMs = 200;

constexpr DefaultCellKind kFixedCellKinds[] = {
    DefaultCellKind::FixedRow, DefaultCellKind::FixedColumn, DefaultCellKind::FixedBoth};

std::vector<QRect> ScreenAreas() {
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->geometry());
    return areas;
}

QRect PrimaryScreenArea() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

}  // namespace

CMainDlg::CMainDlg(std::vector<std::string> arguments, QWidget* parent)
    : QDialog(parent),
      m_grid(m_doc.Cells(), this),
      m_pProblems(new CProblemsPanel(m_doc.Cells(), m_recordRows, this)),
      m_staticInfo(this),
      m_hIcon(LoadAppIcon(IDR_MAINFRAME)),
      m_toolBar(this),
      m_filterBar(this),
      m_narrower(m_doc.Cells(), this),
      m_openMenu(this),
      m_pProgressDlg(new CProgressDlg(this)),
      m_arguments(std::move(arguments)),
      m_windowMenu(this),
      m_jobDoneTimer(this),
      m_jobs(*this, *m_pProgressDlg, m_jobDoneTimer) {
    setObjectName("IDD_MAIN");
    setWindowTitle("Tallyscope");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(kTemplateWidth, kTemplateHeight);
    KeepWithinScreen();

    m_grid.setObjectName("IDC_GRID");
    m_staticInfo.setObjectName("IDC_INFO");
    m_staticInfo.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_staticInfo.setTextFormat(Qt::PlainText);
    m_toolBar.setObjectName("IDR_TOOLBAR");

    m_relayoutTimer.setSingleShot(true);
    m_relayoutTimer.setInterval(kRelayoutMs);
    connect(&m_relayoutTimer, &QTimer::timeout, this, [this] { Layout(width(), height()); });
    m_jobDoneTimer.setObjectName("IDT_JOB_DONE");
    m_jobDoneTimer.setSingleShot(true);
    m_jobDoneTimer.setTimerType(Qt::PreciseTimer);
    m_jobDoneTimer.setInterval(kJobDoneMs);
    connect(&m_jobDoneTimer, &QTimer::timeout, this, &CMainDlg::OnJobDone);
    connect(&m_grid, &CGridCtrl::SelectionStatusText, this, &CMainDlg::OnGridSelectionText);
    // A click moves the search position to the clicked row.
    connect(&m_grid, &CGridCtrl::NmClick, this, [this](int row, int) { m_doc.SetFindRow(row); });
    connect(&m_grid, &CGridCtrl::NmRClick, this, [this](int row, int) { m_doc.SetFindRow(row); });
    setAcceptDrops(true);
    // Export… in the window menu and the Open button's drop-down, with its shortcut's text;
    // the shortcut itself is the window's (CreateShortcuts).
    m_pExportAction = new QAction(QStringLiteral("Export…\tCtrl+S"), this);
    m_pExportAction->setObjectName("ID_ADIF_EXPORT");
    m_pExportAction->setData(ID_ADIF_EXPORT);
    m_pExportAction->setToolTip(CommandString(ID_ADIF_EXPORT));
    connect(m_pExportAction, &QAction::triggered, this, [this] { OnCommand(ID_ADIF_EXPORT); });
}

CMainDlg::~CMainDlg() {
    StopJobsAndWait();
    // The panel, a child, outlives the document whose store its sorts read.
    m_pProblems->Model().StopSorting();
}

bool CMainDlg::Create() {
    // The toolbar along the top; without it there is no window.
    if (!LoadToolBar())
        return false;
    m_toolBar.setMovable(false);
    m_toolBar.setFloatable(false);
    m_toolBar.setContentsMargins(0, 0, 0, 0);
    // The window menu opens from the toolbar row, the info text over its right end included.
    for (QWidget* widget :
         {static_cast<QWidget*>(&m_toolBar), static_cast<QWidget*>(&m_staticInfo)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint& pos) { ShowWindowMenu(widget->mapToGlobal(pos)); });
    }
    m_staticInfo.raise();  // it lies over the toolbar's right end
    SetupOpenMenu();
    OnInitDialog();
    return true;
}

std::vector<QAction*> CMainDlg::LogCommandActions() {
    std::vector<QAction*> actions;
    for (QAction* action : m_toolBar.actions())
        if (CommandNeedsLog(action->data().toInt()))
            actions.push_back(action);
    actions.push_back(m_pExportAction);
    return actions;
}

bool CMainDlg::LoadToolBar() {
    if (!m_toolBar.LoadThemedToolBar(IDR_TOOLBAR))
        return false;
    for (QAction* action : m_toolBar.Buttons()) {
        const int id = action->data().toInt();
        for (const CommandInfo& command : kCommands) {
            if (command.id == id) {
                action->setObjectName(command.name);
                action->setText(command.label);
                action->setToolTip(command.toolTip);
                action->setStatusTip(command.toolTip);
                break;
            }
        }
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    return true;
}

void CMainDlg::OnInitDialog() {
    CreateWindowMenu();
    CreateShortcuts();
    // The commands that need a loaded log start disabled.
    for (QAction* action : LogCommandActions())
        action->setEnabled(false);
    SetupProblemsPanel();
    setWindowIcon(m_hIcon);
    SetupMainGrid();
    SetupFilterBar();
    LoadVisualSettings();
    LoadWindowPlacement();
    m_relayoutTimer.start();
    m_strProgramDir = ProgramDir();
    m_strDataDir = DataDir(m_strProgramDir);
    const CommandLineFiles files = FilesFromArguments(m_arguments);
    if (!files.path.empty()) {
        // The window shows first (where the platform places a new one, unless a stored
        // placement has placed and shown it), so that the progress dialog stands over it.
        show();
        StartLoad(files.path);
    }
    if (files.others)
        CMessageBox::Show(this,
                          "Tallyscope shows one log at a time.\nOf the files named, it opened "
                          "the first:\n" + PathText(files.path),
                          QMessageBox::Information);
}

void CMainDlg::CreateWindowMenu() {
    const auto add = [this](const char* text, int id) {
        QAction* action = m_windowMenu.addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnSysCommand(id); });
        return action;
    };
    m_windowMenu.addAction(m_pExportAction);
    m_windowMenu.addSeparator();
    m_pOnTopAction = add("On Top", IDM_ON_TOP);
    m_pOnTopAction->setCheckable(true);
    add("Reset Position", IDM_RESET_POSITION);
    m_windowMenu.addSeparator();
    m_pProblemsAction = add("Problems\tF12", IDM_PROBLEMS);
    m_pProblemsAction->setCheckable(true);
    m_windowMenu.addSeparator();
    add("About Tallyscope", IDM_ABOUTBOX);
}

void CMainDlg::CreateShortcuts() {
    for (const CommandInfo& command : kCommands) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | command.shortcutKey), this);
        const int id = command.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
    // F3 and Shift+F3 repeat the last search, from the Find dialog too.
    for (const bool upward : {false, true}) {
        auto* shortcut =
            new QShortcut(QKeySequence(upward ? Qt::SHIFT | Qt::Key_F3 : Qt::Key_F3), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, upward] { RepeatFind(upward); });
    }
    // The filter bar.
    auto* filter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(filter, &QShortcut::activated, this, [this] { OpenFilterBar(); });
    // The window menu from the keyboard: the usual context-menu keys.
    for (const QKeySequence& key :
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this,
                [this] { ShowWindowMenu(m_toolBar.mapToGlobal(QPoint(0, m_toolBar.height()))); });
    }
}

// The document made the empty log table; the rest is how the grid shows it.
void CMainDlg::SetupMainGrid() {
    // Enter walks down the log, as in any table: it must not close the window.
    m_grid.SetEnterMovesFocus(true);
    m_grid.SetHeaderSelection(false);
    m_grid.SetFullRowMode(false);
    m_grid.SetSingleRowSelection(false);
    m_grid.SetTitleTips(true);
    m_grid.SetHeaderSort(true);
    m_grid.SetColumnMoving(true);
    m_grid.SetLineStyle(GRID_LINES_FLAT);
    connect(&m_grid, &CGridCtrl::HeaderMenuRequested, this, &CMainDlg::ShowColumnMenu);
    connect(&m_grid, &CGridCtrl::ColumnsArranged, this, &CMainDlg::StoreColumns);
}

void CMainDlg::LoadVisualSettings() {
    ApplyVisualSettings(LoadGridSettings(SystemColoursOf(palette())));
}

void CMainDlg::ApplyVisualSettings(const GridSettings& settings) {
    const int dpiY = logicalDpiY();
    const LogFont font = GridFontFromText(settings.font, SystemGuiLogFont(dpiY), dpiY);

    m_grid.SetDefaultCellFont(DefaultCellKind::Normal, font);
    for (DefaultCellKind kind : kFixedCellKinds)
        m_grid.SetDefaultCellFont(kind, font);
    m_grid.SetDefaultCellTextColour(DefaultCellKind::Normal, settings.textColour);
    m_grid.SetDefaultCellBackColour(DefaultCellKind::Normal, settings.backColour);
    for (DefaultCellKind kind : kFixedCellKinds) {
        m_grid.SetDefaultCellBackColour(kind, settings.headBackColour);
        m_grid.SetDefaultCellTextColour(kind, settings.headTextColour);
    }
    m_grid.SetGridLineColour(settings.linesColour);
    m_grid.SetSelectionBackColour(settings.selBackColour);
    m_grid.SetSelectionTextColour(settings.selTextColour);
    m_grid.SetLineStyle(static_cast<int>(settings.style));
    m_grid.SetScrollMode(static_cast<int>(settings.scroll));

    m_crGridBack = settings.backColour;
    m_crInvalidRows = settings.invalidColour;
    m_crMarkedCell = MarkedCellColour(m_crInvalidRows);
    m_crValidationError = settings.validationErrorColour;
    m_crValidationWarning = settings.validationWarningColour;

    if (m_grid.isVisible())
        m_grid.viewport()->repaint();
    if (m_pChartsDlg)
        m_pChartsDlg->ApplyVisualSettings();
}

LogFont CMainDlg::NormalCellFont() {
    return m_doc.Cells().Read()->GetDefaultCell(DefaultCellKind::Normal).font;
}

void CMainDlg::LoadWindowPlacement() {
    WindowRect rect = WindowRectOf(geometry());
    // Stored sides that make no window are taken as an incomplete set: the window keeps the
    // place it was created with.
    std::optional<QRect> placed;
    if (ReadWindowPlacement(rect, m_bOnTop))
        placed = RestoredWindowRect(rect, ScreenAreas(), PrimaryScreenArea());
    if (placed) {
        // The flag first: changing it re-creates the window, which would take the position
        // as the frame's rather than the client area's.
        setWindowFlag(Qt::WindowStaysOnTopHint, m_bOnTop != 0);
        setGeometry(*placed);
        show();
    }
    m_pOnTopAction->setChecked(m_bOnTop != 0);
}

void CMainDlg::ToggleOnTop() {
    m_bOnTop = m_bOnTop ? 0 : 1;
    // Only the hint changes, on the window as it stands. setWindowFlag() would re-create the
    // window and hide it on the way, and a hidden dialog ends its exec(): the program with it.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, m_bOnTop != 0);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);  // tells the window system
    show();
    m_pOnTopAction->setChecked(m_bOnTop != 0);
}

void CMainDlg::ResetWindowPlacement() {
    QString why;
    if (!DeleteWindowPlacement(&why))
        TellSettingsNotSaved(why);
    m_bPlacementReset = 1;
}

void CMainDlg::TellSettingsNotSaved(const QString& why) {
    // Once a run: every later write would most likely fail for the same reason.
    if (m_bToldSettingsNotSaved)
        return;
    m_bToldSettingsNotSaved = true;
    CMessageBox::Show(this,
                      "The settings could not be saved:\n" + why +
                          "\n\nThe settings file is left as it was.",
                      QMessageBox::Warning);
}

void CMainDlg::ShowWindowMenu(const QPoint& globalPos) {
    m_windowMenu.popup(globalPos);
}

void CMainDlg::OnSysCommand(int id) {
    switch (id) {
        case IDM_ABOUTBOX: {
            CAboutDlg about(this);
            about.exec();
            break;
        }
        case IDM_ON_TOP:
            ToggleOnTop();
            break;
        case IDM_RESET_POSITION:
            ResetWindowPlacement();
            break;
        case IDM_PROBLEMS:
            ToggleProblemsPanel();
            break;
        default:
            break;
    }
}

void CMainDlg::OnCommand(int id) {
    const bool loaded = m_doc.IsLogLoaded();
    switch (id) {
        case ID_ADIF_OPEN:
            OnOpen();
            break;
        case ID_ADIF_RELOAD:
            if (!m_doc.FilePath().empty() && loaded && !m_pLoadThread)
                StartLoad(m_doc.FilePath());
            break;
        case ID_ADIF_RECASTER:
            if (loaded)
                LaunchRecaster();
            break;
        case ID_VISUAL_SETTINGS: {
            CVisualSettingsDlg settings(this);
            if (settings.exec() != QDialog::Accepted)
                break;
            const LogFont before = NormalCellFont();
            if (settings.SaveError().isEmpty()) {
                LoadVisualSettings();
            } else {
                // Not stored, but chosen: the grid shows them until the program ends.
                ApplyVisualSettings(settings.ShownSettings());
                TellSettingsNotSaved(settings.SaveError());
            }
            // Widths measured in the old font would cut the texts of a larger one, or waste
            // room with a smaller one.
            if (loaded && !(NormalCellFont() == before)) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FitLogColumns(m_doc.Cells(), m_grid);
                QApplication::restoreOverrideCursor();
            }
            break;
        }
        case ID_ADIF_FIND:
            if (loaded)
                OnFind();
            break;
        case ID_ADIF_CHECK:
            OnCheck();
            break;
        case ID_ADIF_VALIDATE:
            OnValidate();
            break;
        case ID_ADIF_STATISTICS:
            OnStatistics();
            break;
        case ID_ADIF_CHARTS:
            OnCharts();
            break;
        case ID_ADIF_EXPORT:
            OnExport();
            break;
        case IDOK:
            OnOK();
            break;
        case IDCANCEL:
            OnCancel();
            break;
        default:
            break;
    }
}

void CMainDlg::OnFind() {
    if (!m_pFindDlg) {
        m_pFindDlg = new CFindDlg(this);
        connect(m_pFindDlg, &CFindDlg::FindRequested, this, &CMainDlg::OnFindRequest,
                Qt::DirectConnection);
        // A search needs no command of the window: it goes on while a job runs.
        m_pProgressDlg->KeepLive(m_pFindDlg);
    } else {
        m_doc.SetFindRow(0);
    }
    m_pFindDlg->SetFindText(m_doc.FindText());
    m_pFindDlg->ShowInFront();
}

void CMainDlg::OnFindRequest(const FindRequest& request) {
    const std::optional<FoundCell> found = m_doc.Find(request, m_grid.GetRowView());
    if (!found) {
        CMessageBox::Show(this,
                          QStringLiteral("Can't find the string '") +
                              TextFromBytes(m_doc.FindText()) + QStringLiteral("'"),
                          QMessageBox::Warning);
        return;
    }
    // The whole row of the match; its cell is brought into view unless its column is hidden.
    const int columns = m_doc.Cells().Read()->GetColumnCount();
    m_grid.SetSelectedRange(found->row, 0, found->row, columns - 1, true);
    const int position = std::max(m_grid.PositionOfTableColumn(found->column), 0);
    m_grid.EnsureVisible(found->row, position);
    // The dialog must not hide what it found.
    const QRect cell = m_grid.GetCellRect(found->row, position);
    if (m_pFindDlg && !cell.isNull()) {
        const QWidget* view = m_grid.viewport();
        m_pFindDlg->MoveClearOf(QRect(view->mapToGlobal(QPoint(0, cell.top())),
                                      QSize(view->width(), cell.height())));
    }
}

void CMainDlg::RepeatFind(bool upward) {
    if (!m_doc.IsLogLoaded())
        return;
    if (m_doc.FindText().empty()) {
        OnFind();
        return;
    }
    OnFindRequest({(m_doc.FindFlags() & ~SearchUp) | (upward ? SearchUp : 0u), m_doc.FindText()});
}

void CMainDlg::SetStatusText(StatusSlot slot, const std::string& text) {
    const QString display = TextFromBytes(text);
    const auto apply = [this, slot, display] {
        (slot == StatusSlot::Selection ? m_strSelectionText : m_strQsoCountText) = display;
        ShowStatusText();
    };
    RunOnGuiThread(this, apply);
}

void CMainDlg::ShowStatusText() {
    // A button's status text first, then a notice of the last walk or narrowing, then the
    // selection's text, then how many QSOs are shown.
    const QString& rows = m_strShownText.isEmpty() ? m_strQsoCountText : m_strShownText;
    const QString& text = !m_strStatusTip.isEmpty() ? m_strStatusTip
                          : !m_strNotice.isEmpty() ? m_strNotice
                          : !m_strSelectionText.isEmpty() ? m_strSelectionText
                                                          : rows;
    m_staticInfo.setText(text);
    PlaceInfoText(width());
}

bool CMainDlg::event(QEvent* event) {
    // A toolbar button's status text, while the pointer is over it.
    if (event->type() == QEvent::StatusTip) {
        m_strStatusTip = static_cast<QStatusTipEvent*>(event)->tip();
        ShowStatusText();
        return true;
    }
    return QDialog::event(event);
}
void CMainDlg::KeepWithinScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The room the screen leaves for the window, its frame taken off (once it has one).
    const QSize room = screen->availableGeometry().size() - (frameGeometry().size() - size());
    const qreal ratio = screen->devicePixelRatio();
    const QSize least(qCeil(kMinWidth / ratio), qCeil(kMinHeight / ratio));
    setMinimumSize(least.boundedTo(room));
    if (!isMaximized() && !isFullScreen())
        resize(size().boundedTo(room));
}

void CMainDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bWatchesScreen && windowHandle()) {
        m_bWatchesScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &CMainDlg::KeepWithinScreen);
    }
    KeepWithinScreen();
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout(event->size().width(), event->size().height());
}

void CMainDlg::Layout(int cx, int cy) {
    m_toolBar.setGeometry(2, 0, cx - 6, kToolBarHeight);
    int top = kToolBarHeight;
    if (m_filterBar.isVisibleTo(this)) {
        const int height = m_filterBar.sizeHint().height();
        m_filterBar.setGeometry(2, top, cx - 4, height);
        top += height;
    }
    const int gridHeight = cy - 2 - top;
    if (m_bProblemsShown) {
        // The panel takes the lower third, the grid keeps the rest.
        const int panelHeight = std::max(kMinPanelHeight, gridHeight / 3);
        m_grid.setGeometry(2, top, cx - 4, gridHeight - panelHeight - 2);
        m_pProblems->setGeometry(2, top + gridHeight - panelHeight, cx - 4, panelHeight);
    } else {
        m_grid.setGeometry(2, top, cx - 4, gridHeight);
    }
    PlaceInfoText(cx);
}

void CMainDlg::PlaceInfoText(int cx) {
    // At the right end of the toolbar row; a text longer than the usual room takes what it
    // needs towards the left ("   Row: 1000000  Column: 49  Selected: 49000000").
    const int width = std::max(kInfoWidth, m_staticInfo.sizeHint().width());
    m_staticInfo.setGeometry(cx - 2 - width, 10, width, 24);
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
    // Enter that no control took (the grid takes it) is OK; QDialog would only press a
    // default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OnCommand(IDOK);
        return;
    }
    // A character typed in the grid starts a filter with it.
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                   Qt::MetaModifier));
    if (printable && m_grid.hasFocus() && m_doc.IsLogLoaded()) {
        OpenFilterBar(typed);
        return;
    }
    // Escape in the grid takes a filter away first; only the next one closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        m_filterBar.isVisibleTo(this)) {
        m_filterBar.Dismiss();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape: reject()
}

void CMainDlg::reject() {
    OnCommand(IDCANCEL);
}

void CMainDlg::accept() {
    OnCommand(IDOK);
}

void CMainDlg::OnCancel() {
    StopJobsAndWait();
    if (!m_bPlacementReset) {
        const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
        QString why;
        if (!StoreWindowPlacement(WindowRectOf(normal), m_bOnTop, &why))
            TellSettingsNotSaved(why);
    }
    QDialog::reject();
}

void CMainDlg::OnOK() {
    StopJobsAndWait();
    QDialog::accept();
}
