// The Charts window as a user gets it from the main window on the offscreen platform: Ctrl+H
// over a loaded log counts it on the job's worker and shows the window beside the main one;
// its charts and matrix hold the log's counts; a click on a bar, a month or a cell asks for
// the filter of its QSOs; the confirmation toggles, the sort, saving and copying; the visual
// settings; a reload; Stop; a log without the fields a chart needs.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ChartExport.h"
#include "app/ChartsDlg.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "base/GuiThread.h"
#include "resource.h"
#include "grid/QtConversions.h"
#include "settings/GridSettings.h"
#include "support/JobWatch.h"
#include "support/ModalDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"
#include "table/RowView.h"

namespace {

const std::string kLog = std::string(TALLYSCOPE_FIXTURES) + "/stats/charts.adi";
enum Page { kBands, kModes, kYears, kMonths, kDxcc };

// "label value" of each bar of a chart, in the order a user reads them (left to right, top
// down).
std::vector<std::string> Bars(QChartView* view) {
    std::vector<std::string> bars;
    if (!view) return bars;
    auto* series = qobject_cast<QAbstractBarSeries*>(view->chart()->series().front());
    auto* axis = qobject_cast<QBarCategoryAxis*>(view->chart()->axes().front());
    const QBarSet* set = series->barSets().front();
    for (int i = 0; i < set->count(); ++i)
        bars.push_back(axis->at(i).toStdString() + " " + std::to_string(int(set->at(i))));
    if (series->type() == QAbstractSeries::SeriesTypeHorizontalBar)
        std::reverse(bars.begin(), bars.end());
    return bars;
}

// Where a point of a chart's data lies in its view's viewport.
QPoint InView(QChartView* view, const QPointF& value) {
    QChart* chart = view->chart();
    const QPointF position = chart->mapToPosition(value, chart->series().front());
    return view->mapFromScene(chart->mapToScene(position));
}

std::vector<std::string> MatrixColumn(QTableView& matrix, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < matrix.model()->rowCount(); ++row)
        texts.push_back(matrix.model()->index(row, column).data().toString().toStdString());
    return texts;
}

class MainChartsTest : public ::testing::Test {
protected:
    void SetUp() override { CMessageBox::Reset(); }

    void Start(const std::string& log) { StartMainWindow(m_dlg, log); }
    void PressCtrlH() { QTest::keyClick(&m_dlg->Grid(), Qt::Key_H, Qt::ControlModifier); }
    // Ctrl+H and the window it shows, with every click's filter kept in `filters`.
    CChartsDlg& OpenCharts() {
        PressCtrlH();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return m_dlg->ChartsWindow() && m_dlg->ChartsWindow()->isVisible() &&
                   !m_dlg->IsJobRunning();
        }));
        CChartsDlg& charts = *m_dlg->ChartsWindow();
        QObject::connect(&charts, &CChartsDlg::FilterRequested,
                         [this](const std::string& filter) { filters.push_back(filter); });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&charts));
        return charts;
    }
    void ShowPage(CChartsDlg& charts, int page) {
        charts.Tabs().setCurrentIndex(page);
        QApplication::processEvents();
    }

    ScopedConfigHome m_config;
    ScopedDataHome m_data;
    TempDir m_files;
    std::unique_ptr<CMainDlg> m_dlg;
    std::vector<std::string> filters;
};

TEST_F(MainChartsTest, CtrlHAndTheButtonCountAndShowTheChartsBesideTheWindow) {
    Start(kLog);
    Progress progress(*m_dlg);
    ShowCounter shown(progress.dialog);
    CChartsDlg& charts = OpenCharts();
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(progress.label->text(), "Counting QSOs ...");
    EXPECT_FALSE(charts.isModal());
    EXPECT_FALSE(progress.dialog->isVisible());
    EXPECT_EQ(charts.parentWidget(), m_dlg.get());
    EXPECT_EQ(charts.windowTitle(), "Charts");

    std::vector<std::string> tabs;
    for (int i = 0; i < charts.Tabs().count(); ++i)
        tabs.push_back(charts.Tabs().tabText(i).toStdString());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Bands", "Modes", "Years", "Months", "DXCC"}));
    EXPECT_EQ(Bars(charts.ChartView(kBands)),
              (std::vector<std::string>{"40M 2", "20M 3", "10M 1", "20 M 1"}));
    EXPECT_EQ(Bars(charts.ChartView(kModes)),
              (std::vector<std::string>{"CW 2", "MFSK 2", "MFSK / FT4 2", "SSB 2", "SSB / LSB 1",
                                        "SSB / USB 1", "FT8 1"}));
    EXPECT_EQ(Bars(charts.ChartView(kYears)),
              (std::vector<std::string>{"2017 1", "2018 0", "2019 2", "2020 0", "2021 2",
                                        "2022 1"}));
    auto* months = qobject_cast<QLineSeries*>(charts.ChartView(kMonths)->chart()->series().front());
    ASSERT_TRUE(months);
    EXPECT_EQ(months->count(), 61);  // January 2017 to January 2022
    EXPECT_EQ(MatrixColumn(charts.Matrix(), 1),
              (std::vector<std::string>{"ALDABRA (deleted)", "ENGLAND",
                                        "FEDERAL REPUBLIC OF GERMANY", "UNITED STATES OF AMERICA",
                                        "Worked", "Confirmed", "Deleted worked",
                                        "Deleted confirmed"}));

    // The toolbar's Charts button counts again and shows the same window.
    CChartsDlg* first = &charts;
    charts.hide();
    QAction* button = Button(*m_dlg, ID_ADIF_CHARTS);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->isVisible() && !m_dlg->IsJobRunning(); }));
    EXPECT_EQ(m_dlg->ChartsWindow(), first);
}

TEST_F(MainChartsTest, AClickOnABarAMonthOrACellAsksForTheFilterOfItsQsos) {
    Start(kLog);
    CChartsDlg& charts = OpenCharts();
    const struct {
        int page;
        QPointF value;  // where on the chart: (bar, half its value), or (month, its QSOs)
        const char* filter;
    } clicks[] = {
        {kBands, {1, 1.5}, "qso_band=20M"},  // one of its QSOs has only a FREQ
        {kBands, {0, 1}, "BAND=40M"},
        // Horizontal bars: (half the value, the bar), the bars counted from the bottom: the
        // third from the top of seven is the fifth from the bottom.
        {kModes, {1, 4}, "MODE=MFSK SUBMODE=FT4"},
        {kYears, {2, 1}, "QSO_DATE>=20190101 QSO_DATE<=20191231"},
        {kMonths, {59, 2}, "QSO_DATE>=20211201 QSO_DATE<=20211231"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.filter);
        filters.clear();
        ShowPage(charts, click.page);
        QChartView* view = charts.ChartView(click.page);
        ASSERT_TRUE(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, InView(view, click.value));
        EXPECT_EQ(filters, std::vector<std::string>{click.filter});
    }

    ShowPage(charts, kDxcc);
    QTableView& matrix = charts.Matrix();
    const auto clickCell = [&](int row, int column) {
        filters.clear();
        const QModelIndex index = matrix.model()->index(row, column);
        QTest::mouseClick(matrix.viewport(), Qt::LeftButton, {}, matrix.visualRect(index).center());
        return filters;
    };
    // Rows by code: Aldabra 8, England 223, Germany 230, USA 291; columns DXCC, Entity, 40M,
    // 20M, 10M, All, QSOs.
    EXPECT_EQ(clickCell(3, 2), std::vector<std::string>{"DXCC=291 BAND=40M"});
    EXPECT_EQ(clickCell(2, 3), std::vector<std::string>{"DXCC=230 qso_band=20M"});
    EXPECT_EQ(clickCell(3, 1), std::vector<std::string>{"DXCC=291"});
    EXPECT_EQ(clickCell(3, 4), std::vector<std::string>{});  // not worked on 10M
    EXPECT_EQ(clickCell(5, 3), std::vector<std::string>{});  // a total
}

TEST_F(MainChartsTest, AClickShowsItsQsosInTheGridUntilShowAllOrALoad) {
    Start(kLog);
    CChartsDlg& charts = OpenCharts();
    const RowView& shown = m_dlg->Grid().GetRowView();
    // The rows of a click are found off the GUI thread, as the filter bar's are.
    const auto found = [&] { return QTest::qWaitFor([&] { return !m_dlg->IsNarrowing(); }); };
    ShowPage(charts, kBands);
    QChartView* bands = charts.ChartView(kBands);
    const QPoint on20m = InView(bands, {1, 1.5});
    QTest::mouseClick(bands->viewport(), Qt::LeftButton, {}, on20m);
    ASSERT_TRUE(found());
    // W1AW (20m), DL1ABC (no BAND, FREQ 14.074) and DL2XYZ (20M); not N0CALL's "20 M".
    EXPECT_EQ(shown.Rows(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(m_dlg->RowFilterText(), "qso_band=20M");

    ShowPage(charts, kDxcc);
    QTableView& matrix = charts.Matrix();
    QTest::mouseClick(matrix.viewport(), Qt::LeftButton, {},
                      matrix.visualRect(matrix.model()->index(3, 2)).center());  // USA on 40M
    ASSERT_TRUE(found());
    EXPECT_EQ(shown.Rows(), std::vector<int>{2});
    EXPECT_EQ(m_dlg->RowFilterText(), "DXCC=291 BAND=40M");

    QTest::mouseClick(charts.findChild<QPushButton*>("IDC_SHOW_ALL_QSOS"), Qt::LeftButton);
    ASSERT_TRUE(found());
    EXPECT_TRUE(shown.ShowsAllRows());
    EXPECT_EQ(m_dlg->RowFilterText(), "");

    ShowPage(charts, kBands);
    QTest::mouseClick(bands->viewport(), Qt::LeftButton, {}, on20m);
    ASSERT_TRUE(found());
    ASSERT_FALSE(shown.ShowsAllRows());
    m_dlg->OnCommand(ID_ADIF_RELOAD);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }));
    EXPECT_TRUE(m_dlg->Grid().GetRowView().ShowsAllRows());
    EXPECT_EQ(m_dlg->RowFilterText(), "");
}

TEST_F(MainChartsTest, TheConfirmationTogglesChangeTheMatrixAndItsTotals) {
    Start(kLog);
    CChartsDlg& charts = OpenCharts();
    ShowPage(charts, kDxcc);
    QTableView& matrix = charts.Matrix();
    const auto summary = [&] {
        return charts.findChild<QLabel*>("IDC_DXCC_SUMMARY")->text().toStdString();
    };
    EXPECT_EQ(MatrixColumn(matrix, 5),
              (std::vector<std::string>{"C", "W", "C", "C", "3", "2", "1", "1"}));
    EXPECT_EQ(summary(), "Entities worked: 3, confirmed: 2. Deleted entities worked: 1, "
                         "confirmed: 1. QSOs without a DXCC entity: 1.");
    // Only LoTW: the card of the USA on 20M, the eQSL of Germany and Aldabra's card no longer
    // confirm.
    QTest::mouseClick(charts.findChild<QCheckBox*>("IDC_CONFIRMED_QSL"), Qt::LeftButton);
    QTest::mouseClick(charts.findChild<QCheckBox*>("IDC_CONFIRMED_EQSL"), Qt::LeftButton);
    EXPECT_EQ(MatrixColumn(matrix, 3),
              (std::vector<std::string>{"", "", "W", "W", "2", "0", "0", "0"}));
    EXPECT_EQ(MatrixColumn(matrix, 5),
              (std::vector<std::string>{"W", "W", "W", "C", "3", "1", "1", "0"}));
    EXPECT_EQ(summary(), "Entities worked: 3, confirmed: 1. Deleted entities worked: 1, "
                         "confirmed: 0. QSOs without a DXCC entity: 1.");
}

TEST_F(MainChartsTest, SortingTheMatrixByAColumnKeepsTheTotalsBelow) {
    Start(kLog);
    CChartsDlg& charts = OpenCharts();
    ShowPage(charts, kDxcc);
    QTableView& matrix = charts.Matrix();
    const int x20m = matrix.horizontalHeader()->sectionViewportPosition(3) + 5;
    const auto pressHeader = [&] {
        QTest::mouseClick(matrix.horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(x20m, matrix.horizontalHeader()->height() / 2));
    };
    const std::vector<std::string> totals{"Worked", "Confirmed", "Deleted worked",
                                          "Deleted confirmed"};
    pressHeader();  // 20M: not worked, then worked, then confirmed
    std::vector<std::string> names = MatrixColumn(matrix, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"8", "223", "230", "291", "", "", "", ""}));
    pressHeader();  // confirmed first
    names = MatrixColumn(matrix, 0);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2),
              (std::vector<std::string>{"230", "291"}));
    const std::vector<std::string> entities = MatrixColumn(matrix, 1);
    EXPECT_EQ(std::vector<std::string>(entities.end() - 4, entities.end()), totals);
}

TEST_F(MainChartsTest, AChartIsSavedAsPngOrSvgAndCopied) {
    Start(kLog);
    CChartsDlg& charts = OpenCharts();
    ShowPage(charts, kBands);
    QChartView* view = charts.ChartView(kBands);
    QWidget* page = charts.Tabs().widget(kBands);
    const auto save = [&](const QString& name) {
        const QString path = m_files.FilePath(name);
        WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.nameFilters(), (QStringList{"PNG image (*.png)", "SVG image (*.svg)"}));
            // Typed as a person would: selectFile() leaves a focused name field alone.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setText(path);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        QTest::mouseClick(page->findChild<QPushButton*>("IDC_SAVE_CHART"), Qt::LeftButton);
        return path;
    };
    QImage png(save("bands.png"));
    EXPECT_EQ(png.size(), view->size() * view->devicePixelRatioF());
    QFile svg(save("bands.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.startsWith("<?xml")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("QSOs per band"));
    EXPECT_TRUE(CMessageBox::Records().empty());

    QTest::mouseClick(page->findChild<QPushButton*>("IDC_COPY_CHART"), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->hasImage());
    EXPECT_TRUE(copied->data("image/svg+xml").contains("<svg"));

    // The matrix as the text tallyscope-cli stats --by dxcc prints.
    ShowPage(charts, kDxcc);
    QTest::mouseClick(charts.Tabs().widget(kDxcc)->findChild<QPushButton*>("IDC_COPY_CHART"),
                      Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().section('\n', 0, 1).toStdString(),
              "DXCC\tENTITY\tDELETED\t40M\t20M\t10M\tALL\n8\tALDABRA\tY\t\t\tC\tC");

    // A file where a folder should be: nothing can be saved there.
    const std::string file = m_files.File("file", "");
    EXPECT_FALSE(SaveChart(*view, QString::fromStdString(file) + "/bands.png"));
    EXPECT_FALSE(SaveChart(*view, QString::fromStdString(file) + "/bands.svg"));
}

TEST_F(MainChartsTest, TheChartsTakeTheVisualSettingsAsTheyChange) {
    GridSettings settings = DistinctGridSettings(GRID_LINES_FLAT, GRID_SCROLL_SMOOTH,
                                                 "Courier New,10,400,0");
    SaveVisualSettings(settings);
    Start(kLog);
    CChartsDlg& charts = OpenCharts();
    const auto expectLook = [&](const char* family) {
        for (int page : {kBands, kModes, kYears, kMonths}) {
            SCOPED_TRACE(page);
            QChart* chart = charts.ChartView(page)->chart();
            EXPECT_EQ(chart->backgroundBrush().color(), QColorFromRef(settings.backColour));
            EXPECT_EQ(chart->titleBrush().color(), QColorFromRef(settings.textColour));
            for (QAbstractAxis* axis : chart->axes()) {
                EXPECT_EQ(axis->labelsColor(), QColorFromRef(settings.textColour));
                EXPECT_EQ(axis->gridLineColor(), QColorFromRef(settings.linesColour));
                EXPECT_EQ(axis->labelsFont().family(), family);
            }
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series().front()))
                EXPECT_EQ(bars->barSets().front()->color(), QColorFromRef(settings.selBackColour));
            else
                EXPECT_EQ(qobject_cast<QLineSeries*>(chart->series().front())->color(),
                          QColorFromRef(settings.selBackColour));
        }
        QTableView& matrix = charts.Matrix();
        EXPECT_EQ(matrix.font().family(), family);
        EXPECT_EQ(matrix.model()->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                  QColorFromRef(settings.backColour));
        const int totals = matrix.model()->rowCount() - 1;
        EXPECT_EQ(matrix.model()->index(totals, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                  QColorFromRef(settings.headBackColour));
    };
    expectLook("Courier New");
    // What the Visual Settings dialog does when it is closed with OK.
    settings.backColour = Rgb(0, 0, 0);
    settings.selBackColour = Rgb(255, 128, 0);
    settings.font = "DejaVu Sans,9,400,0";
    SaveVisualSettings(settings);
    m_dlg->LoadVisualSettings();
    expectLook("DejaVu Sans");
}

TEST_F(MainChartsTest, AReloadCountsAnewAndAStoppedCountShowsNothing) {
    const std::string log = m_files.File("log.adi", "<EOH><BAND:3>20M <EOR>");
    Start(log);
    CChartsDlg& charts = OpenCharts();
    EXPECT_EQ(Bars(charts.ChartView(kBands)), std::vector<std::string>{"20M 1"});
    m_files.File("log.adi", "<EOH><BAND:3>20M <EOR><BAND:3>40M <EOR>");
    m_dlg->OnCommand(ID_ADIF_RELOAD);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !m_dlg->IsJobRunning() && Bars(charts.ChartView(kBands)).size() == 2;
    }));
    EXPECT_EQ(Bars(charts.ChartView(kBands)), (std::vector<std::string>{"40M 1", "20M 1"}));

    // Stop: the test holds the table, so that the counting waits for it; once the progress
    // dialog is up the user presses Stop, and then the table is let go, so the counting sees
    // the stop before its first row. The windows stay hidden meanwhile, as their grid would
    // wait for the table to paint.
    charts.hide();
    m_dlg->hide();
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
    const std::shared_ptr<const LogCounts> before = charts.Counts();
    m_dlg->OnCommand(ID_ADIF_CHARTS);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->IsJobRunning(); }));
    EXPECT_EQ(shown.count, 1);
    EXPECT_FALSE(charts.isVisible());
    EXPECT_EQ(charts.Counts(), before);
}

TEST_F(MainChartsTest, ALogWithoutAChartsFieldsSaysSoOnItsPage) {
    Start(m_files.File("log.adi", "<EOH><CALL:4>W1AW <QSO_DATE:8>20240101 <EOR>"));
    CChartsDlg& charts = OpenCharts();
    EXPECT_FALSE(charts.ChartView(kBands));
    EXPECT_FALSE(charts.ChartView(kModes));
    ASSERT_TRUE(charts.ChartView(kYears));
    const auto note = [&](int page) {
        std::string text;
        for (QLabel* label : charts.Tabs().widget(page)->findChildren<QLabel*>())
            if (label->isVisibleTo(charts.Tabs().widget(page))) text += label->text().toStdString();
        return text;
    };
    EXPECT_EQ(note(kBands), "This log has no BAND or FREQ field.");
    EXPECT_EQ(note(kModes), "This log has no MODE field.");
    EXPECT_FALSE(charts.Tabs().widget(kBands)->findChild<QPushButton*>("IDC_SAVE_CHART")->isEnabled());
    EXPECT_EQ(charts.findChild<QLabel*>("IDC_DXCC_SUMMARY")->text(), "This log has no DXCC field.");
}

TEST_F(MainChartsTest, WithoutALogTheCommandDoesNothing) {
    Start("");
    ShowCounter progress(Progress(*m_dlg).dialog);
    PressCtrlH();
    m_dlg->OnCommand(ID_ADIF_CHARTS);
    EXPECT_EQ(progress.count, 0);
    EXPECT_FALSE(m_dlg->ChartsWindow());
}

}  // namespace
