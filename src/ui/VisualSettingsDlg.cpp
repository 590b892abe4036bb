/*
 * Lets the user edit the grid settings and shows their effect in a sample grid. The controls
 * themselves hold the values being edited, with the font kept as text in `m_strFont`:
 * ShowSettings() fills them and ShownSettings() reads them back. After a choice the handlers call
 * RefreshSample(), which rebuilds the sample from the controls and the font text. Stored settings
 * are read when the dialog is made and written in accept(), so Cancel changes nothing stored.
 */
#include "ui/VisualSettingsDlg.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <vector>

#include "grid/GridFonts.h"
#include "grid/QtConversions.h"
#include "ui/SampleGrid.h"
#include "ui/DialogUnits.h"
#include "ui/ExFontDialog.h"
#include "ui/OkCancelButtons.h"
#include "ui/SystemLook.h"

// The swatches in the order they are shown, each with its label and its stored value.
struct CVisualSettingsDlg::SwatchInfo {
    const char* label;
    const char* name;
    // Pointers to members, so that one loop over the table can reach the swatch and the settings
    // field that belong together.
    CColorSwatch CVisualSettingsDlg::*swatch;
    COLORREF GridSettings::*value;
};

// A row's place here sets its place in the form and in the tab order. ShowSettings() and
// ShownSettings() walk this table, so a colour added here is covered by both.
const CVisualSettingsDlg::SwatchInfo CVisualSettingsDlg::kSwatches[10] = {
    {"Grid &Text Color", "IDC_TEXT_COLOR", &CVisualSettingsDlg::m_swatchText,
     &GridSettings::textColour},
    {"Grid &Back Color", "IDC_BACK_COLOR", &CVisualSettingsDlg::m_swatchBack,
     &GridSettings::backColour},
    {"Grid &Header Text Color", "IDC_HEAD_TEXT_COLOR", &CVisualSettingsDlg::m_swatchHeadText,
     &GridSettings::headTextColour},
    {"Grid Header Bac&k Color", "IDC_HEAD_BACK_COLOR", &CVisualSettingsDlg::m_swatchHeadBack,
     &GridSettings::headBackColour},
    {"Grid &Selected Text Color", "IDC_SEL_TEXT_COLOR", &CVisualSettingsDlg::m_swatchSelText,
     &GridSettings::selTextColour},
    {"Grid Selected B&ack Color", "IDC_SEL_BACK_COLOR", &CVisualSettingsDlg::m_swatchSelBack,
     &GridSettings::selBackColour},
    {"Grid &Lines Color", "IDC_LINES_COLOR", &CVisualSettingsDlg::m_swatchLines,
     &GridSettings::linesColour},
    {"&Invalid Rows Color", "IDC_INVALID_COLOR", &CVisualSettingsDlg::m_swatchInvalid,
     &GridSettings::invalidColour},
    {"Validation &Errors Color", "IDC_VALIDATION_ERROR_COLOR",
     &CVisualSettingsDlg::m_swatchValidationError, &GridSettings::validationErrorColour},
    {"Validation &Warnings Color", "IDC_VALIDATION_WARNING_COLOR",
     &CVisualSettingsDlg::m_swatchValidationWarning, &GridSettings::validationWarningColour},
};

namespace {

constexpr DefaultCellKind kFixedCellKinds[] = {
    DefaultCellKind::FixedRow, DefaultCellKind::FixedColumn, DefaultCellKind::FixedBoth};

}  // namespace

// The controls are members and also children of the dialog. Members are destroyed before the
// QDialog base deletes its children, and each takes itself off its parent as it goes, so none is
// deleted twice.
CVisualSettingsDlg::CVisualSettingsDlg(QWidget* parent)
    : QDialog(parent),
      m_cbStyle(this),
      m_cbScroll(this),
      m_swatchText(this),
      m_swatchSelText(this),
      m_swatchSelBack(this),
      m_swatchHeadText(this),
      m_swatchHeadBack(this),
      m_swatchBack(this),
      m_swatchLines(this),
      m_swatchInvalid(this),
      m_swatchValidationError(this),
      m_swatchValidationWarning(this),
      m_gridSample(m_sampleTable, this) {
    setObjectName("IDD_VISUAL_SETTINGS");
    setWindowTitle("Visual Settings");
    // The controls must be complete first: a list cannot take an index until its entries are
    // there.
    CreateControls();
    OnInitDialog();
}

void CVisualSettingsDlg::CreateControls() {
    // Sizes are given in dialog units and turned into pixels with the dialog's font, so they
    // follow that font.
    const auto units = [this](int width, int height) {
        return MapDialogSize(font(), width, height);
    };

    m_gridSample.setObjectName("IDC_SAMPLE_GRID");
    m_gridSample.setMinimumWidth(units(249, 55).width());
    m_gridSample.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_gridSample.setFocusPolicy(Qt::NoFocus);  // it only shows the settings
    m_gridSample.SetHeaderSelection(false);
    m_gridSample.SetFullRowMode(true);
    m_gridSample.SetSingleRowSelection(true);
    m_gridSample.SetTitleTips(false);
    m_gridSample.SetHeaderSort(false);

    // Labels on the left, their controls aligned beside them.
    auto* form = new QGridLayout;
    int row = 0;
    for (const SwatchInfo& info : kSwatches) {
        CColorSwatch& swatch = this->*info.swatch;
        swatch.setObjectName(info.name);
        swatch.setMinimumSize(units(77, 11));
        auto* label = new QLabel(info.label, this);
        label->setBuddy(&swatch);
        form->addWidget(label, row, 0);
        form->addWidget(&swatch, row, 1);
        connect(&swatch, &CColorSwatch::Clicked, this,
                [this, &swatch] { OnSwatchClicked(swatch); });
        ++row;
    }
    // The order of the entries matters: the index itself goes into the settings, so INSET is 2.
    // Reordering them would change the meaning of values already stored.
    const struct {
        const char* label;
        const char* name;
        QComboBox& list;
        QStringList entries;
    } lists[] = {
        {"Grid St&yle", "IDC_GRID_STYLE", m_cbStyle, {"NONE", "FLAT", "INSET", "RAISED"}},
        {"Grid Sc&roll", "IDC_GRID_SCROLL", m_cbScroll, {"SMOOTH", "BY CELLS"}},
    };
    for (const auto& entry : lists) {
        entry.list.setObjectName(entry.name);
        entry.list.addItems(entry.entries);
        entry.list.setMinimumWidth(units(78, 12).width());
        auto* label = new QLabel(entry.label, this);
        label->setBuddy(&entry.list);
        form->addWidget(label, row, 0);
        form->addWidget(&entry.list, row, 1);
        ++row;
    }
    form->setColumnStretch(1, 1);
    // activated() comes only from a choice by the user, not from setCurrentIndex(), so
    // ShowSettings() does not rebuild the sample by itself. The scroll list needs no handler, as
    // RefreshSample() does not read it.
    connect(&m_cbStyle, &QComboBox::activated, this, &CVisualSettingsDlg::OnStyleChanged);

    auto* selectFont = new QPushButton("Select &Font", this);
    selectFont->setObjectName("IDC_SELECT_FONT");
    auto* defaults = new QPushButton("&Default", this);
    defaults->setObjectName("IDC_DEFAULT");
    for (QPushButton* button : {selectFont, defaults})
        button->setMinimumWidth(units(70, 14).width());
    connect(selectFont, &QPushButton::clicked, this, &CVisualSettingsDlg::OnSelectFont);
    connect(defaults, &QPushButton::clicked, this, &CVisualSettingsDlg::OnDefault);
    auto* side = new QVBoxLayout;
    side->addWidget(selectFont);
    side->addWidget(defaults);
    // The stretch takes the spare height and keeps the two buttons at the top.
    side->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(form, 1);
    middle->addSpacing(units(9, 0).width());
    middle->addLayout(side);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    QDialogButtonBox* buttons = CreateOkCancelButtons(*this);

    // Tab goes down the form, then to the buttons on its right, then to OK and Cancel.
    std::vector<QWidget*> order;
    for (const SwatchInfo& info : kSwatches)
        order.push_back(&(this->*info.swatch));
    order.insert(order.end(), {&m_cbStyle, &m_cbScroll, selectFont, defaults,
                               buttons->button(QDialogButtonBox::Ok),
                               buttons->button(QDialogButtonBox::Cancel)});
    // setTabOrder() links two widgets at a time, so the chain is built pair by pair from the
    // front.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_gridSample);
    layout->addSpacing(units(0, 8).height());
    layout->addLayout(middle);
    layout->addWidget(line);
    layout->addWidget(buttons);
    // The dialog is as large as its contents need with the current font, and no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CVisualSettingsDlg::OnInitDialog() {
    // The defaults, with every stored value over them.
    ShowSettings(LoadGridSettings(SystemColoursOf(palette())));
    // Needs `m_strFont`, which ShowSettings() has just set.
    FitSampleHeight();
}

void CVisualSettingsDlg::showEvent(QShowEvent* event) {
    // The sample is first built as the dialog shows: its columns are fitted to its width,
    // which the layout has given it by then.
    if (!m_bSampleBuilt) {
        m_bSampleBuilt = true;
        RefreshSample();
    }
    QDialog::showEvent(event);
}

// The sample is at least as high as its template and shows all its rows in the font the
// dialog opens with; a larger font chosen later scrolls.
void CVisualSettingsDlg::FitSampleHeight() {
    const int dpiY = logicalDpiY();
    const LogFont sampleFont = GridFontFromText(m_strFont, SystemGuiLogFont(dpiY), dpiY);
    m_gridSample.SetDefaultCellFont(DefaultCellKind::Normal, sampleFont);
    m_gridSample.SetDefaultCellFont(DefaultCellKind::FixedRow, sampleFont);
    int rowHeight;
    {
        const auto table = m_gridSample.Cells().Read();
        GridFonts fonts;
        fonts.Update(*table);
        rowHeight = std::max(table->GetDefaultRowHeight(), fonts.MinRowHeight());
    }
    const int templateHeight = MapDialogSize(font(), 0, 55).height();
    // With rows of 18 pixels and a frame of 1, the five rows need 5 * 18 + 2 = 92 pixels; the
    // template height wins when it is larger.
    m_gridSample.setFixedHeight(
        std::max(templateHeight, kSampleGridRows * rowHeight + 2 * m_gridSample.frameWidth()));
}

void CVisualSettingsDlg::ShowSettings(const GridSettings& settings) {
    for (const SwatchInfo& info : kSwatches)
        (this->*info.swatch).SetColor(settings.*info.value);
    m_cbStyle.setCurrentIndex(static_cast<int>(settings.style));
    m_cbScroll.setCurrentIndex(static_cast<int>(settings.scroll));
    // The font text has no control of its own; it is kept here for the sample and for saving.
    m_strFont = settings.font;
}

// The reverse of ShowSettings(), over the same table, so a colour that is shown is also handed on
// for saving.
GridSettings CVisualSettingsDlg::ShownSettings() const {
    GridSettings settings;
    for (const SwatchInfo& info : kSwatches)
        settings.*info.value = (this->*info.swatch).GetColor();
    settings.style = static_cast<std::uint32_t>(m_cbStyle.currentIndex());
    settings.scroll = static_cast<std::uint32_t>(m_cbScroll.currentIndex());
    settings.font = m_strFont;
    return settings;
}

void CVisualSettingsDlg::RefreshSample() {
    const int dpiY = logicalDpiY();
    // The font is worked out from the text each time, starting from the system's GUI font, so the
    // sample shows it as it would be read back from the settings.
    m_lfSample = GridFontFromText(m_strFont, SystemGuiLogFont(dpiY), dpiY);
    const std::time_t clock = std::time(nullptr);
    std::tm now{};
    localtime_r(&clock, &now);
    {
        // The changes to the table go through one write handle, which is released at the end of
        // this block, before the cells are read again below.
        auto table = m_gridSample.Cells().Write();
        table->DeleteAllItems();
        // The sample has no fixed columns: only two of the default cells show.
        table->SetDefaultCellFont(DefaultCellKind::Normal, m_lfSample);
        table->SetDefaultCellFont(DefaultCellKind::FixedRow, m_lfSample);

        table->SetColumnCount(kSampleGridColumns);
        table->SetRowCount(kSampleGridRows);
        table->SetFixedRowCount(1);
        table->SetFixedColumnCount(0);

        table->SetDefaultCellTextColour(DefaultCellKind::Normal, m_swatchText.GetColor());
        table->SetDefaultCellBackColour(DefaultCellKind::Normal, m_swatchBack.GetColor());
        for (DefaultCellKind kind : kFixedCellKinds) {
            table->SetDefaultCellBackColour(kind, m_swatchHeadBack.GetColor());
            table->SetDefaultCellTextColour(kind, m_swatchHeadText.GetColor());
        }
        table->SetGridLineColour(m_swatchLines.GetColor());
        table->SetSelectionBackColour(m_swatchSelBack.GetColor());
        table->SetSelectionTextColour(m_swatchSelText.GetColor());
        table->SetLineStyle(m_cbStyle.currentIndex());

        // The row and column counts are set above, before the cells get their texts. Rows 3 and 4
        // get empty ones.
        for (int row = 0; row < kSampleGridRows; ++row)
            for (int column = 0; column < kSampleGridColumns; ++column)
                table->SetItemText(row, column, SampleGridText(row, column, now));
    }
    const int autoSizeStyle = m_gridSample.Cells().Read()->GetAutoSizeStyle();
    // The order matters: expanding starts from the column widths that this leaves, and sizing
    // afterwards would replace the expanded widths.
    m_gridSample.AutoSizeColumns(autoSizeStyle);
    m_gridSample.ExpandColumnsToFit(true);
    m_gridSample.viewport()->repaint();
    // The second row selected, so that the sample shows the selection colours.
    m_gridSample.SetSelectedRange(2, 0, 2, kSampleGridColumns - 1, false, true);
}

void CVisualSettingsDlg::OnSelectFont() {
    CExFontDialog dialog(&m_lfSample, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const LogFont& chosen = dialog.SampleLogFont();
    const int points = PointsFromHeight(chosen.height, logicalDpiY());
    m_lfSample = chosen;
    // The text is given face, size in points, weight and italic, but no underline or strike-out.
    // RefreshSample() sets `m_lfSample` again from this text, so the sample shows what can be
    // stored.
    m_strFont = GridFontText(chosen.FaceName(), points, chosen.weight, chosen.italic != 0 ? 1 : 0);
    RefreshSample();
}

void CVisualSettingsDlg::OnSwatchClicked(CColorSwatch& swatch) {
    QColorDialog dialog(QColorFromRef(swatch.GetColor()), this);
    if (dialog.exec() == QDialog::Accepted)
        swatch.SetColor(RefFromQColor(dialog.selectedColor()));
    // A cancelled choice rebuilds the sample too: its date and time are taken anew.
    RefreshSample();
}

void CVisualSettingsDlg::OnStyleChanged() {
    RefreshSample();
}

void CVisualSettingsDlg::OnDefault() {
    // The defaults go into the controls only, so Cancel still discards them. The system colours
    // among them are those of the palette at this moment.
    GridSettings settings = DefaultGridSettings(SystemColoursOf(palette()));
    // Invalid rows get this button's own colour in place of the one from DefaultGridSettings().
    settings.invalidColour = kDefaultButtonInvalidColour;
    ShowSettings(settings);
    RefreshSample();
}

// The OK button reaches this override through the virtual call that CreateOkCancelButtons()
// connects.
void CVisualSettingsDlg::accept() {
    // Cleared first, so that a text found here afterwards comes from this save and not from an
    // earlier one.
    m_strSaveError.clear();
    SaveVisualSettings(ShownSettings(), &m_strSaveError);
    QDialog::accept();  // OK, whether or not the values could be stored
}
