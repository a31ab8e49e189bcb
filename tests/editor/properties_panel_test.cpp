// The properties panel driven through its real controls: which groups show
// and where, what each control writes into the label, the background list,
// and the switch between portrait and landscape.
#include "editor_fixture.h"

#include "controls/modern_button.h"
#include "editor/paint_box.h"
#include "editor/props_radio_group.h"
#include "editor/props_spin_edit.h"
#include "editor/status_bar.h"
#include "model/label_doc.h"
#include "model/picture_io.h"
#include "model/picture_source.h"
#include "model/model_error.h"
#include "settings/app_settings.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Fixture that builds the editor form for each test and drives the panel only through its real
// widgets, found by object name, so a test sees what a user's clicks and keystrokes write into the
// label.
class PropsTest : public ::testing::Test {
public:
    // Empties the data folder before each test, so background pictures from one test never reach
    // another's list; the count of 9 in the folder-button test depends on this.
    void SetUp() override { ResetDataFolder(); }

    // The background list is read when the form is created, so tests that put pictures into the
    // folder must write them before calling this.
    TLabelMainForm& Open()
    {
        F.Create();
        return *F.Form;
    }

    TLabelDoc& Doc() { return F.Form->Doc(); }

    // Looks the control up among all descendants by object name and throws instead of returning
    // null. A renamed control then fails the test with its name, where a null pointer would crash
    // the run.
    template <class T>
    T* Ctl(const char* name)
    {
        T* w = F.Form->findChild<T*>(QLatin1String(name));
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return w;
    }

    // Puts the element straight into the document's list, which takes the moved unique_ptr. It
    // then selects the element, because the panel shows and writes element fields only for the
    // selection.
    TLabelElement* AddSelected(TElemKind kind, int x, int y, int w, int h)
    {
        auto e = std::make_unique<TLabelElement>(kind);
        e->X = x;
        e->Y = y;
        e->W = w;
        e->H = h;
        TLabelElement* added = Doc().Elements.Add(std::move(e));
        F.Form->SelectElement(added);
        return added;
    }

    // Replaces the text of a number field key by key, as the user does.
    void Type(const char* field, const QString& text)
    {
        // ASSERT_NE in a void helper ends only this helper, not the calling test, which goes on
        // with the next step.
        QLineEdit* le = Ctl<TSpinEdit>(field)->findChild<QLineEdit*>();
        ASSERT_NE(le, nullptr);
        le->setFocus();
        // Select-all plus Backspace passes through an empty field, which the field applies too (an
        // empty X stores -2000). Each following key is then applied on its own: typing
        // "2147483647" passes through 214748364 first.
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Backspace);
        QTest::keyClicks(le, text);
    }

    // A click on the box itself: Qt takes clicks on the box and its caption
    // only, not on the empty rest of the control.
    void Tick(const char* check) { QTest::mouseClick(Ctl<QCheckBox>(check), Qt::LeftButton, {}, QPoint(8, 10)); }

    // Matches the radio caption exactly. With no match it records a nonfatal failure and returns,
    // so the test keeps running.
    void ClickRadio(const char* group, const QString& item)
    {
        for (QRadioButton* b : Ctl<TRadioGroup>(group)->findChildren<QRadioButton*>()) {
            if (b->text() == item) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no item " << item.toStdString();
    }

    // Top of a group as seen in the panel's visible area.
    int ScreenTop(const char* group)
    {
        // Maps the group's origin into the scroll area's viewport, so the value is the group's
        // place in the content minus the scroll offset.
        QScrollArea* scroll = Ctl<QScrollArea>("PropScroll");
        return Ctl<QWidget>(group)->mapTo(scroll->viewport(), QPoint(0, 0)).y();
    }

    // F owns the form and the recorded dialogs: Dialogs.Shown lists each box or file dialog shown,
    // and Dialogs.Files queues the answers the next file dialogs return.
    TEditorFixture F;
};

// QImage::save picks the file format from the path's suffix. EXPECT_TRUE reports a failed save
// without stopping, and the path comes back so a test can keep it in one line.
QString WritePicture(const QString& path, int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    EXPECT_TRUE(img.save(path));
    return path;
}

// The kind-specific groups; the checks below expect at most one of them to show at a time.
const char* const KindGroups[] = {"GbText", "GbImage", "GbShape"};

TEST_F(PropsTest, GroupsFollowTheSelectionStackedEightPixelsApart)
{
    Open();
    EXPECT_TRUE(Ctl<QWidget>("GbLabel")->isVisible());
    // The label group starts at the 8-pixel margin; with no selection it is the only group shown.
    EXPECT_EQ(Ctl<QWidget>("GbLabel")->y(), 8);
    for (const char* g : {"GbElem", "GbText", "GbImage", "GbShape"})
        EXPECT_FALSE(Ctl<QWidget>(g)->isVisible()) << g;

    // filledBox is whether ChkFilled should be visible: yes for rectangle and ellipse, no for
    // line. It is checked only for the shape kinds.
    const struct {
        TElemKind kind;
        const char* group;
        bool filledBox;
    } cases[] = {
        {ekText, "GbText", false}, {ekImage, "GbImage", false}, {ekRect, "GbShape", true},
        {ekEllipse, "GbShape", true}, {ekLine, "GbShape", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // Each pass adds a further element; only the newest is selected, and the layout follows
        // that one.
        const TLabelElement* e = AddSelected(c.kind, 10, 10, 50, 20);
        EXPECT_EQ(Ctl<QWidget>("GbLabel")->y(), 8);
        // 346 = 8 margin + 330 label group + 8 margin. The kind group then sits at 346 + 122
        // element group + 8 = 476.
        EXPECT_EQ(Ctl<QWidget>("GbElem")->y(), 346);
        EXPECT_EQ(Ctl<QWidget>(c.group)->y(), 476);
        EXPECT_TRUE(Ctl<QWidget>("GbElem")->isVisible());
        for (const char* g : KindGroups)
            EXPECT_EQ(Ctl<QWidget>(g)->isVisible(), qstrcmp(g, c.group) == 0) << g;
        EXPECT_EQ(Ctl<QLabel>("LblElemTitle")->text(), e->KindName());
        if (c.kind != ekText && c.kind != ekImage) {
            EXPECT_EQ(Ctl<QCheckBox>("ChkFilled")->isVisible(), c.filledBox);
        }
    }

    // A null selection goes back to the label-only layout.
    F.Form->SelectElement(nullptr);
    EXPECT_FALSE(Ctl<QWidget>("GbElem")->isVisible());
    EXPECT_FALSE(Ctl<QWidget>("GbShape")->isVisible());
}

TEST_F(PropsTest, GroupsKeepTheirPlacesWhileThePanelIsScrolled)
{
    // At a height of 560 the stacked groups are taller than the panel's viewport; the ASSERT_GT
    // below checks that the bar can really scroll. qWait lets the resize and layout take effect
    // first.
    Open().resize(1400, 560);
    QTest::qWait(20);
    AddSelected(ekText, 10, 10, 50, 20);
    QScrollBar* bar = Ctl<QScrollArea>("PropScroll")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Read back after setting, because the bar clamps its value. Every group's screen top then
    // shifts by the same v.
    const int v = bar->value();
    EXPECT_EQ(ScreenTop("GbLabel"), 8 - v);
    EXPECT_EQ(ScreenTop("GbElem"), 346 - v);
    EXPECT_EQ(ScreenTop("GbText"), 476 - v);

    // Switching to a shorter set of groups while scrolled stacks them again
    // from the top of the scrolled area.
    AddSelected(ekLine, 0, 0, 40, 4);
    // The value is read again because the shorter content can lower the bar's maximum and so clamp
    // the offset. The shape group still takes the 476 slot.
    EXPECT_EQ(ScreenTop("GbShape"), 476 - bar->value());
    // 8 + 330 + 8 + 122 + 8 + 104 + 8 = 588: the margins plus the label, element and shape groups,
    // with nothing left over below.
    EXPECT_EQ(Ctl<QWidget>("PropContent")->height(), 8 + 330 + 8 + 122 + 8 + 104 + 8);
}

TEST_F(PropsTest, NumberFieldsApplyTheTypedNumberWithoutLimiting)
{
    Open();
    TLabelElement* e = AddSelected(ekRect, 10, 20, 30, 40);

    // A width of 0 is stored as 1, while the field still shows the typed "0".
    Type("SeW", QStringLiteral("0"));
    EXPECT_EQ(e->W, 1);
    EXPECT_EQ(Ctl<TSpinEdit>("SeW")->text(), QStringLiteral("0"));  // the field keeps what was typed

    // Typing into an empty field stores -2000; the "7" typed next replaces it at once.
    Type("SeX", QString());
    EXPECT_EQ(e->X, -2000);
    QTest::keyClicks(Ctl<TSpinEdit>("SeX")->findChild<QLineEdit*>(), QStringLiteral("7"));
    EXPECT_EQ(e->X, 7);
    Ctl<QLineEdit>("EdDocName")->setFocus();  // leaving the field keeps what it shows
    EXPECT_EQ(Ctl<TSpinEdit>("SeX")->text(), QStringLiteral("7"));

    // A right edge beyond 32 bits is refused with a box: the element keeps
    // the last number that fitted, one keystroke earlier.
    Type("SeX", QStringLiteral("2147483647"));
    // 2147483647 plus the width of 1 set above passes the 32-bit limit at the tenth digit. The box
    // appears, and X stays at the nine-digit 214748364, whose right edge still fits.
    EXPECT_EQ(F.Dialogs.Shown, QStringList{QStringLiteral("error: Ganzzahlüberlauf")});
    EXPECT_EQ(e->X, 214748364);
    // Retyping goes through empty (-2000) to 7: after the overflow box the field takes input as
    // before.
    Type("SeX", QStringLiteral("7"));
    EXPECT_EQ(e->X, 7);

    // A lone minus is stored like an empty field, as -2000.
    Type("SeY", QStringLiteral("-"));
    EXPECT_EQ(e->Y, -2000);
    // The "a" keystroke is dropped, so the keys 1, a, 2 leave "12" both in the field and in Y.
    Type("SeY", QStringLiteral("1a2"));  // letters are refused as they are typed
    EXPECT_EQ(Ctl<TSpinEdit>("SeY")->text(), QStringLiteral("12"));
    EXPECT_EQ(e->Y, 12);

    // The 4000 range limits only the arrows and the shown value of the model, not what is typed.
    Type("SeH", QStringLiteral("9999"));  // above the field's range of 4000
    EXPECT_EQ(e->H, 9999);
    // Eleven digits are no 32-bit number, and H ends at 1, not at the last prefix that fitted as X
    // did.
    Type("SeH", QStringLiteral("99999999999"));  // no 32-bit number
    EXPECT_EQ(e->H, 1);
    EXPECT_TRUE(Doc().Modified);

    // The arrows step inside the range only.
    Type("SeLineWidth", QStringLiteral("60"));
    QTest::keyClick(Ctl<TSpinEdit>("SeLineWidth"), Qt::Key_Up);
    EXPECT_EQ(e->LineWidth, 60);
    QTest::keyClick(Ctl<TSpinEdit>("SeLineWidth"), Qt::Key_Down);
    EXPECT_EQ(e->LineWidth, 59);
}

TEST_F(PropsTest, ShowingTheModelWritesNothingBack)
{
    Open();
    // Every value here lies outside what the controls can show: X 9000 is above 4000, size 2 is
    // below 6, the font is not installed and the text has CR LF.
    auto e = std::make_unique<TLabelElement>(ekText);
    e->X = 9000;
    e->FontSize = 2;
    e->FontName = QStringLiteral("Keine Solche Schrift");
    e->Text = QStringLiteral("a\r\nb");
    e->Align = laRight;
    TLabelElement* t = Doc().Elements.Add(std::move(e));
    F.Form->SelectElement(t);

    EXPECT_FALSE(Doc().Modified);
    EXPECT_EQ(t->X, 9000);
    EXPECT_EQ(t->FontSize, 2);
    // The fields show the clamped 4000 and 6, while the model above still holds 9000 and 2.
    EXPECT_EQ(Ctl<TSpinEdit>("SeX")->text(), QStringLiteral("4000"));
    EXPECT_EQ(Ctl<TSpinEdit>("SeFontSize")->text(), QStringLiteral("6"));
    // The CR LF pair is shown as one newline; laRight is radio index 2.
    EXPECT_EQ(Ctl<QPlainTextEdit>("MemoText")->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(Ctl<TRadioGroup>("RgAlign")->ItemIndex(), 2);
    // Not installed: the box shows the family drawn in its place.
    QComboBox* fonts = Ctl<QComboBox>("CbFont");
    // QFontInfo gives the family Qt actually draws with, so the check holds whichever fallback the
    // system picks.
    EXPECT_EQ(fonts->currentText(), QFontInfo(QFont(QStringLiteral("Keine Solche Schrift"))).family());

    // The unknown font survives other edits until a font is picked.
    Tick("ChkBold");
    EXPECT_TRUE(t->Bold);
    EXPECT_EQ(t->FontName, QStringLiteral("Keine Solche Schrift"));
    // Picks an index other than the current one so that setCurrentIndex really emits a change; the
    // ASSERT makes sure a second entry exists.
    const int other = fonts->currentIndex() == 0 ? 1 : 0;
    ASSERT_GT(fonts->count(), 1);
    fonts->setCurrentIndex(other);
    EXPECT_EQ(t->FontName, fonts->itemText(other));

    // Without a selection the element fields have nobody to write to.
    F.Form->SelectElement(nullptr);
    Doc().Modified = false;
    Type("SeX", QStringLiteral("5"));
    Ctl<QCheckBox>("ChkBold")->toggle();
    EXPECT_FALSE(Doc().Modified);
    EXPECT_EQ(t->X, 4000);
}

TEST_F(PropsTest, FontListHoldsInstalledFamiliesSorted)
{
    Open();
    QComboBox* fonts = Ctl<QComboBox>("CbFont");
    QStringList items;
    for (int i = 0; i < fonts->count(); ++i)
        items << fonts->itemText(i);
    ASSERT_FALSE(items.isEmpty());
    // Sorted without regard to case, with no entry starting with '@', and holding a family the
    // test machine is expected to have.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }));
    EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const QString& f) { return f.startsWith(u'@'); }));
    EXPECT_TRUE(items.contains(QStringLiteral("Liberation Sans")));
}

// Each case gets a fresh element at 10,20,30,40 and a cleared Modified flag. It then checks the
// one field, the Modified flag, the asterisk in the title and that the geometry stayed untouched.
TEST_F(PropsTest, EachElementControlWritesItsField)
{
    Open();
    const struct {
        const char* name;
        TElemKind kind;
        std::function<void(PropsTest&)> act;
        std::function<bool(const TLabelElement&)> stored;
    } cases[] = {
        {"bold", ekText, [](PropsTest& t) { t.Tick("ChkBold"); },
         [](const TLabelElement& e) { return e.Bold; }},
        {"italic", ekText, [](PropsTest& t) { t.Tick("ChkItalic"); },
         [](const TLabelElement& e) { return e.Italic; }},
        {"underline", ekText,
         [](PropsTest& t) { t.Tick("ChkUnderline"); },
         [](const TLabelElement& e) { return e.Underline; }},
        {"inverted", ekText, [](PropsTest& t) { t.Tick("ChkInvert"); },
         [](const TLabelElement& e) { return e.Inverted; }},
        {"align", ekText, [](PropsTest& t) { t.ClickRadio("RgAlign", QStringLiteral("Rechts")); },
         [](const TLabelElement& e) { return e.Align == laRight; }},
        {"font size", ekText, [](PropsTest& t) { t.Type("SeFontSize", QStringLiteral("12")); },
         [](const TLabelElement& e) { return e.FontSize == 12; }},
        {"dither", ekImage,
         [](PropsTest& t) { t.Tick("ChkImgDither"); },
         [](const TLabelElement& e) { return !e.Dither; }},
        {"aspect", ekImage,
         [](PropsTest& t) { t.Tick("ChkKeepAspect"); },
         [](const TLabelElement& e) { return !e.KeepAspect; }},
        {"fit text", ekText, [](PropsTest& t) { t.Tick("ChkFitText"); },
         [](const TLabelElement& e) { return e.FitText; }},
        {"brightness", ekImage, [](PropsTest& t) { t.Ctl<QSlider>("TbImgBrightness")->setValue(35); },
         [](const TLabelElement& e) { return e.Tone == TPictureTone{35, 0, dmDiffusion}; }},
        {"contrast", ekImage, [](PropsTest& t) { t.Ctl<QSlider>("TbImgContrast")->setValue(-60); },
         [](const TLabelElement& e) { return e.Tone == TPictureTone{0, -60, dmDiffusion}; }},
        {"raster", ekImage, [](PropsTest& t) { t.Ctl<QComboBox>("CbImgDitherMethod")->setCurrentIndex(1); },
         [](const TLabelElement& e) { return e.Tone.Method == dmAtkinson; }},
        {"line width", ekEllipse, [](PropsTest& t) { t.Type("SeLineWidth", QStringLiteral("7")); },
         [](const TLabelElement& e) { return e.LineWidth == 7; }},
        // No stroke of width 0: a saved and reopened label would read it as 1.
        {"line width 0", ekLine, [](PropsTest& t) { t.Type("SeLineWidth", QStringLiteral("0")); },
         [](const TLabelElement& e) { return e.LineWidth == 1; }},
        {"filled", ekRect, [](PropsTest& t) { t.Tick("ChkFilled"); },
         [](const TLabelElement& e) { return e.Filled; }},
    };
    // Elements from earlier cases stay in the document; only the newly selected one is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TLabelElement* e = AddSelected(c.kind, 10, 20, 30, 40);
        Doc().Modified = false;
        c.act(*this);
        // For dither and aspect the tick clears the field, so new picture elements start with both
        // on.
        EXPECT_TRUE(c.stored(*e));
        EXPECT_TRUE(Doc().Modified);
        // The title is the document name followed by " *" once the label is modified.
        EXPECT_TRUE(F.Form->windowTitle().startsWith(Doc().Name + QStringLiteral(" *")));
        EXPECT_EQ(QRect(e->X, e->Y, e->W, e->H), QRect(10, 20, 30, 40));
    }
}

TEST_F(PropsTest, PicturesShowTheirToneAndTheBackgroundsGroupComesWithItsPicture)
{
    Open();
    TLabelElement* e = AddSelected(ekImage, 10, 20, 30, 40);
    // The tone is set in the model directly, then the element is deselected and selected again so
    // the panel reads it anew.
    e->Tone = TPictureTone{-40, 25, dmOrdered};
    F.Form->SelectElement(nullptr);
    F.Form->SelectElement(e);
    EXPECT_TRUE(Ctl<QWidget>("GbImgTone")->isVisible());
    // The tone group sits 8 pixels below the picture group.
    EXPECT_EQ(Ctl<QWidget>("GbImgTone")->y(), Ctl<QWidget>("GbImage")->y() + Ctl<QWidget>("GbImage")->height() + 8);
    EXPECT_EQ(Ctl<QSlider>("TbImgBrightness")->value(), -40);
    EXPECT_EQ(Ctl<QSlider>("TbImgContrast")->value(), 25);
    // Index 2 of the raster list is dmOrdered; index 1 is dmAtkinson, as used below.
    EXPECT_EQ(Ctl<QComboBox>("CbImgDitherMethod")->currentIndex(), 2);
    EXPECT_FALSE(Doc().Modified) << "showing writes nothing back";
    // The kind of rastering matters only while the picture is rastered.
    Tick("ChkImgDither");
    // Unticking rastering disables the method list.
    EXPECT_FALSE(Ctl<QComboBox>("CbImgDitherMethod")->isEnabled());

    F.Form->SelectElement(nullptr);
    EXPECT_FALSE(Ctl<QWidget>("GbBgTone")->isVisible());
    QImage bg(40, 30, QImage::Format_RGB32);
    bg.fill(Qt::gray);
    // The label gets a picture first: without one, choosing "Eigenes Bild" falls back to the
    // previous entry (see the background list test).
    Doc().SetBgPng(BitmapToPng(bg));
    Ctl<QComboBox>("CbBg")->setCurrentIndex(7);  // "Eigenes Bild"
    ASSERT_EQ(Doc().BgPreset, bpImage);
    EXPECT_TRUE(Ctl<QWidget>("GbBgTone")->isVisible());
    // With no element selected, the background tone group takes the slot right under the label
    // group: 8 + 330 + 8 = 346.
    EXPECT_EQ(Ctl<QWidget>("GbBgTone")->y(), 8 + 330 + 8);
    Ctl<QSlider>("TbBgContrast")->setValue(70);
    Ctl<QComboBox>("CbBgDitherMethod")->setCurrentIndex(1);
    // Brightness stays at 0 while contrast and method take the new values.
    EXPECT_EQ(Doc().BgTone, (TPictureTone{0, 70, dmAtkinson}));
    // Any preset other than "Eigenes Bild" hides the background tone group.
    Ctl<QComboBox>("CbBg")->setCurrentIndex(1);
    EXPECT_FALSE(Ctl<QWidget>("GbBgTone")->isVisible());
}

TEST_F(PropsTest, TextFieldWritesLinesWithCrLfAndKeepsTheCaret)
{
    Open();
    TLabelElement* e = AddSelected(ekText, 8, 8, 200, 60);
    QPlainTextEdit* memo = Ctl<QPlainTextEdit>("MemoText");
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("Hallo"));
    // Return in the field becomes CR LF in the model.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("Welt"));
    EXPECT_EQ(e->Text, QStringLiteral("Hallo\r\nWelt"));

    // With the caret after the first character, a refresh of the panel must leave it there;
    // otherwise each nudge of the element would move it while the user types.
    memo->moveCursor(QTextCursor::Start);
    memo->moveCursor(QTextCursor::Right);
    F.Form->ShowElemProps();  // as after a nudge of the element
    EXPECT_EQ(memo->textCursor().position(), 1);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Hallo\nWelt"));
}

TEST_F(PropsTest, TextFieldKeepsTheCharactersAsTyped)
{
    Open();
    TLabelElement* e = AddSelected(ekText, 8, 8, 200, 60);
    QPlainTextEdit* memo = Ctl<QPlainTextEdit>("MemoText");
    memo->setFocus();
    memo->selectAll();
    // A no-break space keeps "9,99 €" on one line; a line separator is no
    // paragraph break; only Return makes the label's CR LF.
    // As a keyboard sends it (QTest's typing knows ASCII only).
    for (QChar ch : QStringLiteral("9,99\u00A0€")) {
        // The character travels as the event's text with key code 0, so no key mapping applies.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(memo, &press);
    }
    EXPECT_EQ(e->Text, QStringLiteral("9,99\u00A0€"));
    // The line separator is inserted directly; it stays U+2028 in the model and becomes no CR LF.
    memo->insertPlainText(QStringLiteral("\u2028inkl."));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("MwSt."));
    EXPECT_EQ(e->Text, QStringLiteral("9,99\u00A0€\u2028inkl.\r\nMwSt."));

    // Shown again (another element and back), the text is the same and
    // other edits write it back unchanged.
    AddSelected(ekRect, 0, 0, 10, 10);
    F.Form->SelectElement(e);
    Tick("ChkBold");
    EXPECT_TRUE(e->Bold);
    EXPECT_EQ(e->Text, QStringLiteral("9,99\u00A0€\u2028inkl.\r\nMwSt."));
}

TEST_F(PropsTest, NewTextShowsTheFontItIsDrawnWithAndKeepsArial)
{
    Open();
    // InsertText both creates and selects the new text element.
    F.Form->InsertText();
    TLabelElement* e = F.Form->Selected();
    ASSERT_TRUE(e);
    ASSERT_EQ(e->FontName, QStringLiteral("Arial"));
    QComboBox* fonts = Ctl<QComboBox>("CbFont");
    EXPECT_GE(fonts->currentIndex(), 0);
    // The list shows the family drawn in place of the stored name, while the model keeps the name
    // as stored.
    EXPECT_EQ(fonts->currentText(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
    // A font-size edit must not write the shown family back over the stored name.
    Type("SeFontSize", QStringLiteral("20"));
    EXPECT_EQ(e->FontSize, 20);
    EXPECT_EQ(e->FontName, QStringLiteral("Arial"));
}

TEST_F(PropsTest, LengthBoxAppliesEveryTypedStep)
{
    Open();
    const int canvasAt30 = F.Form->Canvas()->height();
    // The length is an editable combo box, so typing goes to its inner line edit.
    QLineEdit* le = Ctl<QComboBox>("CbLength")->lineEdit();
    le->setFocus();
    le->selectAll();
    const struct {
        QChar key;
        int lengthMm;
        const char* shown;
    } steps[] = {{u'1', 5, "1"}, {u'2', 12, "12"}, {u'0', 120, "120"}, {u'x', 120, "120x"}};
    for (const auto& s : steps) {
        QTest::keyClick(le, s.key.toLatin1());
        EXPECT_EQ(Doc().LengthMm, s.lengthMm) << s.shown;
        EXPECT_EQ(le->text(), QLatin1String(s.shown));
    }
    EXPECT_GT(F.Form->Canvas()->height(), canvasAt30);
    const int canvasAt120 = F.Form->Canvas()->height();
    le->selectAll();
    // Typed key by key with a space on each side; the length ends at 1000, the most the box
    // stores, and the spaces do not block it.
    QTest::keyClicks(le, QStringLiteral(" 5000 "));
    EXPECT_EQ(Doc().LengthMm, 1000);
    EXPECT_GT(F.Form->Canvas()->height(), canvasAt120);  // the canvas follows the length
    EXPECT_TRUE(Doc().Modified);

    QLineEdit* name = Ctl<QLineEdit>("EdDocName");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Preis "));
    EXPECT_EQ(Doc().Name, QStringLiteral("Preis "));  // as typed, not trimmed
    // Two spaces: one from the name as typed, one before the asterisk.
    EXPECT_EQ(F.Form->windowTitle(), QStringLiteral("Preis  * – MIRVO Pellwerk"));
}

TEST_F(PropsTest, LightenAboveTheBarIsShownAndStoredAsTheBarAllows)
{
    Open();
    Doc().BgPreset = bpImage;
    // 95 is above the bar's top of 90 and is set in the model directly.
    Doc().BgLighten = 95;
    F.Form->RefreshAll();
    QSlider* bar = Ctl<QSlider>("TbLighten");
    QLabel* label = Ctl<QLabel>("LblLighten");
    // The bar shows its top of 90, while the caption and the model keep 95 until a control writes.
    EXPECT_EQ(bar->value(), 90);
    EXPECT_EQ(label->text(), QStringLiteral("Aufhellen: 95 %"));
    EXPECT_EQ(Doc().BgLighten, 95);

    // Any background edit writes back what the bar allows, so 95 becomes 90 along with the dither
    // change.
    Tick("ChkBgDither");
    EXPECT_FALSE(Doc().BgDither);
    EXPECT_EQ(Doc().BgLighten, 90);
    EXPECT_EQ(label->text(), QStringLiteral("Aufhellen: 90 %"));

    bar->setValue(40);
    EXPECT_EQ(Doc().BgLighten, 40);
    EXPECT_EQ(label->text(), QStringLiteral("Aufhellen: 40 %"));
    // Mode index 2 is bmStretch.
    Ctl<QComboBox>("CbBgMode")->setCurrentIndex(2);
    EXPECT_EQ(Doc().BgMode, bmStretch);

    // The picture settings are offered only for a picture background.
    Ctl<QComboBox>("CbBg")->setCurrentIndex(1);
    for (const char* c : {"CbBgMode", "TbLighten", "ChkBgDither"})
        EXPECT_FALSE(Ctl<QWidget>(c)->isEnabled()) << c;
}

TEST_F(PropsTest, BackgroundListOffersPresetsAndTheFolderPictures)
{
    const QDir bg(TAppSettings::BackgroundDir());
    // Written before Open, because the list is read when the form is created. The mixed case and
    // suffixes test the order and the filtering.
    WritePicture(bg.filePath(QStringLiteral("b.PNG")), 20, 10, Qt::gray);
    WritePicture(bg.filePath(QStringLiteral("A.jpg")), 8, 8, Qt::black);
    QFile(bg.filePath(QStringLiteral("c.txt"))).open(QIODevice::WriteOnly);
    QFile(bg.filePath(QStringLiteral("d.e.gif"))).open(QIODevice::WriteOnly);
    Open();

    QComboBox* cb = Ctl<QComboBox>("CbBg");
    QStringList items;
    for (int i = 0; i < cb->count(); ++i)
        items << cb->itemText(i);
    // Indexes 0 to 7 are the presets with "Eigenes Bild" last, 8 loads a file, and from 9 come the
    // folder pictures. They are sorted without regard to case, with the last suffix cut off, and
    // c.txt is left out.
    EXPECT_EQ(items, (QStringList{"Kein Hintergrund", "Rahmen", "Doppelrahmen", "Abgerundeter Rahmen",
                                  "Punktrahmen", "Zierecken", "Streifen oben/unten", "Eigenes Bild",
                                  "Bild laden …", "Bild: A", "Bild: b", "Bild: d.e"}));
    EXPECT_EQ(cb->maxVisibleItems(), 20);

    // "Eigenes Bild" on a label without a picture changes nothing.
    cb->setCurrentIndex(1);
    EXPECT_EQ(Doc().BgPreset, bpFrame);
    cb->setCurrentIndex(7);
    EXPECT_EQ(Doc().BgPreset, bpFrame);
    EXPECT_EQ(cb->currentIndex(), 1);

    // Index 10 is "Bild: b", the 20×10 picture; loading it makes the list show "Eigenes Bild" (7).
    cb->setCurrentIndex(10);
    EXPECT_EQ(Doc().BgPreset, bpImage);
    EXPECT_EQ(Doc().BgImage().size(), QSize(20, 10));
    EXPECT_EQ(cb->currentIndex(), 7);
    const QByteArray png = Doc().BgPng();

    // A preset hides the picture but keeps it; "Eigenes Bild" brings it back.
    cb->setCurrentIndex(2);
    EXPECT_EQ(Doc().BgPreset, bpDoubleFrame);
    EXPECT_EQ(Doc().BgPng(), png);
    cb->setCurrentIndex(7);
    EXPECT_EQ(Doc().BgPreset, bpImage);
    EXPECT_EQ(Doc().BgPng(), png);
    EXPECT_TRUE(F.Dialogs.Shown.isEmpty());

    // A folder picture that cannot be read: the error box, nothing changes.
    cb->setCurrentIndex(11);
    ASSERT_EQ(F.Dialogs.Shown.size(), 1);
    EXPECT_TRUE(F.Dialogs.Shown[0].startsWith(QStringLiteral("error: Bild konnte nicht geladen werden:\r\n")));
    // The message carries details after the fixed prefix.
    EXPECT_GT(F.Dialogs.Shown[0].size(), QStringLiteral("error: Bild konnte nicht geladen werden:\r\n").size());
    EXPECT_EQ(Doc().BgPng(), png);
    EXPECT_EQ(cb->currentIndex(), 7);
}

TEST_F(PropsTest, LoadingAPictureKeepsACopyInTheFolderWithoutOverwriting)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkdir(QStringLiteral("other"));
    const QString first = WritePicture(tmp.filePath(QStringLiteral("logo.png")), 30, 20, Qt::red);
    const QString second = WritePicture(tmp.filePath(QStringLiteral("other/logo.png")), 40, 40, Qt::blue);
    const QString broken = tmp.filePath(QStringLiteral("kaputt.png"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Bild");
    }
    Open();
    QComboBox* cb = Ctl<QComboBox>("CbBg");
    const QString copy = QDir(TAppSettings::BackgroundDir()).filePath(QStringLiteral("logo.png"));

    // The queued path answers the file dialog that index 8 opens.
    F.Dialogs.Files.push_back(first);
    cb->setCurrentIndex(8);
    // The file dialog is recorded as "open: title | filter".
    EXPECT_EQ(F.Dialogs.Shown,
              QStringList{QStringLiteral("open: Hintergrundbild wählen | ") + PictureFileFilter()});
    EXPECT_EQ(Doc().BgPreset, bpImage);
    EXPECT_EQ(Doc().BgImage().size(), QSize(30, 20));
    EXPECT_EQ(cb->currentIndex(), 7);
    EXPECT_EQ(cb->itemText(9), QStringLiteral("Bild: logo"));
    // The loaded file is copied into the backgrounds folder under its own name and shows at index
    // 9.
    EXPECT_EQ(QImage(copy).size(), QSize(30, 20));

    // Same file name from elsewhere: the label takes it, the folder's file stays.
    F.Dialogs.Files.push_back(second);
    cb->setCurrentIndex(8);
    EXPECT_EQ(Doc().BgImage().size(), QSize(40, 40));
    EXPECT_EQ(QImage(copy).size(), QSize(30, 20));
    EXPECT_EQ(cb->count(), 10);
    const QByteArray png = Doc().BgPng();

    // A file that is no picture: the error box, and the label keeps its background.
    F.Dialogs.Shown.clear();
    F.Dialogs.Files.push_back(broken);
    cb->setCurrentIndex(8);
    // Two entries: the open dialog, then the error box at [1]; the broken file is not copied.
    ASSERT_EQ(F.Dialogs.Shown.size(), 2);
    EXPECT_TRUE(F.Dialogs.Shown[1].startsWith(QStringLiteral("error: Bild konnte nicht geladen werden:\r\n")));
    EXPECT_EQ(Doc().BgPng(), png);
    EXPECT_FALSE(QFileInfo::exists(QDir(TAppSettings::BackgroundDir()).filePath(QStringLiteral("kaputt.png"))));
    EXPECT_EQ(cb->currentIndex(), 7);

    // Cancelling the dialog changes no picture but still marks the label.
    Doc().Modified = false;
    // An empty path stands for a cancelled dialog.
    F.Dialogs.Files.push_back(QString());
    cb->setCurrentIndex(8);
    EXPECT_EQ(Doc().BgPng(), png);
    EXPECT_EQ(cb->currentIndex(), 7);
    EXPECT_TRUE(Doc().Modified);
}

TEST_F(PropsTest, APictureThatCannotBeCopiedIntoTheFolderIsReported)
{
    QTemporaryDir tmp;
    const QString picture = WritePicture(tmp.filePath(QStringLiteral("logo.png")), 30, 20, Qt::red);
    Open();
    // A plain file where the backgrounds folder belongs: nothing can be
    // copied into it, whoever runs the program.
    TBlockedFolder blocked(TAppSettings::BackgroundDir());

    F.Dialogs.Files.push_back(picture);
    Ctl<QComboBox>("CbBg")->setCurrentIndex(8);
    // The label has the picture; the user learns why the list does not.
    EXPECT_EQ(Doc().BgPreset, bpImage);
    EXPECT_EQ(Doc().BgImage().size(), QSize(30, 20));
    // Two entries: the open dialog, then the warning about the copy.
    ASSERT_EQ(F.Dialogs.Shown.size(), 2);
    EXPECT_TRUE(F.Dialogs.Shown[1].startsWith(QStringLiteral("warning: Das Bild konnte nicht in den Hintergrundordner")))
        << F.Dialogs.Shown[1].toStdString();
}

// Receives the URLs that QDesktopServices would open; Q_OBJECT needs the moc include at the end of
// the file, since the class lives in this source file.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

TEST_F(PropsTest, BackgroundFolderButtonOpensTheFolderAndRereadsIt)
{
    TUrlCatcher catcher;
    // Every file URL now goes to the catcher's Open slot, so the click opens no real window.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    Open();
    QComboBox* cb = Ctl<QComboBox>("CbBg");
    // An empty folder gives the 8 presets plus "Bild laden …".
    EXPECT_EQ(cb->count(), 9);
    WritePicture(QDir(TAppSettings::BackgroundDir()).filePath(QStringLiteral("Stern.png")), 4, 4, Qt::black);
    EXPECT_EQ(cb->count(), 9);  // not before the list is read again

    QPushButton* button = Ctl<QPushButton>("BtnBgFolder");
    EXPECT_EQ(button->text(), QStringLiteral("Hintergrund-Ordner öffnen"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Unset right away, because the handler points at a stack object that must not outlive this
    // test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(catcher.Opened.size(), 1);
    EXPECT_EQ(catcher.Opened[0], QUrl::fromLocalFile(TAppSettings::BackgroundDir()));
    // Status field 3 tells the user when new pictures appear; the click has already read the list
    // again.
    EXPECT_EQ(F.Form->StatusBar()->Text(3),
              QStringLiteral("Neue Bilder erscheinen nach erneutem Öffnen der Hintergrundliste"));
    ASSERT_EQ(cb->count(), 10);
    EXPECT_EQ(cb->itemText(9), QStringLiteral("Bild: Stern"));
}

TEST_F(PropsTest, TurningTheLabelRescalesEveryElement)
{
    Open();
    TLabelElement* text = AddSelected(ekText, 8, 88, 368, 64);
    TLabelElement* dot = AddSelected(ekRect, 4, 12, 1, 1);
    Doc().Modified = false;

    // true means portrait, so nothing turns and the Modified flag stays clear.
    F.Form->SetOrientation(true);  // already portrait: nothing happens
    EXPECT_FALSE(Doc().Modified);

    ClickRadio("RgOrient", QStringLiteral("Querformat"));
    EXPECT_TRUE(Doc().Landscape);
    // To landscape, X and W scale by 0.625 and Y and H by 1.6: 8→5, 368→230, 88→140.8→141,
    // 64→102.4→102.
    EXPECT_EQ(QRect(text->X, text->Y, text->W, text->H), QRect(5, 141, 230, 102));
    // 4×0.625 = 2.5 gives 2, 12×1.6 = 19.2 gives 19, a width of 0.625 stays at the least size of
    // 1, and 1×1.6 gives 2.
    EXPECT_EQ(QRect(dot->X, dot->Y, dot->W, dot->H), QRect(2, 19, 1, 2));  // 2.5 rounds to 2
    EXPECT_EQ(text->FontSize, 32);
    EXPECT_TRUE(Doc().Modified);
    EXPECT_EQ(F.Form->StatusBar()->Text(3), QStringLiteral("Querformat"));
    // The buttons are found by caption; the lambda dereferences the found one, so that caption
    // must exist.
    const auto buttons = F.Form->findChildren<TModernButton*>();
    const auto button = [&](const QString& caption) {
        return *std::find_if(buttons.begin(), buttons.end(),
                             [&](TModernButton* b) { return b->Caption() == caption; });
    };
    EXPECT_TRUE(button(QStringLiteral("Querformat"))->Checked());
    EXPECT_FALSE(button(QStringLiteral("Hochformat"))->Checked());

    QTest::mouseClick(button(QStringLiteral("Hochformat")), Qt::LeftButton);
    EXPECT_FALSE(Doc().Landscape);
    EXPECT_EQ(Ctl<TRadioGroup>("RgOrient")->ItemIndex(), 0);
    // Back to portrait, the text returns exactly, for example 141×0.625 = 88.125 → 88. The dot
    // ends at 3,12,2,1: 2×1.6 = 3.2, 19×0.625 = 11.875, 1×1.6 = 1.6, 2×0.625 = 1.25.
    EXPECT_EQ(QRect(text->X, text->Y, text->W, text->H), QRect(8, 88, 368, 64));
    EXPECT_EQ(QRect(dot->X, dot->Y, dot->W, dot->H), QRect(3, 12, 2, 1));
    EXPECT_EQ(F.Form->StatusBar()->Text(3), QStringLiteral("Hochformat"));
}

TEST_F(PropsTest, TurningKeepsSizesAtLeastOneAndRefusesOverflow)
{
    Open();
    Doc().LengthMm = 1000;
    Doc().Landscape = true;
    // The label length is set to 1000 so the portrait factor is 8000/384.
    TLabelElement* thin = AddSelected(ekLine, 100, 0, 10, 384);
    F.Form->SetOrientation(true);
    // X 100 becomes 4.8 → 5, W 10 becomes 0.48 and is raised to 1, and H 384 becomes 8000.
    EXPECT_EQ(QRect(thin->X, thin->Y, thin->W, thin->H), QRect(5, 0, 1, 8000));

    // 2e9 dots times 8000/384 do not fit: the label stays as it was.
    thin->X = 2000000000;
    // The throw leaves the orientation and every field as they were: no element is half turned.
    EXPECT_THROW(F.Form->SetOrientation(false), EModelError);
    EXPECT_FALSE(Doc().Landscape);
    EXPECT_EQ(thin->X, 2000000000);
    EXPECT_EQ(thin->H, 8000);
}

TEST_F(PropsTest, UndoStepsOfThePanel)
{
    Open();
    AddSelected(ekText, 8, 8, 200, 60);
    // Counted after the element was added, so only the panel's steps below count.
    const int before = F.Form->UndoCount();

    // A burst of typing is one step; the background and the turn are one each.
    QTest::keyClicks(Ctl<QPlainTextEdit>("MemoText"), QStringLiteral("abc"));
    // Three keystrokes make one step.
    EXPECT_EQ(F.Form->UndoCount(), before + 1);
    Ctl<QComboBox>("CbBg")->setCurrentIndex(1);
    Ctl<QComboBox>("CbBg")->setCurrentIndex(4);
    EXPECT_EQ(F.Form->UndoCount(), before + 3);
    F.Form->SetOrientation(true);  // no turn, no step
    EXPECT_EQ(F.Form->UndoCount(), before + 3);
    F.Form->SetOrientation(false);
    EXPECT_EQ(F.Form->UndoCount(), before + 4);

    // Undo works in reverse: the turn, then the background from 4 back to 1, then from 1 back to
    // 0, and last the typed text.
    F.Form->Undo();
    EXPECT_FALSE(Doc().Landscape);
    EXPECT_EQ(Ctl<TRadioGroup>("RgOrient")->ItemIndex(), 0);
    F.Form->Undo();
    EXPECT_EQ(Doc().BgPreset, bpFrame);
    EXPECT_EQ(Ctl<QComboBox>("CbBg")->currentIndex(), 1);
    F.Form->Undo();
    F.Form->Undo();
    // The element stays, since adding it came before the counted steps; only its text is undone.
    ASSERT_EQ(Doc().Elements.Count(), 1);
    EXPECT_EQ(Doc().Elements[0]->Text, QString());
}

TEST_F(PropsTest, WheelOverAListWithoutFocusScrollsThePanelInstead)
{
    Open();
    QComboBox* cb = Ctl<QComboBox>("CbBg");
    // Focus is moved to the name field so the list has no focus.
    Ctl<QLineEdit>("EdDocName")->setFocus();
    // A delta of -120 is one notch downward, sent straight to the list.
    QWheelEvent wheel(QPointF(5, 5), cb->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cb, &wheel);
    // Index 0 is kept and the label is not marked as modified.
    EXPECT_EQ(cb->currentIndex(), 0);
    EXPECT_FALSE(Doc().Modified);
}

} // namespace

#include "properties_panel_test.moc"
