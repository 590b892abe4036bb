// The font chooser of the Visual Settings dialog: a face list and a size list that stay
// consistent (the sizes offered for the face), a sample, and Bold and Italic boxes (Underline
// is shown, disabled). It keeps the font as chosen so far in m_lfSample and hands that record
// back on OK.
//
// Only selections in the lists and clicks on the boxes change the font; text typed into the
// lists' edit fields that selects no entry changes nothing.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <optional>

#include "base/GridTypes.h"

class CListCombo;

class CExFontDialog : public QDialog {
    Q_OBJECT
public:
    // Starts from `initial`, or from the system's GUI font when there is none.
    explicit CExFontDialog(const LogFont* initial = nullptr, QWidget* parent = nullptr);

    // The chosen font: what the caller reads after OK.
    const LogFont& SampleLogFont() const { return m_lfSample; }

private:
    void CreateControls();
    void OnInitDialog();
    void FillSizes();
    void OnFaceChanged();
    void OnSizeChanged();
    void OnBoldClicked(bool checked);
    void OnItalicClicked(bool checked);
    void OnUnderlineClicked(bool checked);
    void UpdateSample();

    std::optional<LogFont> m_lfInitial;
    LogFont m_lfSample;
    QFont m_fontSample;

    CListCombo* m_pFaces = nullptr;
    CListCombo* m_pSizes = nullptr;
    QLabel* m_pSample = nullptr;
    QCheckBox* m_pBold = nullptr;
    QCheckBox* m_pItalic = nullptr;
    QCheckBox* m_pUnderline = nullptr;
};
