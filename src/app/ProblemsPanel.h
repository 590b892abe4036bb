// The problems panel under the QSO grid: what the last check or validation found, one row per
// problem (CProblemsModel), with its count in the title ("Problems: 12 errors, 40 warnings"),
// a filter by severity and by rule, the services whose profiles Validate runs, and the
// "Only rows with problems" toggle. A click or Enter on a problem asks the window to walk to
// it; Ctrl+C copies the selected problems as tab-separated text. The window does the walking
// and the narrowing: the panel only lists and asks.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/ProblemsModel.h"

class CellStore;
class RecordRows;
struct ServiceProfile;

// The panel's list: Enter walks to the current problem (and goes no further, where the window
// would take it for OK), Ctrl+C copies.
class CProblemsView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void EnterPressed(const QModelIndex& index);
    void CopyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CProblemsPanel : public QWidget {
    Q_OBJECT
public:
    CProblemsPanel(const CellStore& cells, RecordRows& rows, QWidget* parent = nullptr);

    // Lists `problems` (null: none), through the filter as it is chosen; a rule no longer
    // found is let go of.
    void SetProblems(std::shared_ptr<const ProblemList> problems);
    // The problems the filter lets through; null before any.
    const std::shared_ptr<const ListedProblems>& Listed() const { return m_model.Listed(); }
    // Shows listed problem k as the current row of the list (the window walked to it).
    void ShowCurrent(std::size_t k);

    // The services whose profiles Validate runs beside the ADIF rules.
    std::vector<const ServiceProfile*> ChosenProfiles() const;
    void SetChosenProfiles(const std::vector<const ServiceProfile*>& chosen);

    bool OnlyRowsWithProblems() const { return m_onlyRows.isChecked(); }
    // Sets the toggle without asking the window (it does the narrowing itself).
    void SetOnlyRowsWithProblems(bool on);

    // The tab-separated text Ctrl+C copies: the selected problems.
    QString SelectedText() const;

    QString Title() const { return m_title.text(); }
    CProblemsModel& Model() { return m_model; }
    CProblemsView& View() { return m_view; }
    QComboBox& SeverityFilter() { return m_severity; }
    QComboBox& RuleFilter() { return m_rule; }
    QCheckBox& OnlyRowsToggle() { return m_onlyRows; }
    QMenu& ProfileMenu() { return m_profileMenu; }

signals:
    // A click or Enter on a problem: listed problem k.
    void ProblemActivated(std::size_t k);
    // The filter let other problems through: Listed() changed.
    void ListingChanged();
    void OnlyRowsToggled(bool on);
    void ProfilesChosen();
    void CloseRequested();

private:
    void FillRuleFilter();
    void ApplyFilter();
    void ShowTitle();
    void Copy();

    QLabel m_title;
    QComboBox m_severity;
    QComboBox m_rule;
    QToolButton m_profiles;
    QMenu m_profileMenu;
    QCheckBox m_onlyRows;
    QToolButton m_close;
    CProblemsView m_view;
    CProblemsModel m_model;
    std::shared_ptr<const ProblemList> m_problems;
};
