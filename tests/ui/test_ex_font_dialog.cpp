// The font dialog, driven through its own exec(): what it opens with, how the lists, the
// sample and the style boxes change the chosen font, what typed text does, and the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "FontFamilies.h"
#include "support/ModalDialogs.h"
#include "settings/GridSettings.h"
#include "ui/ExFontDialog.h"
#include "ui/ListCombo.h"

namespace {

// Row order is kept, so comparing the result with another list checks the order as well as the
// names.
QStringList Entries(CListCombo& combo) {
    QStringList entries;
    for (int row = 0; row < combo.List().count(); ++row)
        entries.append(combo.List().item(row)->text());
    return entries;
}

// The vertical resolution the dialogs convert sizes with.
int ScreenDpi() {
    // The widget is a temporary that is never shown; building it needs the QApplication to exist.
    return QWidget().logicalDpiY();
}

// Fields not set here keep LogFont's own defaults, so the result can be compared whole with what a
// dialog returns.
LogFont FontOf(const QString& face, int points, int weight, int italic, int dpiY = ScreenDpi()) {
    LogFont font;
    font.SetFaceName(face.toStdString());
    // The height comes from the same text conversion that the expected values below use and is
    // negative: 11 points at 96 dpi give -15.
    font.height = HeightFromSizeText(std::to_string(points), dpiY);
    font.weight = weight;
    font.italic = static_cast<std::uint8_t>(italic);
    return font;
}

// The controls of a running dialog, found by their ids.
struct FontControls {
    // Each pointer is dereferenced at once, so the dialog must already have a child of that type
    // under that id when this is built.
    explicit FontControls(CExFontDialog& dlg)
        : faces(*dlg.findChild<CListCombo*>("IDC_FONT_NAME")),
          sizes(*dlg.findChild<CListCombo*>("IDC_FONT_SIZE")),
          sample(*dlg.findChild<QLabel*>("IDC_FONT_SAMPLE")),
          bold(*dlg.findChild<QCheckBox*>("IDC_BOLD")),
          italic(*dlg.findChild<QCheckBox*>("IDC_ITALIC")),
          underline(*dlg.findChild<QCheckBox*>("IDC_UNDERLINE")),
          ok(*dlg.findChild<QPushButton*>("IDOK")),
          cancel(*dlg.findChild<QPushButton*>("IDCANCEL")) {}
    // References into the dialog, so the struct must not outlive it; the tests build it inside the
    // lambda that receives the running dialog.
    CListCombo& faces;
    CListCombo& sizes;
    QLabel& sample;
    QCheckBox& bold;
    QCheckBox& italic;
    QCheckBox& underline;
    QPushButton& ok;
    QPushButton& cancel;
};

// The sample shows the chosen font.
void ExpectSampleShows(const QLabel& sample, const LogFont& font) {
    EXPECT_EQ(sample.text(), "AaBbYyZz");
    EXPECT_EQ(sample.font().family(), QString::fromStdString(font.FaceName()));
    // LogFont heights are negative pixel heights here, so the sign is turned: -15 is a pixel size
    // of 15.
    EXPECT_EQ(sample.font().pixelSize(), -font.height);
    EXPECT_EQ(sample.font().weight(), font.weight);
    EXPECT_EQ(sample.font().italic(), font.italic != 0);
}

class ExFontDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_families = SortedFontFamilies();
        // A fatal failure in SetUp keeps the test body from running, so the bodies can index
        // m_families[0] and m_families[1] unchecked.
        ASSERT_GE(m_families.size(), 2) << "the tests need two font families";
    }
    QStringList m_families;
};

// The second family is used because row 1 can't be mistaken for a list that merely starts on its
// first row; italic is set and bold is not, so swapped boxes would show up too.
TEST_F(ExFontDialogTest, OpensOnTheInitialFontWithTheListsInStep) {
    const QString face = m_families[1];
    const LogFont initial = FontOf(face, 12, 400, 1, ScreenDpi());
    CExFontDialog opened(&initial);
    // The action is registered before exec() because exec() blocks until the dialog closes; the
    // lambda then works on the running dialog from inside that call.
    WhenModal<CExFontDialog>([&](CExFontDialog& d) {
        FontControls c(d);
        EXPECT_EQ(d.windowTitle(), "Font Selection");
        EXPECT_EQ(Entries(c.faces), m_families);
        EXPECT_EQ(c.faces.CurrentRow(), 1);
        EXPECT_EQ(c.faces.Edit().text(), face);
        EXPECT_EQ(Entries(c.sizes), FontSizesOf(face));
        EXPECT_EQ(c.sizes.Edit().text(), "12");
        EXPECT_EQ(c.sizes.List().currentItem()->text(), "12");
        EXPECT_FALSE(c.bold.isChecked());
        EXPECT_TRUE(c.italic.isChecked());
        EXPECT_FALSE(c.underline.isChecked());
        EXPECT_FALSE(c.underline.isEnabled());
        EXPECT_EQ(c.bold.text(), " &Bold");
        EXPECT_EQ(c.italic.text(), " &Italic");
        EXPECT_EQ(c.underline.text(), " &Underline");
        EXPECT_EQ(c.ok.text(), "OK");
        EXPECT_EQ(c.cancel.text(), "Cancel");
        ExpectSampleShows(c.sample, initial);
        c.ok.click();
    });
    ASSERT_EQ(opened.exec(), QDialog::Accepted);
    EXPECT_EQ(opened.SampleLogFont(), initial);
}

TEST_F(ExFontDialogTest, BoldSetsSevenHundredOrFourHundredWhateverTheWeightWas) {
    // For 600 the box opens clear, the first click sets 700 and the second 400, so the initial
    // weight is lost. 900 takes the same path; of these four only 700 opens checked.
    const struct {
        int initialWeight;
        bool checked;
        int afterOneClick, afterTwoClicks;
    } cases[] = {
        {600, false, 700, 400},  // 600 is not bold, and does not come back
        {700, true, 400, 700},
        {400, false, 700, 400},
        {900, false, 700, 400},
    };
    for (const auto& c : cases) {
        // One and two clicks each get a fresh dialog, since the weight is also read after exec()
        // has returned.
        for (const int clicks : {1, 2}) {
            LogFont initial = FontOf(m_families[0], 10, c.initialWeight, 0);
            CExFontDialog dlg(&initial);
            WhenModal<CExFontDialog>([&](CExFontDialog& d) {
                FontControls controls(d);
                EXPECT_EQ(controls.bold.isChecked(), c.checked) << c.initialWeight;
                // The click lands 5 pixels from the left edge, on the indicator, because a check
                // box wider than its text does not react over its whole width.
                for (int i = 0; i < clicks; ++i)
                    QTest::mouseClick(&controls.bold, Qt::LeftButton, {},
                                      QPoint(5, controls.bold.height() / 2));
                EXPECT_EQ(controls.sample.font().weight(), d.SampleLogFont().weight);
                d.accept();
            });
            ASSERT_EQ(dlg.exec(), QDialog::Accepted);
            EXPECT_EQ(dlg.SampleLogFont().weight, clicks == 1 ? c.afterOneClick : c.afterTwoClicks)
                << c.initialWeight << " after " << clicks;
        }
    }
}

TEST_F(ExFontDialogTest, SelectionsChangeTheFontTypedTextThatSelectsNothingDoesNot) {
    const LogFont initial = FontOf(m_families[0], 12, 400, 0);
    CExFontDialog dlg(&initial);
    const int dpi = ScreenDpi();
    WhenModal<CExFontDialog>([&](CExFontDialog& d) {
        FontControls c(d);
        // A size that is not in the list selects nothing and changes nothing.
        c.sizes.Edit().selectAll();
        // The text was selected first, so the first key replaces the old size instead of adding to
        // it.
        QTest::keyClicks(&c.sizes.Edit(), "13");
        EXPECT_EQ(c.sizes.Edit().text(), "13");
        EXPECT_EQ(d.SampleLogFont(), initial);
        ExpectSampleShows(c.sample, initial);
        // One that is selects its entry.
        c.sizes.Edit().selectAll();
        QTest::keyClicks(&c.sizes.Edit(), "14");
        EXPECT_EQ(c.sizes.List().currentItem()->text(), "14");
        EXPECT_EQ(d.SampleLogFont().height, HeightFromSizeText("14", dpi));

        // The arrow keys in the face's edit field move through the list.
        QTest::keyClick(&c.faces.Edit(), Qt::Key_Down);
        EXPECT_EQ(c.faces.Edit().text(), m_families[1]);
        EXPECT_EQ(d.SampleLogFont().FaceName(), m_families[1].toStdString());
        EXPECT_EQ(Entries(c.sizes), FontSizesOf(m_families[1]));
        EXPECT_EQ(c.sizes.Edit().text(), "14");  // the size stays
        // A face typed in other letter case selects it, by its own name.
        c.faces.Edit().selectAll();
        // The keys arrive one at a time and a prefix may match another family on the way, so just
        // the final state is checked.
        QTest::keyClicks(&c.faces.Edit(), m_families[0].toUpper());
        EXPECT_EQ(c.faces.CurrentRow(), 0);
        EXPECT_EQ(d.SampleLogFont().FaceName(), m_families[0].toStdString());
        // A click on a size.
        QListWidget& sizes = c.sizes.List();
        const int row = static_cast<int>(FontSizesOf(m_families[0]).indexOf("9"));
        // Without this row, item(row) below would be null. A failed ASSERT returns from the
        // lambda, not from the test, which goes on after exec().
        ASSERT_GE(row, 0);
        // An entry outside the visible part has a rectangle outside the viewport, where the click
        // would miss it.
        sizes.scrollToItem(sizes.item(row));
        QTest::mouseClick(sizes.viewport(), Qt::LeftButton, {},
                          sizes.visualItemRect(sizes.item(row)).center());
        EXPECT_EQ(d.SampleLogFont().height, HeightFromSizeText("9", dpi));

        QTest::mouseClick(&c.italic, Qt::LeftButton, {}, QPoint(5, c.italic.height() / 2));
        ExpectSampleShows(c.sample, d.SampleLogFont());
        // A typed face that matches none changes nothing.
        const LogFont before = d.SampleLogFont();
        c.faces.Edit().selectAll();
        QTest::keyClicks(&c.faces.Edit(), "No Such Face");
        // The field now reads "No Such Face", yet the font stays at the last real selection, and
        // OK returns that one.
        EXPECT_EQ(d.SampleLogFont(), before);
        c.ok.click();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    // What the steps add up to: first family by typing, 9 points by the click, weight never
    // touched, italic switched on.
    const LogFont expected = FontOf(m_families[0], 9, 400, 1);
    EXPECT_EQ(dlg.SampleLogFont(), expected);
}

TEST_F(ExFontDialogTest, AFaceTheSystemLacksIsKeptAndWithoutAFontTheGuiFontIsTaken) {
    const LogFont initial = FontOf("No Such Face", 8, 700, 0);
    CExFontDialog kept(&initial);
    WhenModal<CExFontDialog>([&](CExFontDialog& d) {
        FontControls c(d);
        EXPECT_EQ(c.faces.Edit().text(), "No Such Face");
        EXPECT_EQ(c.faces.CurrentRow(), -1);
        // With no matching row there is no face to ask for sizes; the list then has as many
        // entries as Qt's standard sizes.
        EXPECT_EQ(Entries(c.sizes).size(), QFontDatabase::standardSizes().size());
        EXPECT_TRUE(c.bold.isChecked());
        d.accept();
    });
    ASSERT_EQ(kept.exec(), QDialog::Accepted);
    EXPECT_EQ(kept.SampleLogFont(), initial);

    CExFontDialog gui;
    const QFont app = QApplication::font();
    WhenModal<CExFontDialog>([&](CExFontDialog& d) {
        FontControls c(d);
        EXPECT_EQ(c.faces.Edit().text(), app.family());
        // pointSizeF() can be fractional, so it is rounded before the comparison: 8.25 becomes 8.
        EXPECT_EQ(c.sizes.Edit().text(), QString::number(qRound(app.pointSizeF())));
        d.accept();
    });
    ASSERT_EQ(gui.exec(), QDialog::Accepted);
    EXPECT_EQ(gui.SampleLogFont().FaceName(), app.family().toStdString());
    EXPECT_EQ(gui.SampleLogFont().height,
              HeightFromSizeText(std::to_string(qRound(app.pointSizeF())), gui.logicalDpiY()));
}

TEST_F(ExFontDialogTest, KeyboardTabsThroughTheControlsEnterIsOkEscapeIsCancel) {
    const LogFont initial = FontOf(m_families[0], 10, 400, 0);
    CExFontDialog dlg(&initial);
    WhenModal<CExFontDialog>([&](CExFontDialog& d) {
        FontControls c(d);
        // The window takes the focus a moment after it shows, on a busy machine later still.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Activation and focus are separate steps, so the test polls until the face field has the
        // focus; the Tab sequence below counts from there.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == &c.faces.Edit(); }));
        // Underline is left out because it is disabled and Tab skips it. The sixth Tab wraps from
        // Cancel to the face field.
        const QWidget* expected[] = {&c.sizes.Edit(), &c.bold,   &c.italic,
                                     &c.ok,           &c.cancel, &c.faces.Edit()};
        for (const QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Mnemonics: Alt+B clicks Bold (as a button is clicked, a moment later), Alt+S goes
        // to the size list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.bold.isChecked(); }));
        EXPECT_EQ(d.SampleLogFont().weight, 700);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), &c.sizes.Edit());
        // Enter in an edit field is OK.
        QTest::keyClick(&c.sizes.Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.SampleLogFont().weight, 700);

    CExFontDialog cancelled(&initial);
    WhenModal<CExFontDialog>([&](CExFontDialog& d) {
        FontControls c(d);
        QTest::mouseClick(&c.bold, Qt::LeftButton, {}, QPoint(5, c.bold.height() / 2));
        QTest::keyClick(&c.faces.Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}

}  // namespace
