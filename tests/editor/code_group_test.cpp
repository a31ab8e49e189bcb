// Code elements in the editor: the toolbar button, the "Code" group of the
// properties panel with its controls, undo, duplicate and the refused print.
#include "editor_fixture.h"

#include "controls/modern_button.h"
#include "editor/status_bar.h"
#include "model/label_doc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test starts with the app's data folders removed and a new form, so no saved settings or
// templates carry over between tests.
class CodeGroup : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetDataFolder();
        F.Create();
    }

    TLabelMainForm& Form() { return *F.Form; }
    TLabelDoc& Doc() { return F.Form->Doc(); }

    template <class T>
    T* Ctl(const char* Name)
    {
        // Controls are found by object name; a missing one throws, and gtest records that as a
        // failure of the running test.
        T* W = F.Form->findChild<T*>(QLatin1String(Name));
        if (!W)
            throw std::runtime_error(std::string("no control ") + Name);
        return W;
    }

    TModernButton* Button(const QString& Caption)
    {
        // Buttons are matched by their caption; nullptr when no button has it.
        for (TModernButton* B : F.Form->findChildren<TModernButton*>())
            if (B->Caption() == Caption)
                return B;
        return nullptr;
    }

    void Pick(const char* Combo, const QString& Item)
    {
        QComboBox* C = Ctl<QComboBox>(Combo);
        const int I = C->findText(Item);
        // A failed ASSERT here only returns from Pick, so the calling test keeps running.
        ASSERT_GE(I, 0) << Item.toStdString();
        C->setCurrentIndex(I);
    }

    TEditorFixture F;
};

TEST_F(CodeGroup, ToolbarButtonInsertsAQrCodeReadyForTyping)
{
    TModernButton* Code = Button(QStringLiteral("Code"));
    TModernButton* Line = Button(QStringLiteral("Linie"));
    ASSERT_TRUE(Code && Line);
    // Right beside "Linie", with the toolbar's usual small gap.
    EXPECT_GE(Code->x(), Line->x() + Line->width());
    EXPECT_LE(Code->x(), Line->x() + Line->width() + 4);
    EXPECT_EQ(Code->Glyph(), 0xED14);

    QTest::mouseClick(Code, Qt::LeftButton, {}, Code->rect().center());
    ASSERT_EQ(Doc().Elements.Count(), 1);
    const TLabelElement* E = Doc().Elements[0];
    EXPECT_EQ(E->Kind, ekCode);
    EXPECT_EQ(E->CodeType, ctQr);
    EXPECT_EQ(Form().Selected(), E);
    // The new code is 160 × 160 dots at (112, 40), and inserting it counts as one undo step.
    EXPECT_EQ(QRect(E->X, E->Y, E->W, E->H), QRect(112, 40, 160, 160));
    EXPECT_EQ(Form().UndoCount(), 1);

    QLineEdit* Data = Ctl<QLineEdit>("EdCodeData");
    EXPECT_EQ(Form().focusWidget(), Data);
    EXPECT_EQ(Data->selectedText(), QStringLiteral("https://"));
    EXPECT_TRUE(Ctl<QWidget>("GbCode")->isVisible());
    for (const char* G : {"GbText", "GbImage", "GbShape"})
        EXPECT_FALSE(Ctl<QWidget>(G)->isVisible()) << G;
    // The size line below works out as 29 modules × 5 dots = 145 dots, and 145 / 8 ≈ 18,1 mm.
    EXPECT_EQ(Ctl<QLabel>("LblElemTitle")->text(), QStringLiteral("Code"));
    // "https://" is version 1: 29 modules with the quiet zone, 5 dots each.
    EXPECT_EQ(Ctl<QLabel>("LblCodeSize")->text(), QStringLiteral("5 Punkte pro Modul · 18,1 × 18,1 mm"));

    // Typing replaces the selected preset and reaches the element's Text as the keys arrive.
    QTest::keyClicks(Data, QStringLiteral("mirvo.example/{NR}"));
    EXPECT_EQ(E->Text, QStringLiteral("mirvo.example/{NR}"));
}

TEST_F(CodeGroup, EveryControlWritesItsMemberAndEachChangeUndoesAlone)
{
    Form().InsertCode();
    TLabelElement* E = Doc().Elements[0];
    // The width is derived from X so the element keeps equal margins on the 384-dot paper.
    E->W = 384 - 2 * E->X;  // wide enough for a bar code
    Form().RefreshAll();
    QComboBox* Ecc = Ctl<QComboBox>("CbCodeEcc");
    QCheckBox* ShowText = Ctl<QCheckBox>("ChkCodeShowText");
    EXPECT_TRUE(Ecc->isEnabled());
    EXPECT_FALSE(ShowText->isEnabled());  // no text line under a QR code

    // Each pick is its own undo step; Now moves forward between picks so the form's tick clock
    // sees the changes as far apart and does not merge them.
    Pick("CbCodeEcc", QStringLiteral("H (30 %)"));
    EXPECT_EQ(E->CodeEcc, ceH);
    F.Now += 5000;  // beyond the window that merges typing into one step
    Pick("CbCodeModule", QStringLiteral("3 Punkte"));
    EXPECT_EQ(E->CodeModule, 3);
    EXPECT_TRUE(Ctl<QLabel>("LblCodeSize")->text().startsWith(QStringLiteral("3 Punkte pro Modul")));
    F.Now += 5000;
    Pick("CbCodeType", QStringLiteral("EAN-13"));
    EXPECT_EQ(E->CodeType, ctEan13);
    // EAN-13 has no error-correction level to choose but can show its digits, so the two controls
    // swap their enabled state.
    EXPECT_FALSE(Ecc->isEnabled());
    EXPECT_TRUE(ShowText->isEnabled());
    // "https://" is no EAN-13: the panel says why, as the canvas does.
    EXPECT_EQ(Ctl<QLabel>("LblCodeSize")->text(), QStringLiteral("Code ungültig: EAN-13 erlaubt nur Ziffern"));
    F.Now += 5000;
    QLineEdit* Data = Ctl<QLineEdit>("EdCodeData");
    Data->selectAll();
    // Twelve digits, typed over the selected text.
    QTest::keyClicks(Data, QStringLiteral("400638133393"));
    EXPECT_EQ(E->Text, QStringLiteral("400638133393"));
    F.Now += 5000;
    // The text line was on for the EAN-13, and the click turns it off.
    QTest::mouseClick(ShowText, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(E->CodeShowText);
    EXPECT_TRUE(Doc().Modified);

    // Undo takes steps back newest first; the element pointer is fetched again after each Undo
    // instead of being reused.
    const int Steps = Form().UndoCount();
    Form().Undo();
    E = Doc().Elements[0];
    EXPECT_TRUE(E->CodeShowText);
    EXPECT_EQ(E->Text, QStringLiteral("400638133393"));
    // The typing and type steps undo separately: removing the digits leaves the type at EAN-13.
    Form().Undo();
    E = Doc().Elements[0];
    EXPECT_EQ(E->Text, QStringLiteral("https://"));
    EXPECT_EQ(E->CodeType, ctEan13);
    Form().Undo();
    E = Doc().Elements[0];
    EXPECT_EQ(E->CodeType, ctQr);
    EXPECT_EQ(E->CodeModule, 3);
    // Three undos removed exactly three steps, one for each change.
    EXPECT_EQ(Form().UndoCount(), Steps - 3);
}

TEST_F(CodeGroup, DuplicateKeepsTheCodeAndAnInvalidCodeIsNotPrinted)
{
    Form().InsertCode();
    TLabelElement* E = Doc().Elements[0];
    // The code settings are set directly on the element, then the element is duplicated through
    // the form.
    E->CodeType = ctCode39;
    E->CodeModule = 2;
    E->CodeShowText = false;
    Form().SelectElement(E);
    Form().DuplicateSelected();
    ASSERT_EQ(Doc().Elements.Count(), 2);
    const TLabelElement* Copy = Doc().Elements[1];
    EXPECT_EQ(Copy->Kind, ekCode);
    EXPECT_EQ(Copy->CodeType, ctCode39);
    EXPECT_EQ(Copy->CodeModule, 2);
    EXPECT_FALSE(Copy->CodeShowText);
    // The copy sits 8 dots to the right of the original.
    EXPECT_EQ(Copy->X, E->X + 8);
    // Nudged like any element, one undo step each.
    const int32_t X = Copy->X;
    const int Steps = Form().UndoCount();
    // A nudge to the right with the last argument true moves the copy 8 dots and adds one undo
    // step.
    Form().NudgeSelected(1, 0, true);
    EXPECT_EQ(Copy->X, X + 8);
    EXPECT_EQ(Form().UndoCount(), Steps + 1);

    // "https://" has letters Code 39 lacks: printing names the reason and
    // sends nothing (not even the question about the missing printer).
    Form().PrintLabel();
    EXPECT_EQ(Form().StatusBar()->Text(3),
              QStringLiteral("Code ungültig: Code 39 erlaubt nur A–Z, 0–9, Leerzeichen und - . $ / + %"));
    // No dialog of any kind was shown, and no print is running.
    EXPECT_TRUE(F.Dialogs.Shown.isEmpty());
    EXPECT_FALSE(Form().IsPrinting());
}

}  // namespace
