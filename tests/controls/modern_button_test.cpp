/*
 * Exercises TModernButton through ButtonFixture: its defaults, AutoWidth sizing, and the
 * background and text colour for each mix of accent, enabled, checked, hover and down. It also
 * covers how presses and drags change state and clicks, when the button repaints, and where icon
 * and caption land in the painted image. Colour checks read both the state getters and pixels of
 * Render, so state and painting must agree. Tests that must see only the caption pin the icon font
 * to none through IconFontPin. Its destructor restores detection for later tests.
 */
#include "button_fixture.h"
#include "controls/icon_font.h"
#include "controls/ui_font.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace col = modern_button_colors;

namespace {

// Keeps the icon font pinned for one test and restores detection afterwards.
struct IconFontPin {
    // An empty name means no icon font. The destructor passes nullopt to go back to the detected
    // name.
    explicit IconFontPin(const QString& name) { OverrideIconFontName(name); }
    ~IconFontPin() { OverrideIconFontName(std::nullopt); }
};

// A point well inside the rounded background and away from icon and caption.
QPoint BackgroundProbe(const TModernButton* b) { return QPoint(3, b->height() / 2); }

} // namespace

TEST(ModernButton, StartsAsAPlainNormalButton)
{
    ButtonFixture f;
    TModernButton* b = f.Btn();
    // 64 × 56 is the size before any AutoWidth call.
    EXPECT_EQ(b->size(), QSize(64, 56));
    EXPECT_EQ(b->Icon(), ikGlyph);
    EXPECT_EQ(b->Glyph(), 0);
    EXPECT_FALSE(b->Accent() || b->Checked() || b->Compact() || b->Hover() || b->Down());
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    bool hasBg = true;
    // The out parameter reports whether any background is painted. It starts true so the test sees
    // it being cleared.
    b->BackgroundColor(&hasBg);
    EXPECT_FALSE(hasBg) << "a button at rest has no background";

    // SetHint stores the text, but the tooltip stays empty until SetShowHint(true). The order here
    // checks that a hint set earlier is not lost.
    b->SetHint(QStringLiteral("Neues, leeres Etikett (Strg+N)"));
    EXPECT_TRUE(b->toolTip().isEmpty()) << "hints show only when ShowHint is on";
    b->SetShowHint(true);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Neues, leeres Etikett (Strg+N)"));
}

TEST(ModernButton, AutoWidthFollowsTheCaption)
{
    // The expected widths come from the same UiFont sizes the button uses: 9 points for compact
    // captions and 8 for normal ones. That keeps the cases valid whatever font is installed.
    const int w9 = QFontMetrics(UiFont(9)).horizontalAdvance(QStringLiteral("Einpassen"));
    const int w8 = QFontMetrics(UiFont(8)).horizontalAdvance(QStringLiteral("Speichern unter"));
    // Compact is 34 wide without a caption and text + 46 with one, at height 32. Normal is max(52,
    // text + 18) wide at height 56. A 40-pixel caption gives 86 compact or 58 normal.
    struct Case {
        bool compact;
        QString caption;
        QSize expected;
    } cases[] = {
        {true, QString(), QSize(34, 32)},
        {true, QStringLiteral("Einpassen"), QSize(w9 + 46, 32)},
        {false, QStringLiteral("Neu"), QSize(52, 56)},
        {false, QStringLiteral("Speichern unter"), QSize(std::max(52, w8 + 18), 56)},
    };
    // If "Speichern unter" measured 34 pixels or less, the last case would only repeat the
    // 52-pixel minimum.
    ASSERT_GT(w8 + 18, 52) << "the long caption must be the case that exceeds the minimum";
    for (const Case& c : cases) {
        ButtonFixture f;
        // Caption and compactness are set before AutoWidth, which sizes for the state at the time
        // of the call.
        f.Btn()->SetCaption(c.caption);
        f.Btn()->SetCompact(c.compact);
        f.Btn()->AutoWidth();
        EXPECT_EQ(f.Btn()->size(), c.expected) << c.caption.toStdString();
    }
}

TEST(ModernButton, BackgroundAndTextColourFollowTheState)
{
    // Bit flags let a case ask for hover, a press, or both, applied in that order.
    enum Step { None = 0, Hover = 1, Down = 2 };
    // A checked button keeps its colour under the mouse, but a press turns it to Pressed. A
    // disabled plain button gets no hover background. A disabled accent button keeps
    // AccentDisabled even when entered and pressed.
    struct Case {
        const char* name;
        bool accent, enabled, checked;
        int steps;
        std::optional<QColor> bg; // nullopt: no background
        QColor text;
    } cases[] = {
        {"rest", false, true, false, None, std::nullopt, col::Text},
        {"hover", false, true, false, Hover, col::Hover, col::Text},
        {"pressed", false, true, false, Hover | Down, col::Pressed, col::Text},
        {"disabled hover", false, false, false, Hover, std::nullopt, col::TextDisabled},
        {"checked", false, true, true, None, col::Checked, col::Text},
        {"checked under the mouse", false, true, true, Hover, col::Checked, col::Text},
        {"checked and pressed", false, true, true, Hover | Down, col::Pressed, col::Text},
        {"accent", true, true, false, None, col::Accent, col::White},
        {"accent hover", true, true, false, Hover, col::AccentHover, col::White},
        {"accent pressed", true, true, false, Hover | Down, col::AccentPressed, col::White},
        {"accent disabled, clicked", true, false, false, Hover | Down, col::AccentDisabled, col::White},
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        TModernButton* b = f.Btn();
        // All state is set before the events, so Enter and Press act on a button that is already
        // accent, checked or disabled.
        b->SetAccent(c.accent);
        b->SetChecked(c.checked);
        b->setEnabled(c.enabled);
        if (c.steps & Hover)
            f.Enter();
        if (c.steps & Down)
            f.Press();
        bool hasBg = false;
        const QColor bg = b->BackgroundColor(&hasBg);
        EXPECT_EQ(hasBg, c.bg.has_value()) << c.name;
        // The colour is compared only when both sides expect a background. A mismatch in hasBg is
        // already reported above.
        if (c.bg && hasBg) {
            EXPECT_EQ(bg, *c.bg) << c.name;
        }
        EXPECT_EQ(b->TextColor(), c.text) << c.name;

        // What is painted agrees with the state.
        const QImage img = f.Render();
        // The probe at x 3, mid-height, shows either the background colour or, with none, the
        // white Render fills in.
        const QColor probe = img.pixelColor(BackgroundProbe(b));
        EXPECT_EQ(probe, c.bg.value_or(QColor(Qt::white))) << c.name;
    }
}

TEST(ModernButton, CheckedButtonHasAnAccentBorder)
{
    ButtonFixture f;
    f.Btn()->SetChecked(true);
    f.Enter();
    const QImage img = f.Render();
    const int y = f.Btn()->height() / 2;
    // Columns 1 and width − 2 carry the border, while column 0 stays white, so the border is drawn
    // one pixel in from the edge.
    EXPECT_EQ(img.pixelColor(1, y), col::Accent);
    EXPECT_EQ(img.pixelColor(f.Btn()->width() - 2, y), col::Accent);
    EXPECT_EQ(img.pixelColor(0, y), QColor(Qt::white)) << "the outermost pixel stays free";
}

TEST(ModernButton, LeavingWhileHeldDropsThePressedStateUntilTheNextPress)
{
    ButtonFixture f;
    QSignalSpy clicks(f.Btn(), &TModernButton::clicked);
    f.Enter();
    f.Press();
    EXPECT_TRUE(f.Btn()->Down());
    // (200, 5) is far right of the 64-wide button. A held move there must clear both Down and
    // Hover.
    f.MoveHeld(QPoint(200, 5)); // dragged off the button
    EXPECT_FALSE(f.Btn()->Down());
    EXPECT_FALSE(f.Btn()->Hover());
    f.MoveHeld(QPoint(5, 5)); // and back on
    EXPECT_TRUE(f.Btn()->Hover());
    // Returning sets Hover again but not Down. The later release still emits one click, because
    // the left press began on the button and ends over it.
    EXPECT_FALSE(f.Btn()->Down()) << "coming back does not restore the pressed colour";
    f.Release();
    EXPECT_EQ(clicks.count(), 1) << "a left press released over the button is still a click";

    f.Press();
    EXPECT_TRUE(f.Btn()->Down());
    // A Leave event during a press clears Down and Hover, just as the drag off the button did.
    f.Leave();
    EXPECT_FALSE(f.Btn()->Down());
    EXPECT_FALSE(f.Btn()->Hover());
}

TEST(ModernButton, ClickNeedsALeftPressAndReleaseOverAnEnabledButton)
{
    // Each case presses at (5, 5) and releases at releaseAt. Only a left press and release inside
    // an enabled button counts as one click, and Down must be clear after every case.
    struct Case {
        const char* name;
        bool enabled;
        Qt::MouseButton button;
        QPoint releaseAt;
        int clicks;
    } cases[] = {
        {"left inside", true, Qt::LeftButton, QPoint(5, 5), 1},
        {"left released outside", true, Qt::LeftButton, QPoint(200, 5), 0},
        {"right button", true, Qt::RightButton, QPoint(5, 5), 0},
        {"disabled", false, Qt::LeftButton, QPoint(5, 5), 0},
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        f.Btn()->setEnabled(c.enabled);
        // These cases use QTest's mouse helpers instead of the fixture's, with the host shown
        // first.
        f.Host()->show();
        QSignalSpy clicks(f.Btn(), &TModernButton::clicked);
        QTest::mousePress(f.Btn(), c.button, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(f.Btn(), c.button, Qt::NoModifier, c.releaseAt);
        EXPECT_EQ(clicks.count(), c.clicks) << c.name;
        EXPECT_FALSE(f.Btn()->Down()) << c.name;
    }
}

TEST(ModernButton, RepaintsOnlyWhenTheLookChanges)
{
    // The filter counts Paint events reaching the button and never consumes them, since it returns
    // false.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    ButtonFixture f;
    f.Host()->show();
    // Waiting for exposure and draining events lets the initial paints happen before the filter is
    // installed, so they are not counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Host()));
    QApplication::processEvents();
    f.Btn()->installEventFilter(&counter);

    // The button starts unchecked, so this write must schedule no paint. processEvents delivers
    // anything that was queued.
    f.Btn()->SetChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "writing Checked with its current value";

    // EXPECT_GE is used because Qt may merge or repeat paints; at least one is required.
    f.Btn()->SetChecked(true);
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);

    counter.paints = 0;
    f.Btn()->SetCaption(QStringLiteral("Neu"));
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1) << "a new caption";

    counter.paints = 0;
    f.Btn()->setEnabled(false);
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1) << "disabling";
}

TEST(ModernButton, NormalCaptionSitsCentredUnderTheIcon)
{
    // With no icon font the glyph is not painted, so every dark pixel belongs to the caption.
    IconFontPin pin{QString()}; // only the caption draws dark pixels
    ButtonFixture f;
    TModernButton* b = f.Btn();
    b->SetCaption(QStringLiteral("Neu"));
    b->SetGlyph(0xE8A5);
    b->AutoWidth();
    // "Neu" is short, so AutoWidth gives the 52-pixel minimum.
    ASSERT_EQ(b->width(), 52);
    const QImage img = f.Render();
    // Tolerance 100 also catches anti-aliased caption pixels, so the bounds span the whole ink.
    const QRect ink = BoundsOf(img, img.rect(), col::Text, 100);
    ASSERT_FALSE(ink.isEmpty()) << "the caption is drawn";
    // The icon occupies the rows above 32, so the caption must start at or below that row.
    EXPECT_GE(ink.top(), 32) << "below the icon rectangle";
    // right() is inclusive, hence the +1. Ink from x 18 to 33 has its middle at 26, the centre of
    // 52.
    const double mid = (ink.left() + ink.right() + 1) / 2.0;
    EXPECT_NEAR(mid, b->width() / 2.0, 1.5);
}

TEST(ModernButton, CompactCaptionIsLeftAlignedBesideTheIcon)
{
    ButtonFixture f;
    TModernButton* b = f.Btn();
    b->SetCompact(true);
    b->SetIcon(ikFit);
    b->SetCaption(QStringLiteral("Einpassen"));
    b->AutoWidth();
    const QImage img = f.Render();
    // Icon rectangle is x 7..30, the caption starts at 35.
    const QRect icon = BoundsOf(img, QRect(0, 0, 33, 32), col::Text, 100);
    // The caption search starts at x 33, between the icon's right edge and the caption's start, so
    // the two bounds do not mix.
    const QRect text = BoundsOf(img, QRect(33, 0, b->width() - 33, 32), col::Text, 100);
    ASSERT_FALSE(icon.isEmpty());
    ASSERT_FALSE(text.isEmpty());
    // With the icon centred at x 19, the brackets reach 10 and the 2-pixel pen adds one more
    // pixel, giving 9.
    EXPECT_EQ(icon.left(), 19 - 9 - 1) << "the fit brackets span cx-9 with a 2-pixel pen";
    // The 35 to 37 range allows the first letter's ink to begin a pixel or two after the caption's
    // origin.
    EXPECT_GE(text.left(), 35);
    EXPECT_LE(text.left(), 37);
    // Row 16 is the middle of the 32-pixel height.
    EXPECT_NEAR((text.top() + text.bottom()) / 2.0, 16, 2.0) << "vertically centred";
}

TEST(ModernButton, LongCaptionIsCutWithAnEllipsis)
{
    ButtonFixture f;
    f.Btn()->SetCaption(QStringLiteral("Eine viel zu lange Beschriftung"));
    // DisplayedCaption is the text that will be painted. A caption too wide for the button ends in
    // U+2026.
    const QString shown = f.Btn()->DisplayedCaption();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The cut text must fit 64 − 2 − 4 = 58 pixels when measured in CaptionFont.
    EXPECT_LE(QFontMetrics(f.Btn()->CaptionFont()).horizontalAdvance(shown), 64 - 2 - 4);

    f.Btn()->SetCaption(QStringLiteral("A&B"));
    // "&" passes through unchanged, so it is not taken as a mnemonic marker, and a short caption
    // is not cut.
    EXPECT_EQ(f.Btn()->DisplayedCaption(), QStringLiteral("A&B")) << "no mnemonic, nothing cut";
}

// Each line drawing, in a compact button without caption (34 x 32, centre
// (17, 16)): one pixel on its outline must carry ink, one inside must not.
TEST(ModernButton, LineIconsAreDrawnAroundTheCentre)
{
    // Offsets count from the centre (17, 16). ikRect has ink at (9, 16) on its left side and white
    // at the centre. ikFit has ink at its corner (8, 8).
    struct Case {
        TIconKind icon;
        QPoint ink;   // relative to the centre
        QPoint blank; // relative to the centre
    } cases[] = {
        {ikRect, {-8, 0}, {0, 0}},      {ikRect, {8, 0}, {0, -3}},
        {ikEllipse, {0, -7}, {0, 0}},   {ikEllipse, {8, 0}, {3, -3}},
        {ikLine, {0, 0}, {-6, -6}},     {ikPortrait, {-6, 0}, {-4, -2}},
        {ikPortrait, {0, -4}, {0, -6}}, {ikLandscape, {-9, 0}, {-7, 0}},
        {ikLandscape, {0, 2}, {0, 4}},  {ikFit, {-9, -8}, {0, 0}},
        {ikFit, {9, 8}, {0, 8}},
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        f.Btn()->SetCompact(true);
        f.Btn()->SetIcon(c.icon);
        f.Btn()->AutoWidth();
        // A compact button without caption auto-sizes to 34 × 32, which the centre (17, 16)
        // assumes.
        ASSERT_EQ(f.Btn()->size(), QSize(34, 32));
        const QImage img = f.Render();
        const QPoint centre(17, 16);
        const QColor ink = img.pixelColor(centre + c.ink);
        const QColor blank = img.pixelColor(centre + c.blank);
        // Lightness below 160 accepts anti-aliased ink. The blank pixel must be exactly white, so
        // any stray stroke fails.
        EXPECT_LT(ink.lightness(), 160) << "icon " << c.icon << " at " << c.ink.x() << "," << c.ink.y();
        EXPECT_EQ(blank, QColor(Qt::white)) << "icon " << c.icon << " at " << c.blank.x() << "," << c.blank.y();
    }
}

TEST(ModernButton, GlyphNeedsAnIconFontButTheCaptionDoesNot)
{
    // The icon band covers rows 5 to 30 and the caption band rows 32 to 54, both one pixel in from
    // the sides of the 64-wide button.
    const QRect iconArea(1, 5, 62, 26);
    const QRect captionArea(1, 32, 62, 23);
    {
        IconFontPin pin{QString()};
        ButtonFixture f;
        f.Btn()->SetGlyph(0xE749);
        f.Btn()->SetCaption(QStringLiteral("Drucken"));
        const QImage img = f.Render();
        EXPECT_EQ(CountNear(img, iconArea, col::Text, 100), 0) << "no symbol without an icon font";
        EXPECT_GT(CountNear(img, captionArea, col::Text, 100), 10) << "the caption is still drawn";
    }
    // Once the pin's scope has ended, detection is back. With no icon font found, the rest of the
    // test is skipped.
    const QString font = IconFontName();
    if (font.isEmpty())
        GTEST_SKIP() << "no icon font on this machine";
    ButtonFixture f;
    f.Btn()->SetGlyph(0xE749);
    const QImage img = f.Render();
    // More than 20 dark pixels in the icon band show that the symbol was painted with the detected
    // font.
    EXPECT_GT(CountNear(img, iconArea, col::Text, 100), 20) << "the symbol of " << font.toStdString();
}
