/*
 * Builds the About box in its constructor, with the icon beside the texts and links, and the OK
 * button below. The dialog owns the widgets, and the nested layouts join the one set on it last,
 * so nothing is deleted by hand. The documentation link appears only when its file is found at run
 * time.
 */
#include "app/AboutDlg.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/AppFolders.h"
#include "app/AppIcon.h"
#include "app/LinkLabel.h"
#include "base/XdgFolders.h"
#include "resource.h"

namespace {

constexpr int kFirstYear = 2023;
constexpr char kAdifSite[] = "https://adif.org";
// 232 x 121 dialog units of the 8-point dialog font.
constexpr int kWidth = 348;
// With base units of 6 by 13 pixels, 232 * 6 / 4 = 348 and 121 * 13 / 8 = 196.6, rounded up to
// 197.
constexpr int kHeight = 197;

}  // namespace

// A year before the first one, as a wrongly set clock gives, is raised to it: 2019 gives 2023,
// 2026 stays.
QString CAboutDlg::NoticeText(int year) {
    return QStringLiteral("Copyright \u00A9 %1 The Tallyscope authors")
        .arg(year > kFirstYear ? year : kFirstYear);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("IDD_ABOUTBOX");
    setWindowTitle("About Tallyscope");
    setFixedSize(kWidth, kHeight);

    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    icon->setPixmap(LoadAppIcon(IDI_ABOUT).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    auto* build = new QLabel("Tallyscope  build 24.0630", this);
    build->setObjectName("build");
    QFont bold = font();
    bold.setBold(true);
    build->setFont(bold);

    // The program's own documentation, when it can be found, and the home of the format.
    // There is no support address to write to, so no mail link.
    auto* links = new QGridLayout;
    links->setHorizontalSpacing(12);
    links->addWidget(new QLabel("Home sites:", this), 0, 0);
    // Without a manual the format's link takes row 0, beside the label, and no gap is left; with
    // one it goes to row 1.
    int row = 0;
    const std::string manual = DocumentationFile(ProgramDir());
    if (!manual.empty())
        links->addWidget(new CLinkLabel("Tallyscope documentation",
                                        QUrl::fromLocalFile(PathText(manual)), "Home", this),
                         row++, 1);
    links->addWidget(new CLinkLabel("adif.org", QUrl(kAdifSite), "Home", this), row, 1);
    // The empty third column takes the spare width, so the links stay next to their label.
    links->setColumnStretch(2, 1);

    auto* text = new QVBoxLayout;
    text->addWidget(build);
    text->addWidget(new QLabel("A viewer and checker for ADIF logs", this));
    auto* notice = new QLabel(NoticeText(QDate::currentDate().year()), this);
    notice->setObjectName("notice");
    text->addWidget(notice);
    text->addSpacing(6);
    text->addLayout(links);
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
}
