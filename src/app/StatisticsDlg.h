// The Statistics dialog: the log's QSOs and distinct callsigns, and the band table (BAND,
// QSOs, DXCC) in a grid that takes the font, the normal cells' colours, the line style, the
// grid-line colour and the selection colour of the visual settings, read as it opens. OK and
// Escape close it. It shows centred over its parent, sized to its contents, so nothing is
// cut at any font size.
#pragma once

#include <QDialog>
#include <QLabel>
#include <vector>

#include "check/Statistics.h"
#include "grid/GridCtrl.h"

class CStatisticsDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog keeps nothing of `tallies`: its band table holds their texts once it is built.
    CStatisticsDlg(int qsos, int uniqueCallsigns, const std::vector<BandTally>& tallies,
                   QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupGrid(const std::vector<BandTally>& tallies);
    // The grid's size: its columns side by side and its rows one above the other, as many
    // rows as fit into a good part of the screen (the rest scroll), at least `minimumWidth`
    // wide.
    QSize GridSize(int minimumWidth);

    QLabel m_staticQsos;
    QLabel m_staticCalls;
    CellStore m_bandTable;  // what m_grid shows
    CGridCtrl m_grid;
    bool m_bShown = false;
};
