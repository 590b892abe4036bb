#include "app/AboutDlg.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AppIcon.h"
#include "app/LinkLabel.h"
#include "resource.h"

namespace {

constexpr int kFirstYear = 2023;
// 232 x 121 dialog units of the 8-point dialog font.
constexpr int kWidth = 348;
constexpr int kHeight = 197;

}  // namespace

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

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(12);
    links->addWidget(new QLabel("Home sites:", this), 0, 0);
    links->addWidget(
        new CLinkLabel("www.example.org", QUrl("https://www.example.org/"), "Home", this), 0, 1);
    links->addWidget(
        new CLinkLabel("www.example.net", QUrl("https://www.example.net/"), "Home", this), 1, 1);
    links->addWidget(new QLabel("Support:", this), 2, 0);
    links->addWidget(new CLinkLabel("support@example.org", QUrl("mailto:support@example.org"),
                                    "Send e-mail to Support Team", this),
                     2, 1);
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
