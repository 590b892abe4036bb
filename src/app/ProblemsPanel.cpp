/*
 * Builds the problems panel and turns what the user does in it into signals. SetProblems() takes a
 * new result, refills the rule filter and runs ApplyFilter(), which makes the filtered listing,
 * gives it to the model and renews the title; a choice in either filter box enters at
 * ApplyFilter() too. Problems leave the panel as listed indexes, not as view rows, so receivers
 * need not know how the table is sorted. Setters called from code block signals, so that they are
 * not taken for the user's choices.
 */
#include "app/ProblemsPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "base/DisplayText.h"
#include "validate/ServiceProfiles.h"

namespace {

// The severity filter's entries, in order: all, then each severity.
constexpr int kAllSeverities = 0;

QString Counted(long long count, const char* one, const char* many) {
    return GroupedNumber(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

void CProblemsView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is used up even without a current row, so it does not travel on to the parent window.
    if (enter) {
        if (currentIndex().isValid()) emit EnterPressed(currentIndex());
        event->accept();
        return;
    }
    // Handled before the base class, whose own copy takes only the current cell's text, not the
    // selected rows.
    if (event->matches(QKeySequence::Copy)) {
        emit CopyPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

CProblemsPanel::CProblemsPanel(const CellStore& cells, RecordRows& rows, QWidget* parent)
    : QWidget(parent),
      m_title(this),
      m_severity(this),
      m_rule(this),
      m_profiles(this),
      m_profileMenu(this),
      m_onlyRows("Only rows with problems", this),
      m_close(this),
      m_view(this),
      m_model(cells, rows, this) {
    setObjectName("IDC_PROBLEMS");
    m_title.setObjectName("IDC_PROBLEMS_TITLE");
    QFont bold = m_title.font();
    bold.setBold(true);
    m_title.setFont(bold);
    m_severity.setObjectName("IDC_PROBLEMS_SEVERITY");
    m_severity.addItems({"All severities", "Errors", "Warnings", "Notes"});
    m_rule.setObjectName("IDC_PROBLEMS_RULE");
    m_rule.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_profiles.setObjectName("IDC_PROBLEMS_PROFILES");
    m_profiles.setText("Services");
    m_profiles.setToolTip("The services whose rules Validate runs beside the ADIF standard's");
    m_profiles.setPopupMode(QToolButton::InstantPopup);
    m_profiles.setMenu(&m_profileMenu);
    for (const ServiceProfile* profile : ServiceProfiles()) {
        QAction* action = m_profileMenu.addAction(QString::fromUtf8(profile->name.data(),
                                                                    static_cast<int>(profile->name.size())));
        action->setCheckable(true);
        // The id kept here is how ChosenProfiles() and SetChosenProfiles() find the profile again;
        // the visible name is not used for that.
        action->setData(QString::fromUtf8(profile->id.data(), static_cast<int>(profile->id.size())));
        connect(action, &QAction::toggled, this, [this] { emit ProfilesChosen(); });
    }
    m_onlyRows.setObjectName("IDC_PROBLEMS_ONLY_ROWS");
    m_onlyRows.setToolTip("Show only the QSOs that have a problem listed (Ctrl+Shift+E)");
    m_close.setObjectName("IDC_PROBLEMS_CLOSE");
    m_close.setText(QStringLiteral("\u2715"));
    m_close.setAutoRaise(true);
    m_close.setToolTip("Hide the problems (F12)");

    m_view.setObjectName("IDC_PROBLEMS_LIST");
    m_view.setModel(&m_model);
    m_view.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view.setWordWrap(false);
    m_view.setSortingEnabled(true);
    // Enabling sorting already sorts by whatever the header's indicator says, so column and
    // direction are set outright: ascending by line, the one order the model shows without its
    // worker.
    m_view.sortByColumn(CProblemsModel::LineColumn, Qt::AscendingOrder);
    m_view.verticalHeader()->hide();
    // Rows of one height, and columns sized by hand: nothing measures a million rows.
    m_view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view.verticalHeader()->setDefaultSectionSize(m_view.fontMetrics().height() + 4);
    m_view.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view.horizontalHeader()->setStretchLastSection(true);
    const int digit = m_view.fontMetrics().horizontalAdvance('0');
    // Widths in digits, for the columns before Message, which takes the rest by stretching. With
    // digits 8 pixels wide the Line column gets 9 * 8 = 72 pixels.
    const int widths[] = {9, 14, 12, 22, 16};
    for (int c = 0; c < static_cast<int>(std::size(widths)); ++c)
        m_view.setColumnWidth(c, widths[c] * digit);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 2, 2);
    bar->addWidget(&m_title);
    bar->addStretch(1);
    bar->addWidget(&m_severity);
    bar->addWidget(&m_rule);
    bar->addWidget(&m_profiles);
    bar->addWidget(&m_onlyRows);
    bar->addWidget(&m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(&m_view, 1);

    // The activated signal comes only from the user, so clearing and refilling the rule box in
    // FillRuleFilter() does not filter once per step.
    connect(&m_severity, qOverload<int>(&QComboBox::activated), this, [this] { ApplyFilter(); });
    connect(&m_rule, qOverload<int>(&QComboBox::activated), this, [this] { ApplyFilter(); });
    connect(&m_onlyRows, &QCheckBox::toggled, this, [this](bool on) { emit OnlyRowsToggled(on); });
    connect(&m_close, &QToolButton::clicked, this, [this] { emit CloseRequested(); });
    // Shared by click and Enter. The row is translated at the moment of the signal, since a
    // finished sort may have moved the problem since it was painted.
    const auto activate = [this](const QModelIndex& index) {
        if (index.isValid()) emit ProblemActivated(m_model.ListedAt(index.row()));
    };
    connect(&m_view, &QTableView::clicked, this, activate);
    connect(&m_view, &CProblemsView::EnterPressed, this, activate);
    connect(&m_view, &CProblemsView::CopyPressed, this, [this] { Copy(); });
    ShowTitle();
}

// The rule box is refilled first because ApplyFilter() reads its current entry. A null list leaves
// just "All rules" there and an empty table.
void CProblemsPanel::SetProblems(std::shared_ptr<const ProblemList> problems) {
    m_problems = std::move(problems);
    FillRuleFilter();
    ApplyFilter();
}

void CProblemsPanel::FillRuleFilter() {
    // Remembers the rule by its RuleInfo address, not by its label, as the count in the label may
    // differ in the new list.
    const QVariant chosen = m_rule.currentData();
    m_rule.clear();
    m_rule.addItem("All rules");
    if (m_problems)
        for (const auto& [rule, count] : m_problems->ByRule()) {
            const QString id = QString::fromUtf8(rule->id.data(), static_cast<int>(rule->id.size()));
            m_rule.addItem(id + " (" + QString::number(count) + ")",
                           QVariant::fromValue(reinterpret_cast<quintptr>(rule)));
        }
    // "All rules" carries no data, and a rule without problems in the new list is not found; both
    // end at -1, which becomes entry 0.
    const int again = chosen.isValid() ? m_rule.findData(chosen) : -1;
    m_rule.setCurrentIndex(std::max(again, 0));
}

void CProblemsPanel::ApplyFilter() {
    const int severity = m_severity.currentIndex();
    // The "All rules" entry has no data, so the value read is 0 and the pointer null, which the
    // filter below takes as every rule.
    const auto* rule = reinterpret_cast<const RuleInfo*>(m_rule.currentData().value<quintptr>());
    std::shared_ptr<const ListedProblems> listed;
    if (m_problems)
        listed = std::make_shared<const ListedProblems>(m_problems, [severity, rule](const Problem& p) {
            // Entry 0 stands for all, so the severities are shifted by one: entry 2, "Warnings",
            // keeps the problems whose severity has the value 1. Both filters must let a problem
            // through.
            return (severity == kAllSeverities || static_cast<int>(p.rule->severity) == severity - 1) &&
                   (!rule || p.rule == rule);
        });
    m_model.SetListed(std::move(listed));
    // Has to follow SetListed(), as the title counts what the model lists now. ListingChanged
    // comes last, when both are up to date.
    ShowTitle();
    emit ListingChanged();
}

// Errors and warnings are named even at zero, notes only when there are some. With 3 errors, 1
// warning and 2 notes, of which a filter leaves 2, the title is "Problems: 3 errors, 1 warning, 2
// notes (2 listed)".
void CProblemsPanel::ShowTitle() {
    QString title = "Problems";
    if (m_problems) {
        title += ": " + Counted(m_problems->Count(Severity::Error), "error", "errors") + ", " +
                 Counted(m_problems->Count(Severity::Warning), "warning", "warnings");
        if (const long long notes = m_problems->Count(Severity::Note)) title += ", " + Counted(notes, "note", "notes");
        const std::size_t listed = m_model.Listed() ? m_model.Listed()->Count() : 0;
        if (listed != m_problems->Count())
            title += " (" + GroupedNumber(static_cast<long long>(listed)) + " listed)";
        if (m_problems->Stopped()) title += " (stopped)";
    }
    m_title.setText(title);
}

void CProblemsPanel::ShowCurrent(std::size_t k) {
    const int row = m_model.RowOfListed(k);
    // An index beyond the listing has no row; the selection then stays as it was.
    if (row < 0) return;
    const QModelIndex index = m_model.index(row, 0);
    // Moving the current row from code emits no clicked signal, so ProblemActivated does not go
    // out in return.
    m_view.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view.scrollTo(index);
}

std::vector<const ServiceProfile*> CProblemsPanel::ChosenProfiles() const {
    std::vector<const ServiceProfile*> chosen;
    for (QAction* action : m_profileMenu.actions())
        if (action->isChecked())
            if (const ServiceProfile* profile = FindServiceProfile(action->data().toString().toStdString()))
                chosen.push_back(profile);
    return chosen;
}

void CProblemsPanel::SetChosenProfiles(const std::vector<const ServiceProfile*>& chosen) {
    // setChecked() emits toggled just as a click does, which would send ProfilesChosen for each
    // tick changed here. Profiles missing from the given list are unticked, so the list replaces
    // the earlier choice.
    const QSignalBlocker blocker(this);
    for (QAction* action : m_profileMenu.actions()) {
        const ServiceProfile* profile = FindServiceProfile(action->data().toString().toStdString());
        const QSignalBlocker quiet(action);
        action->setChecked(std::find(chosen.begin(), chosen.end(), profile) != chosen.end());
    }
}

void CProblemsPanel::SetOnlyRowsWithProblems(bool on) {
    // Without the blocker the box would report the new state through OnlyRowsToggled to the very
    // code that may be setting it.
    const QSignalBlocker blocker(&m_onlyRows);
    m_onlyRows.setChecked(on);
}

QString CProblemsPanel::SelectedText() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_view.selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection lists its rows in no promised order; sorting them makes the copy read from top
    // to bottom as the table does.
    std::sort(rows.begin(), rows.end());
    return m_model.TabSeparated(rows);
}

void CProblemsPanel::Copy() {
    // Without a selection the text would be the line of column names alone, so the clipboard is
    // left as it is.
    if (m_view.selectionModel()->hasSelection()) QApplication::clipboard()->setText(SelectedText());
}
