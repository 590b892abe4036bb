// The statistics command in the main window, as a user gets it on the offscreen platform:
// Ctrl+T and the Statistics button over a loaded log, the progress while counting, the
// Statistics dialog over the window while the job keeps its slot, a log that lacks columns,
// no log at all, and Stop during the counting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/LogOfQsos.h"
#include "support/ModalDialogs.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/StatisticsDlg.h"
#include "base/GuiThread.h"
#include "resource.h"
#include "support/JobWatch.h"
#include "support/ScopedEnvironment.h"
#include "support/TableRows.h"
#include "support/TempDir.h"

namespace {

constexpr int kQsos = 1000;

// kQsos QSOs: K0 to K699 (700 callsigns), on 20M, 40m and 80M in turn, with DXCC 291, 230, 1,
// nothing and 0 in turn, so each band has 3 entities.
std::string StatisticsLog() {
    const char* const bands[] = {"20M", "40m", "80M"};
    const char* const entities[] = {"291", "230", "1", "", "0"};
    return LogOfQsos(kQsos, [&](int i) {
        return QsoFields{{"CALL", "K" + std::to_string(i % 700)},
                         {"BAND", bands[i % 3]},
                         {"MODE", "CW"},
                         {"DXCC", entities[i % 5]}};
    });
}

// Counts the showings of every widget of type T.
template <class T>
class Showings : public QObject {
public:
    Showings() { qApp->installEventFilter(this); }
    ~Showings() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<T*>(object))
            ++count;
        return false;
    }
};

QString Text(QWidget& dlg, const char* name) {
    auto* label = dlg.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// The band rows the dialog shows.
TextRows BandRows(CStatisticsDlg& dlg) {
    TextRows rows = RowsOf(*dlg.findChild<CGridCtrl*>("IDC_STAT_GRID")->Cells().Read());
    rows.erase(rows.begin());
    return rows;
}

// The window as a user gets it: a fresh start with the log on the command line (or none),
// shown and active.
class MainStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { CMessageBox::Reset(); }

    void Start(const std::string& log, bool shown = true) {
        std::vector<std::string> arguments{"tallyscope"};
        if (!log.empty())
            arguments.push_back(m_files.File("log.adi", log.c_str()));
        m_dlg = std::make_unique<CMainDlg>(arguments);
        ASSERT_TRUE(m_dlg->Create());
        ASSERT_EQ(m_dlg->IsLogLoaded(), !log.empty());
        if (!shown)
            return;
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_dlg.get(); }));
    }
    void PressCtrlT() { QTest::keyClick(&m_dlg->Grid(), Qt::Key_T, Qt::ControlModifier); }
    void PressTheButton() { Button(*m_dlg, ID_ADIF_STATISTICS)->trigger(); }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
    std::unique_ptr<CMainDlg> m_dlg;
};

TEST_F(MainStatisticsTest, CtrlTAndTheButtonShowTheStatisticsWhileTheJobKeepsItsSlot) {
    Start(StatisticsLog());
    for (const bool shortcut : {true, false}) {
        SCOPED_TRACE(shortcut ? "Ctrl+T" : "the Statistics button");
        Progress progress(*m_dlg);
        ProgressHook collecting(
            *m_dlg, [](const QString& label, int) { return label == "Collecting QSOs ..."; },
            [] {});
        bool shown = false;
        WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
            shown = true;
            EXPECT_EQ(d.thread(), qApp->thread());
            EXPECT_EQ(d.parentWidget(), m_dlg.get());
            EXPECT_EQ(Text(d, "IDC_STAT_QSOS"), "1000");
            EXPECT_EQ(Text(d, "IDC_STAT_CALLS"), "700");
            EXPECT_EQ(BandRows(d),
                      (TextRows{{"20M", "333", "3"}, {"40M", "334", "3"}, {"80M", "333", "3"}}));
            // The progress dialog ends while this one shows; the job holds its slot, so no
            // other check or statistics job starts.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !progress.dialog->isVisible(); }));
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(m_dlg->IsJobRunning());
            m_dlg->OnCommand(ID_ADIF_STATISTICS);
            EXPECT_FALSE(progress.dialog->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), &d);
            QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        });
        if (shortcut)
            PressCtrlT();
        else
            PressTheButton();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(collecting.fired);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }));
        EXPECT_TRUE(CMessageBox::Records().empty());
    }
}

TEST_F(MainStatisticsTest, ALogWithoutTheColumnsItNeedsGetsAWarningAndNoDialog) {
    const char* const logs[] = {
        "<EOH><MODE:2>CW <BAND:3>20M <DXCC:3>291 <EOR>",    // no CALL
        "<EOH><CALL:4>W1AW <BAND:3>20M <DXCC:3>291 <EOR>",  // no MODE
        "<EOH><CALL:4>W1AW <MODE:2>CW <DXCC:3>291 <EOR>",   // neither FREQ nor BAND
    };
    for (const char* log : logs) {
        SCOPED_TRACE(log);
        CMessageBox::Reset();
        Start(log);
        Showings<CStatisticsDlg> showings;
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        m_dlg->Grid().clearFocus();
        PressCtrlT();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }));
        ASSERT_EQ(CMessageBox::Records().size(), 1u);
        const CMessageBox::Record& box = CMessageBox::Records()[0];
        EXPECT_EQ(box.text, "Not enough data for calculation.");
        EXPECT_EQ(box.caption, "Tallyscope");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.owner, m_dlg.get());
        EXPECT_EQ(showings.count, 0);
        EXPECT_FALSE(Progress(*m_dlg).dialog->isVisible());
        // The grid has the window's keyboard focus again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dlg->focusWidget() == &m_dlg->Grid(); }));
    }
}

// A log without BAND counts by the band of each FREQ, and a frequency is a decimal number
// (a comma for the point included): a hexadecimal form, which the C library would read as
// one, is none, so "0x0E" is not 14 MHz.
TEST_F(MainStatisticsTest, OnlyDecimalFrequenciesGiveABand) {
    const char* const frequencies[] = {"14.074", "14,2", "0x0E", "0X1C.4p0", "0x1.cp+4", " 7.01"};
    std::string log = "<EOH>";
    for (const char* freq : frequencies)
        log += "<CALL:4>W1AW <MODE:2>CW <FREQ:" + std::to_string(std::strlen(freq)) + ">" + freq +
               " <EOR>\n";
    Start(log);
    bool shown = false;
    WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
        shown = true;
        EXPECT_EQ(BandRows(d), (TextRows{{"", "3", ""}, {"20M", "2", ""}, {"40M", "1", ""}}));
    });
    PressCtrlT();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }));
}

TEST_F(MainStatisticsTest, WithoutALogTheCommandDoesNothing) {
    Start("");
    Showings<CStatisticsDlg> statistics;
    ShowCounter progress(Progress(*m_dlg).dialog);
    PressCtrlT();
    m_dlg->OnCommand(ID_ADIF_STATISTICS);  // the button is disabled
    EXPECT_EQ(progress.count, 0);
    EXPECT_EQ(statistics.count, 0);
    EXPECT_TRUE(CMessageBox::Records().empty());
    EXPECT_FALSE(m_dlg->IsJobRunning());
}

TEST_F(MainStatisticsTest, StopDuringTheCountingStillShowsTheDialogWithEveryQso) {
    // The test holds the grid's cells, so that the counting waits for them; once the progress
    // dialog is up the user presses Stop, and then the cells are let go: the counting sees
    // the stop before its first row. The window stays hidden meanwhile: its grid would wait
    // for the cells to paint.
    Start(StatisticsLog(), false);
    Progress progress(*m_dlg);
    std::optional<CellStore::WriteAccess> held;
    held.emplace(m_dlg->Grid().Cells());
    ShowCounter shown(progress.dialog);
    shown.onShow = [&] {
        PostToGuiThread(progress.dialog, [&] {
            QTest::mouseClick(progress.stop, Qt::LeftButton);
            held.reset();
        });
    };
    bool statistics = false;
    WhenModal<CStatisticsDlg>([&](CStatisticsDlg& d) {
        statistics = true;
        EXPECT_EQ(Text(d, "IDC_STAT_QSOS"), "1000");
        EXPECT_EQ(Text(d, "IDC_STAT_CALLS"), "0");
        EXPECT_TRUE(BandRows(d).empty());
        EXPECT_TRUE(m_dlg->IsJobRunning());
    });
    m_dlg->OnCommand(ID_ADIF_STATISTICS);  // returns once Stop has ended the progress dialog
    EXPECT_EQ(shown.count, 1);
    EXPECT_FALSE(held);
    EXPECT_TRUE(QTest::qWaitFor([&] { return statistics && !m_dlg->IsJobRunning(); }));
}

}  // namespace
