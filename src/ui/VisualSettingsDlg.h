// The Visual Settings dialog: the grid colours as swatches, the line style and scroll mode
// lists, the font, and a small sample grid rebuilt after every change. Nothing is stored until
// OK, which stores all thirteen values at once; Cancel stores nothing.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <string>

#include "base/GridTypes.h"
#include "grid/GridCtrl.h"
#include "settings/GridSettings.h"
#include "ui/ColorSwatch.h"

class CVisualSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVisualSettingsDlg(QWidget* parent = nullptr);

    // Rebuilds the sample grid from the swatches, the style list and the font text.
    void RefreshSample();

    // The values the dialog shows (after OK: those it stored, or tried to).
    GridSettings ShownSettings() const;
    // Why OK could not store them (RegistryKey::ErrorString()); empty when it could, or
    // before OK. The dialog ends with OK either way: its caller tells the user.
    const QString& SaveError() const { return m_strSaveError; }

public slots:
    // OK: stores the values shown, then ends the dialog with OK.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct SwatchInfo;
    static const SwatchInfo kSwatches[10];

    void CreateControls();
    void OnInitDialog();
    void FitSampleHeight();
    void OnSelectFont();
    void OnDefault();
    void OnSwatchClicked(CColorSwatch& swatch);
    void OnStyleChanged();
    void ShowSettings(const GridSettings& settings);

    QComboBox m_cbStyle;
    QComboBox m_cbScroll;
    CColorSwatch m_swatchText;
    CColorSwatch m_swatchSelText;
    CColorSwatch m_swatchSelBack;
    CColorSwatch m_swatchHeadText;
    CColorSwatch m_swatchHeadBack;
    CColorSwatch m_swatchBack;
    CColorSwatch m_swatchLines;
    CColorSwatch m_swatchInvalid;
    CColorSwatch m_swatchValidationError;
    CColorSwatch m_swatchValidationWarning;
    CellStore m_sampleTable;  // what m_gridSample shows
    CGridCtrl m_gridSample;
    LogFont m_lfSample;
    std::string m_strFont = kDefaultGridFont;  // "face,points,weight,italic", stored by OK
    bool m_bSampleBuilt = false;
    QString m_strSaveError;
};
