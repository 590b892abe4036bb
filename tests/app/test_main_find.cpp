// Find in the main window on the offscreen platform: the modeless Find dialog opened by Ctrl+F
// over the shown window with a loaded log, typed into and answered with Enter, its message,
// Close, reopening, F3 and Shift+F3, and a click that moves the search position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <functional>
#include <memory>
#include <string>

#include "support/LogOfQsos.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "base/DisplayText.h"
#include "ui/FindDlg.h"

namespace {

// 60 QSOs: DL1ABC in rows 3 and 7, DL1ABC/P in row 5, a UTF-8 name in row 58 and the same
// name in Windows-1252 in row 59 (as a log written on Windows has it), K1 calls elsewhere.
std::string FindLog() {
    return LogOfQsos(60, [](int row) {
        std::string call = "K1X" + std::to_string(row);
        if (row == 3 || row == 7)
            call = "DL1ABC";
        if (row == 5)
            call = "DL1ABC/P";
        const std::string name = row == 58   ? "J\xC3\xBCrgen M\xC3\xBCller"
                                 : row == 59 ? "J\xFCrgen M\xFCller"
                                             : "Bob";
        return QsoFields{{"CALL", call}, {"NAME", name}, {"BAND", "20M"}};
    });
}

constexpr int kCall = 1, kName = 2, kColumns = 4;

// Makes `window` the active window, and waits until the application knows: shortcuts go to
// the active window only.
bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
}

// The window as a user gets it: a fresh start with the log on the command line, shown and
// active. Texts are lower-cased as UTF-8.
class MainFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMessageBox::Reset();
        std::setlocale(LC_CTYPE, "C.UTF-8");
        QFile file(m_files.filePath("find.adi"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(FindLog().c_str());
        file.close();
        m_dlg = std::make_unique<CMainDlg>(std::vector<std::string>{
            "tallyscope", QFile::encodeName(file.fileName()).toStdString()});
        ASSERT_TRUE(m_dlg->Create());
        ASSERT_TRUE(m_dlg->IsLogLoaded());
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        ASSERT_EQ(Grid().GetColumnCount(), kColumns);
    }
    void TearDown() override { std::setlocale(LC_CTYPE, m_savedCType.c_str()); }

    CGridCtrl& Grid() { return m_dlg->Grid(); }
    CFindDlg* FindDlg() { return m_dlg->findChild<CFindDlg*>("IDD_FIND"); }
    template <class T>
    T* Control(const char* name) {
        T* control = FindDlg() ? FindDlg()->findChild<T*>(name) : nullptr;
        EXPECT_TRUE(control) << name;
        return control;
    }
    QLineEdit* Text() { return Control<QLineEdit>("IDC_FIND_WHAT"); }

    // Ctrl+F in the grid of the active window, as a user opens the dialog; true when it then
    // shows, active.
    bool OpenFind() {
        if (!Activate(m_dlg.get()))
            return false;
        QTest::keyClick(&Grid(), Qt::Key_F, Qt::ControlModifier);
        return FindDlg() && FindDlg()->isVisible() &&
               QTest::qWaitFor([&] { return QApplication::activeWindow() == FindDlg(); });
    }
    // Types `text` over what the text box holds and presses Enter.
    void FindNext(const QString& text) {
        Text()->selectAll();
        QTest::keyClicks(Text(), text);
        QTest::keyClick(Text(), Qt::Key_Return);
    }
    // The selected row, when exactly one whole row is selected; -1 otherwise.
    int SelectedRow() {
        const CellRange range = Grid().GetSelectedRange();
        const bool wholeRow = range.IsValid() && range.minRow == range.maxRow &&
                              range.minColumn == 0 && range.maxColumn == kColumns - 1;
        return wholeRow ? range.minRow : -1;
    }
    std::vector<QString> Messages() {
        std::vector<QString> texts;
        for (const auto& record : CMessageBox::Records()) {
            EXPECT_EQ(record.owner, m_dlg.get());
            EXPECT_EQ(record.icon, QMessageBox::Warning);
            texts.push_back(record.text);
        }
        return texts;
    }

    ScopedConfigHome m_config;
    QTemporaryDir m_data;
    ScopedEnvVar m_dataHome{"XDG_DATA_HOME", QFile::encodeName(m_data.path())};
    QTemporaryDir m_files;
    std::string m_savedCType = std::setlocale(LC_CTYPE, nullptr);
    std::unique_ptr<CMainDlg> m_dlg;
};

TEST(MainFind, WithoutALogNeitherCtrlFNorF3OpensTheDialog) {
    ScopedConfigHome config;
    CMainDlg dlg({"tallyscope"});
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(Activate(&dlg));
    QTest::keyClick(&dlg.Grid(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&dlg.Grid(), Qt::Key_F3);
    QTest::keyClick(&dlg.Grid(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_FALSE(dlg.findChild<CFindDlg*>());
}

TEST_F(MainFindTest, CtrlFOpensTheDialogOverTheWindow) {
    ASSERT_TRUE(OpenFind());
    CFindDlg* find = FindDlg();
    EXPECT_EQ(find->windowTitle(), "Find");
    EXPECT_FALSE(find->isModal());
    EXPECT_EQ(find->parentWidget(), m_dlg.get());
    EXPECT_EQ(Text()->text(), "");
    EXPECT_TRUE(Text()->hasFocus());
    EXPECT_TRUE(find->findChild<QLabel*>()->text() == "Find what:");
    EXPECT_EQ(Control<QCheckBox>("IDC_MATCH_WHOLE_WORD")->text(), " Match whole word only");
    EXPECT_EQ(Control<QCheckBox>("IDC_MATCH_CASE")->text(), " Match case");
    EXPECT_EQ(Control<QGroupBox>("IDC_DIRECTION")->title(), "Direction");
    EXPECT_EQ(Control<QRadioButton>("IDC_SEARCH_UP")->text(), " Up");
    EXPECT_EQ(Control<QRadioButton>("IDC_SEARCH_DOWN")->text(), " Down");
    EXPECT_FALSE(Control<QCheckBox>("IDC_MATCH_WHOLE_WORD")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("IDC_MATCH_CASE")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("IDC_SEARCH_UP")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("IDC_SEARCH_DOWN")->isChecked());
    EXPECT_EQ(Control<QPushButton>("IDOK")->text(), "Find Next");
    EXPECT_TRUE(Control<QPushButton>("IDOK")->isDefault());
    EXPECT_EQ(Control<QPushButton>("IDCANCEL")->text(), "Close");
    const QPoint offCentre = find->frameGeometry().center() - m_dlg->frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();

    // The toolbar's Find button opens it too.
    QTest::keyClick(Text(), Qt::Key_Escape);
    ASSERT_FALSE(find->isVisible());
    QAction* button = m_dlg->ToolBar().findChild<QAction*>("ID_ADIF_FIND");
    ASSERT_TRUE(button);
    button->trigger();
    EXPECT_TRUE(find->isVisible());
}

// Tab walks the dialog in its reading order: the text, the two boxes, the direction, Find
// Next, Close, and back to the text (Shift+Tab the other way).
TEST_F(MainFindTest, TabFollowsTheOrderOfTheDialog) {
    ASSERT_TRUE(OpenFind());
    const auto walk = [&](Qt::KeyboardModifiers modifiers) {
        const auto focused = [] {
            QWidget* widget = QApplication::focusWidget();
            return widget ? widget->objectName().toStdString() : std::string("none");
        };
        std::string order = focused();
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            order += " " + focused();
        }
        return order;
    };
    // The direction is one stop: its first button (the arrow keys move between the two).
    EXPECT_EQ(walk(Qt::NoModifier),
              "IDC_FIND_WHAT IDC_MATCH_WHOLE_WORD IDC_MATCH_CASE IDC_SEARCH_UP IDOK IDCANCEL "
              "IDC_FIND_WHAT");
    EXPECT_EQ(walk(Qt::ShiftModifier),
              "IDC_FIND_WHAT IDCANCEL IDOK IDC_SEARCH_UP IDC_MATCH_CASE IDC_MATCH_WHOLE_WORD "
              "IDC_FIND_WHAT");
}

// With the grid showing some rows only (as a filter will), the search walks the rows shown,
// in their order: it selects the position of the match and never a row that is not shown; a
// click moves the search position to the clicked position.
TEST_F(MainFindTest, FindWalksTheRowsTheGridShows) {
    {
        const auto table = Grid().Cells().Read();
        Grid().SetRowView(RowView(*table, {20, 7, 10, 30, 3}));  // DL1ABC in rows 7 and 3
    }
    ASSERT_TRUE(OpenFind());
    FindNext("dl1abc");
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Grid().GetSelectedTableRows(), std::vector<int>{7});
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 5);
    EXPECT_EQ(Grid().GetSelectedTableRows(), std::vector<int>{3});
    QTest::keyClick(Text(), Qt::Key_Return);  // after the last position: from the top again
    EXPECT_EQ(SelectedRow(), 2);

    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().GetCellRect(3, kCall).center());
    EXPECT_EQ(m_dlg->FindRow(), 3);
    ASSERT_TRUE(Activate(FindDlg()));
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 5);

    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    FindNext("DL1ABC/P");  // row 5, not shown
    EXPECT_EQ(Messages(), std::vector<QString>{"Can't find the string 'DL1ABC/P'"});
}

TEST_F(MainFindTest, FindNextSelectsTheRowOfEachMatchThenSaysThereIsNoMore) {
    ASSERT_TRUE(OpenFind());
    Grid().SetFocusCell(2, 2);
    FindNext("dl1abc");
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(m_dlg->FindRow(), 3);
    EXPECT_EQ(Grid().GetFocusCell(), (CellId{2, 2}));  // the focus cell stays
    EXPECT_TRUE(FindDlg()->isVisible());
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 5);  // DL1ABC/P holds it
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 7);
    EXPECT_TRUE(Messages().empty());

    // Whole cells: the portable call no longer counts.
    QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_WHOLE_WORD"), Qt::LeftButton);
    FindNext("DL1ABC");
    EXPECT_EQ(SelectedRow(), 3);  // a new text: from the top
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 7);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(Messages(), std::vector<QString>{"Can't find the string 'DL1ABC'"});
    EXPECT_EQ(SelectedRow(), 7);  // the selection stays
    EXPECT_EQ(m_dlg->FindRow(), 7);

    // Upwards from there, then upwards with a new text.
    QTest::mouseClick(Control<QRadioButton>("IDC_SEARCH_UP"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>("IDOK"), Qt::LeftButton);
    EXPECT_EQ(SelectedRow(), 3);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    FindNext("K1X2");
    EXPECT_EQ(Messages().back(), "Can't find the string 'K1X2'");
    EXPECT_EQ(m_dlg->FindRow(), 0);
}

TEST_F(MainFindTest, AMatchFarDownIsScrolledIntoViewAndUtf8IsFoundWithoutCase) {
    ASSERT_TRUE(OpenFind());
    EXPECT_TRUE(Grid().GetCellRect(58, kName).isNull());  // below the view
    FindNext("M\u00DCLLER");
    EXPECT_EQ(SelectedRow(), 58);
    EXPECT_FALSE(Grid().GetCellRect(58, kName).isNull());
    EXPECT_EQ(m_dlg->FindText(), "M\xC3\x9CLLER");
}

// The typed text is matched against the text the grid shows: a cell of Windows-1252 bytes,
// shown as "Jürgen Müller", is found by "Müller", with and without regard to case.
TEST_F(MainFindTest, AccentedTextIsFoundInTheEncodingTheGridShows) {
    ASSERT_EQ(TextFromBytes(Grid().GetItemText(59, kName)), QString::fromUtf8("J\u00FCrgen M\u00FCller"));
    ASSERT_TRUE(OpenFind());
    for (int i = 0; i < 6; ++i)  // a search that fails says so without waiting for a click
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
    // Typed as a person types it (QTest types ASCII only).
    for (const bool matchCase : {false, true}) {
        SCOPED_TRACE(matchCase ? "match case" : "any case");
        if (matchCase)
            QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_CASE"), Qt::LeftButton);
        Text()->setText(matchCase ? "J\u00FCrgen M\u00FCller" : "J\u00DCRGEN m\u00FCller");
        QTest::keyClick(Text(), Qt::Key_Return);
        EXPECT_EQ(SelectedRow(), 58);
        QTest::keyClick(Text(), Qt::Key_Return);
        EXPECT_EQ(SelectedRow(), 59);
    }
    QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_CASE"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_WHOLE_WORD"), Qt::LeftButton);
    Text()->setText("j\u00FCrgen m\u00FCller");
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 58);
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 59);
    EXPECT_TRUE(Messages().empty());
}

// The dialog moves clear of the row it has just found when it covers it, and stays where it is
// when it does not.
TEST_F(MainFindTest, TheDialogMovesClearOfTheFoundRow) {
    ASSERT_TRUE(OpenFind());
    CFindDlg* find = FindDlg();
    const auto rowOnScreen = [&](int row) {
        const QRect cell = Grid().GetCellRect(row, kCall);
        if (cell.isNull())
            return QRect();
        return QRect(Grid().viewport()->mapToGlobal(QPoint(0, cell.top())),
                     QSize(Grid().viewport()->width(), cell.height()));
    };
    int covered = 0;  // a row in view that the dialog covers, opened over the window's middle
    for (int row = 8; row <= 40 && !covered; ++row)
        if (find->frameGeometry().intersects(rowOnScreen(row)))
            covered = row;
    ASSERT_NE(covered, 0);
    QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_WHOLE_WORD"), Qt::LeftButton);
    FindNext(QString("K1X%1").arg(covered));
    ASSERT_EQ(SelectedRow(), covered);
    EXPECT_FALSE(find->frameGeometry().intersects(rowOnScreen(covered)));
    EXPECT_TRUE(find->screen()->availableGeometry().contains(find->frameGeometry()));

    const QPoint clear = find->pos();
    int shown = 0;  // a row in view away from the dialog
    for (int row = 1; row <= 40 && !shown; ++row)
        if (!rowOnScreen(row).isNull() && !find->frameGeometry().intersects(rowOnScreen(row)) &&
            row != 3 && row != 5 && row != 7)
            shown = row;
    ASSERT_NE(shown, 0);
    FindNext(QString("K1X%1").arg(shown));
    ASSERT_EQ(SelectedRow(), shown);
    EXPECT_EQ(find->pos(), clear);
}

TEST_F(MainFindTest, TheMessageIsAWarningOwnedByTheWindow) {
    ASSERT_TRUE(OpenFind());
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        owner = box->parentWidget();
        box->accept();
    });
    FindNext("no such 'call'");
    EXPECT_EQ(text, "Can't find the string 'no such 'call''");
    EXPECT_EQ(caption, "Tallyscope");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(owner, m_dlg.get());
}

TEST_F(MainFindTest, CloseHidesAndNothingIsSentWithoutAText) {
    ASSERT_TRUE(OpenFind());
    FindNext("K1X1");  // rows 1 and 10 to 19 hold it
    ASSERT_EQ(SelectedRow(), 1);
    // An empty text sends nothing.
    Text()->clear();
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(m_dlg->FindRow(), 1);
    EXPECT_EQ(m_dlg->FindText(), "K1X1");
    EXPECT_TRUE(Messages().empty());
    // Enter on the focused Close button closes, and searches nothing.
    Text()->setText("K1X1");
    Control<QPushButton>("IDCANCEL")->setFocus();
    QTest::keyClick(Control<QPushButton>("IDCANCEL"), Qt::Key_Return);
    EXPECT_FALSE(FindDlg()->isVisible());
    EXPECT_EQ(m_dlg->FindRow(), 1);
    // Escape and the Close button close too; the dialog is only hidden.
    for (const bool escape : {true, false}) {
        ASSERT_TRUE(OpenFind());
        if (escape)
            QTest::keyClick(Text(), Qt::Key_Escape);
        else
            QTest::mouseClick(Control<QPushButton>("IDCANCEL"), Qt::LeftButton);
        EXPECT_FALSE(FindDlg()->isVisible());
    }
    EXPECT_EQ(m_dlg->findChildren<CFindDlg*>().size(), 1);
    EXPECT_EQ(m_dlg->FindRow(), 0);  // each reopening started again at the top
}

TEST_F(MainFindTest, ReopeningStartsAtTheTopAndKeepsOptionsAndPlace) {
    ASSERT_TRUE(OpenFind());
    QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_CASE"), Qt::LeftButton);
    FindNext("DL1ABC");
    QTest::keyClick(Text(), Qt::Key_Return);
    ASSERT_EQ(SelectedRow(), 5);
    // Moved as the user moves it: through the window system, not by the program.
    const QPoint moved = FindDlg()->geometry().topLeft() + QPoint(40, 30);
    FindDlg()->windowHandle()->setPosition(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindDlg()->geometry().topLeft() == moved; }));
    QTest::keyClick(Text(), Qt::Key_Escape);
    Text()->setText("typed, not searched");

    ASSERT_TRUE(OpenFind());
    EXPECT_EQ(m_dlg->FindRow(), 0);
    EXPECT_EQ(Text()->text(), "DL1ABC");  // the last search text
    EXPECT_EQ(Text()->selectedText(), "DL1ABC");
    EXPECT_TRUE(Control<QCheckBox>("IDC_MATCH_CASE")->isChecked());
    EXPECT_EQ(FindDlg()->geometry().topLeft(), moved);
    QTest::keyClick(Text(), Qt::Key_Return);
    EXPECT_EQ(SelectedRow(), 3);
}

TEST_F(MainFindTest, F3RepeatsTheLastSearchDownwardsAndShiftF3Upwards) {
    // Before any search F3 opens the dialog.
    ASSERT_TRUE(Activate(m_dlg.get()));
    QTest::keyClick(&Grid(), Qt::Key_F3);
    ASSERT_TRUE(FindDlg());
    ASSERT_TRUE(FindDlg()->isVisible());
    QTest::mouseClick(Control<QCheckBox>("IDC_MATCH_WHOLE_WORD"), Qt::LeftButton);
    FindNext("dl1abc");
    ASSERT_EQ(SelectedRow(), 3);
    // From the dialog, and from the window once the dialog is closed; with the options of
    // the last request (whole cells: row 5 is passed over).
    QTest::keyClick(Text(), Qt::Key_F3);
    EXPECT_EQ(SelectedRow(), 7);
    QTest::keyClick(Text(), Qt::Key_Escape);
    ASSERT_TRUE(Activate(m_dlg.get()));
    QTest::keyClick(&Grid(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRow(), 3);
    CMessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::keyClick(&Grid(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Messages(), std::vector<QString>{"Can't find the string 'dl1abc'"});
    QTest::keyClick(&Grid(), Qt::Key_F3);
    EXPECT_EQ(SelectedRow(), 7);
    EXPECT_FALSE(FindDlg()->isVisible());
    // The dialog's direction is its own: F3 did not change it.
    EXPECT_TRUE(Control<QRadioButton>("IDC_SEARCH_DOWN")->isChecked());
}

TEST_F(MainFindTest, AClickMovesTheSearchPosition) {
    ASSERT_TRUE(OpenFind());
    FindNext("K1X");
    ASSERT_EQ(SelectedRow(), 1);
    ASSERT_TRUE(Activate(m_dlg.get()));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                      Grid().GetCellRect(10, kCall).center());
    EXPECT_EQ(m_dlg->FindRow(), 10);
    QTest::mouseClick(Control<QPushButton>("IDOK"), Qt::LeftButton);
    EXPECT_EQ(SelectedRow(), 11);
}

}  // namespace
