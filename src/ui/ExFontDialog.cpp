#include "ui/ExFontDialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "base/DisplayText.h"
#include "grid/QtConversions.h"
#include "settings/GridSettings.h"
#include "ui/DialogUnits.h"
#include "ui/ListCombo.h"
#include "ui/OkCancelButtons.h"
#include "ui/SystemLook.h"

namespace {

constexpr int kBold = 700;
constexpr int kNormal = 400;

// The screen's font families, sorted as a person reads them, each once: a family that several
// foundries make is listed by its name alone, which finds it as well.
QStringList FaceNames() {
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList faces;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            faces.append(QString(family).remove(foundry));
    std::sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    faces.removeDuplicates();
    return faces;
}

// The sizes, in points, that a face comes in; the standard ones when it names none (a face the
// system lacks, or one that scales to any size).
QStringList SizeTexts(const QString& face) {
    QList<int> sizes = QFontDatabase::pointSizes(face);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    QStringList texts;
    for (int size : sizes)
        texts.append(QString::number(size));
    return texts;
}

QString SizeText(int points) {
    return points > 0 ? QString::number(points) : QString();
}

}  // namespace

CExFontDialog::CExFontDialog(const LogFont* initial, QWidget* parent) : QDialog(parent) {
    if (initial)
        m_lfInitial = *initial;
    setObjectName("IDD_FONT_SELECTION");
    setWindowTitle("Font Selection");
    CreateControls();
    OnInitDialog();
}

void CExFontDialog::CreateControls() {
    const auto units = [this](int width, int height) {
        return MapDialogSize(font(), width, height);
    };

    auto* faceLabel = new QLabel("&Font", this);
    m_pFaces = new CListCombo(this);
    m_pFaces->setObjectName("IDC_FONT_NAME");
    m_pFaces->setMinimumSize(units(92, 96));
    faceLabel->setBuddy(&m_pFaces->Edit());

    auto* sizeLabel = new QLabel("&Size", this);
    m_pSizes = new CListCombo(this);
    m_pSizes->setObjectName("IDC_FONT_SIZE");
    m_pSizes->setMinimumHeight(units(35, 96).height());
    m_pSizes->setFixedWidth(units(35, 96).width());
    sizeLabel->setBuddy(&m_pSizes->Edit());

    auto* sampleGroup = new QGroupBox("Sample", this);
    m_pSample = new QLabel("AaBbYyZz", sampleGroup);
    m_pSample->setObjectName("IDC_FONT_SAMPLE");
    m_pSample->setTextFormat(Qt::PlainText);
    m_pSample->setAlignment(Qt::AlignCenter);
    // A large font is cut at the sample's edges rather than growing the dialog.
    m_pSample->setFixedSize(units(71, 26));
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(m_pSample);

    auto* stylesGroup = new QGroupBox("Text Styles", this);
    m_pBold = new QCheckBox(" &Bold", stylesGroup);
    m_pBold->setObjectName("IDC_BOLD");
    m_pItalic = new QCheckBox(" &Italic", stylesGroup);
    m_pItalic->setObjectName("IDC_ITALIC");
    m_pUnderline = new QCheckBox(" &Underline", stylesGroup);
    m_pUnderline->setObjectName("IDC_UNDERLINE");
    m_pUnderline->setEnabled(false);
    auto* stylesLayout = new QVBoxLayout(stylesGroup);
    stylesLayout->addWidget(m_pBold);
    stylesLayout->addWidget(m_pItalic);
    stylesLayout->addWidget(m_pUnderline);

    QDialogButtonBox* buttons = CreateOkCancelButtons(*this);

    auto* right = new QVBoxLayout;
    right->addWidget(sampleGroup);
    right->addWidget(stylesGroup);
    right->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(faceLabel, 0, 0);
    layout->addWidget(sizeLabel, 0, 1);
    layout->addWidget(m_pFaces, 1, 0);
    layout->addWidget(m_pSizes, 1, 1);
    layout->addLayout(right, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 3);
    layout->setRowStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pFaces, &CListCombo::SelectionChanged, this, &CExFontDialog::OnFaceChanged);
    connect(m_pSizes, &CListCombo::SelectionChanged, this, &CExFontDialog::OnSizeChanged);
    connect(m_pBold, &QCheckBox::clicked, this, &CExFontDialog::OnBoldClicked);
    connect(m_pItalic, &QCheckBox::clicked, this, &CExFontDialog::OnItalicClicked);
    connect(m_pUnderline, &QCheckBox::clicked, this, &CExFontDialog::OnUnderlineClicked);
}

void CExFontDialog::OnInitDialog() {
    const int dpiY = logicalDpiY();
    // The font starts as handed in, or as the system's GUI font.
    m_lfSample = m_lfInitial ? *m_lfInitial : SystemGuiLogFont(dpiY);

    // The lists show the face and the size of that font.
    m_pFaces->SetItems(FaceNames());
    m_pFaces->SetText(TextFromBytes(m_lfSample.FaceName()));
    m_pSizes->SetText(SizeText(PointsFromHeight(m_lfSample.height, dpiY)));
    FillSizes();

    m_pBold->setChecked(m_lfSample.weight == kBold);
    m_pItalic->setChecked(m_lfSample.italic != 0);
    m_pUnderline->setChecked(m_lfSample.underline != 0);

    // From here on the font is what the lists show.
    m_lfSample.height = HeightFromSizeText(BytesFromText(m_pSizes->CurrentText()), dpiY);
    m_lfSample.SetFaceName(BytesFromText(m_pFaces->CurrentText()));
    UpdateSample();
}

void CExFontDialog::FillSizes() {
    m_pSizes->SetItems(SizeTexts(m_pFaces->CurrentText()));
}

void CExFontDialog::OnFaceChanged() {
    FillSizes();  // the sizes of the new face; the size shown stays
    m_lfSample.SetFaceName(BytesFromText(m_pFaces->CurrentText()));
    UpdateSample();
}

void CExFontDialog::OnSizeChanged() {
    m_lfSample.height = HeightFromSizeText(BytesFromText(m_pSizes->CurrentText()), logicalDpiY());
    UpdateSample();
}

void CExFontDialog::OnBoldClicked(bool checked) {
    m_lfSample.weight = checked ? kBold : kNormal;
    UpdateSample();
}

void CExFontDialog::OnItalicClicked(bool checked) {
    m_lfSample.italic = checked ? 1 : 0;
    UpdateSample();
}

void CExFontDialog::OnUnderlineClicked(bool checked) {
    m_lfSample.underline = checked ? 1 : 0;
    UpdateSample();
}

// The sample shows the font as the record describes it; OK hands back that same record.
void CExFontDialog::UpdateSample() {
    m_fontSample = FontFromLogFont(m_lfSample);
    m_pSample->setFont(m_fontSample);
    m_pSample->repaint();
}
