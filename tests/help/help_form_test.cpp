/*
 * Tests drive the help dialog made by THelpForm::CreateHelp and ShowHelpWindow, reaching its
 * widgets by object name: the tab widget "Pages" with one read-only text browser per page, a
 * header with title, tagline, version, logo and web link, and a footer with the website and close
 * buttons. Small helpers create the form, find tabs, page views and named children, and count
 * headings by their bold blue format. UrlRecorder swaps the global URL opener for a recorder while
 * it lives, so the link test never starts a browser. Most cases build a fresh form, so one case
 * leaves nothing behind for the next.
 */
#include "controls/modern_button.h"
#include "help/help_form.h"
#include "help/maker_website.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Records every web address the window asks to open instead of starting a browser.
struct UrlRecorder {
    // Addresses in the order the opener received them; the link test checks both their count and
    // each value.
    std::vector<QUrl> opened;
    UrlRecorder()
    {
        // Every address is recorded and reported as opened with true.
        SetUrlOpener([this](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
    }
    // The opener captures this, so it must be cleared before the recorder and its vector are
    // destroyed.
    ~UrlRecorder() { SetUrlOpener({}); }
};

// The unique_ptr deletes the form at the end of each case; where an owner is passed, the owner is
// declared first, so the form is destroyed before it.
std::unique_ptr<THelpForm> Create(int startPage = 0, QWidget* owner = nullptr)
{
    return std::unique_ptr<THelpForm>(THelpForm::CreateHelp(owner, startPage));
}

// Null if no child is named "Pages"; callers that go on to use the result check it with ASSERT_NE
// first or rely on an earlier check.
QTabWidget* Tabs(QWidget* form) { return form->findChild<QTabWidget*>(u"Pages"_s); }

// Takes the first QTextBrowser below the page widget, which assumes each tab holds exactly one
// view.
QTextBrowser* View(QWidget* form, int page)
{
    return Tabs(form)->widget(page)->findChild<QTextBrowser*>();
}

// A missing child is only a non-fatal failure that names it, and null is still returned, so
// callers assert before dereferencing.
template <class T>
T* Child(QWidget* form, const QString& name)
{
    T* w = form->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Only the first fragment of each paragraph is looked at, so a heading is a paragraph that begins
// bold in the colour (0,120,215); bold text later in a paragraph does not count.
int BoldBlueBlocks(QTextDocument* doc)
{
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextCharFormat f = b.begin().fragment().charFormat();
        n += (f.fontWeight() >= QFont::Bold && f.foreground().color() == QColor(0, 120, 215)) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(HelpForm, PagesShowTheirTextsWithHeadingsInBlue)
{
    // headings is the exact number of heading paragraphs expected; 0 means only "at least two" is
    // checked, as on the licence page.
    struct Page {
        QString title;
        int headings;
        std::vector<QString> texts;
    } pages[] = {
        {u"Erste Schritte"_s, 3,
         {u"Willkommen bei MIRVO Pellwerk"_s,
          u"Drucken: Anzahl der Kopien wählen und auf den blauen Knopf \"Drucken\" klicken."_s,
          u"Tipp: Die Handy-App des Druckers vorher schließen – Bluetooth LE erlaubt nur eine Verbindung."_s,
          u"Ordner-Symbol: öffnet den Vorlagenordner im Explorer"_s}},
        {u"Bedienung"_s, 4,
         {u"Elemente bearbeiten"_s, u"{DATUM}\theutiges Datum, z. B. 30.11.2026"_s,
          u"{NR}\tlaufende Nummer bei mehreren Kopien (1, 2, 3 …)"_s, u"{NR:10+5}\tzählt in Schritten: 10, 15, 20 …"_s,
          u"{DATUM+6M:MM/JJJJ}\tbeides zusammen, z. B. 05/2027"_s, u"{KW}\tKalenderwoche nach ISO 8601 (1 bis 53)"_s,
          u"Rechts unter \"Position & Größe\" lassen sich alle Werte pixelgenau eingeben (8 px = 1 mm)."_s,
          u"\"Vorschau\" zeigt genau die Punkte, die der Drucker setzen wird."_s}},
        {u"Tastenkürzel"_s, 2,
         {u"F1\tdiese Hilfe"_s, u"Umschalt + Pfeil\tAuswahl um 8 px (1 mm) verschieben"_s,
          u"Doppelklick\tText bearbeiten bzw. Bild ersetzen"_s}},
        {u"Drucker & Tipps"_s, 3,
         {u"Drucker & Druckqualität"_s,
          u"Paketgröße 180 Byte ist unter Windows schnell; bei Abbrüchen auf 20 senken."_s,
          u"\"Überhitzt\": kurz abkühlen lassen, dann weiterdrucken."_s, u"Mehr Informationen"_s,
          MakerWebsite()}},
        {u"Lizenz"_s, 0, {u"privaten Gebrauch"_s, u"sendet keine Daten"_s}},
    };
    auto form = Create();
    QTabWidget* tabs = Tabs(form.get());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < 5; ++i) {
        const Page& p = pages[i];
        // The tab label stores "&&" so that Qt shows a literal & instead of a shortcut underline;
        // undoing it makes the label comparable with the plain title.
        EXPECT_EQ(tabs->tabText(i).replace(u"&&"_s, u"&"_s), p.title) << "a doubled & shows as one";
        QTextBrowser* view = View(form.get(), i);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->frameShape(), QFrame::NoFrame);
        const QString text = view->document()->toPlainText();
        for (const QString& t : p.texts)
            EXPECT_TRUE(text.contains(t)) << p.title.toStdString() << ": " << t.toStdString();
        if (p.headings > 0) {
            EXPECT_EQ(BoldBlueBlocks(view->document()), p.headings) << p.title.toStdString();
        } else {
            EXPECT_GE(BoldBlueBlocks(view->document()), 2) << "the licence page has headings too";
        }
        EXPECT_EQ(view->textCursor().position(), 0) << "pages open at their top";
    }
}

// The owner's fixed geometry gives the centring check a known target: right edge 1499 and bottom
// 959 put its centre at (799, 529), so a 760 × 620 form must have its top-left corner at (420,
// 220).
TEST(HelpForm, WindowHeaderAndFooterAreLaidOut)
{
    QWidget owner;
    owner.setGeometry(100, 100, 1400, 860);
    auto form = Create(0, &owner);
    EXPECT_EQ(form->windowTitle(), u"Hilfe – MIRVO Pellwerk"_s);
    EXPECT_EQ(form->size(), QSize(760, 620));
    EXPECT_EQ(form->minimumSize(), QSize(560, 420));
    EXPECT_TRUE(form->isModal());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(243, 243, 243));
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form->geometry().center(), owner.geometry().center()) << "centred on the owner";

    auto* header = Child<QWidget>(form.get(), u"Header"_s);
    auto* footer = Child<QWidget>(form.get(), u"Footer"_s);
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(header->height(), 124);
    EXPECT_EQ(footer->height(), 52);
    EXPECT_EQ(header->palette().color(QPalette::Window), QColor(Qt::white));

    // An empty text means the label's text is not compared; the version label is checked for "1.0"
    // separately below.
    struct LabelCase {
        const char* name;
        QRect geometry;
        QString text;
        QColor colour;
    } labels[] = {
        {"Title", QRect(136, 14, 400, 36), u"MIRVO Pellwerk"_s, QColor(32, 32, 32)},
        {"Tagline", QRect(138, 54, 400, 20), u"Aufkleber-Editor für Thermo-Minidrucker"_s, QColor(112, 112, 112)},
        {"Version", QRect(138, 76, 560, 18), QString(), QColor(112, 112, 112)},
    };
    for (const LabelCase& l : labels) {
        auto* label = Child<QLabel>(form.get(), QString::fromLatin1(l.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), l.geometry) << l.name;
        if (!l.text.isEmpty()) {
            EXPECT_EQ(label->text(), l.text) << l.name;
        }
        EXPECT_EQ(label->palette().color(QPalette::WindowText), l.colour) << l.name;
        // The rendered text width must not exceed the label's width, so nothing is clipped.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), l.geometry.width()) << l.name << " fits";
    }
    EXPECT_TRUE(Child<QLabel>(form.get(), u"Version"_s)->text().contains(u"1.0"_s));

    auto* logo = Child<QLabel>(form.get(), u"Logo"_s);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->geometry(), QRect(18, 12, 100, 100));
    ASSERT_FALSE(logo->pixmap().isNull()) << "the logo resource is linked in";
    // deviceIndependentSize divides by the pixel ratio, so a high-DPI logo is measured in logical
    // pixels.
    EXPECT_LE(logo->pixmap().deviceIndependentSize().width(), 100);
    EXPECT_LE(logo->pixmap().deviceIndependentSize().height(), 100);

    auto* web = Child<TModernButton>(form.get(), u"WebsiteButton"_s);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->Compact());
    EXPECT_EQ(web->Glyph(), 0xE774);
    EXPECT_EQ(web->Caption(), u"Webseite öffnen"_s);
    EXPECT_EQ(web->toolTip(), MakerWebsite());
    EXPECT_EQ(web->pos(), QPoint(12, 10));
    EXPECT_EQ(web->height(), 32);

    auto* close = Child<QPushButton>(form.get(), u"CloseButton"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), u"Schließen"_s);
    EXPECT_EQ(close->size(), QSize(110, 30));
    EXPECT_TRUE(close->isDefault());
    // Growing and then shrinking to the minimum width checks that the button follows the right
    // edge both ways; show and processEvents let the layout run first. At width 760 the footer
    // spans the form, so x = 636, leaving 14 px right of the 110 px button.
    for (int width : {760, 1000, 560}) {
        form->resize(width, 620);
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(close->pos(), QPoint(footer->width() - 124, 11)) << "anchored to the right at width " << width;
    }
}

TEST(HelpForm, StartPageSelectsAValidPageOnly)
{
    struct Case {
        int start;
        int shown;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
    for (const Case& c : cases) {
        auto form = Create(c.start);
        EXPECT_EQ(Tabs(form.get())->currentIndex(), c.shown) << c.start;
    }
    auto form = Create(3);
    // The tab label keeps the doubled & that Qt shows as one.
    EXPECT_EQ(Tabs(form.get())->tabText(3), u"Drucker && Tipps"_s);
}

TEST(HelpForm, EscAndEnterCloseWithOk)
{
    struct Case {
        const char* name;
        Qt::Key key;
        bool focusOnTabs;
    } cases[] = {
        {"Esc in the text", Qt::Key_Escape, false},
        {"Enter in the text", Qt::Key_Enter, false},
        {"Return in the text", Qt::Key_Return, false},
        {"Esc on the tabs", Qt::Key_Escape, true},
        {"Return on the tabs", Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        auto form = Create();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The cast gives both branches of the conditional the common type QWidget*.
        QWidget* target = c.focusOnTabs ? static_cast<QWidget*>(Tabs(form.get())->tabBar()) : View(form.get(), 0);
        target->setFocus();
        QApplication::processEvents();
        // The result is reset to -1 first, so Accepted can only come from the key press.
        form->setResult(-1);
        QTest::keyClick(target, c.key);
        EXPECT_FALSE(form->isVisible()) << c.name;
        EXPECT_EQ(form->result(), QDialog::Accepted) << c.name;
    }
}

TEST(HelpForm, ShowHelpWindowRunsModallyAndFreesTheWindow)
{
    QWidget owner;
    bool sawModal = false;
    // A zero-delay timer fires only once ShowHelpWindow's modal loop processes events; it checks
    // which widget is modal and closes it with Esc, which lets ShowHelpWindow return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        sawModal = modal && modal->objectName() == u"HelpForm"_s;
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    ShowHelpWindow(&owner, 2);
    EXPECT_TRUE(sawModal);
    // After the modal loop ends, no THelpForm child remains under the owner.
    EXPECT_EQ(owner.findChild<THelpForm*>(), nullptr) << "freed when the modal loop ends";
}

TEST(HelpForm, WebLinksOpenTheMakersSite)
{
    UrlRecorder urls;
    auto form = Create(3);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    auto* web = Child<TModernButton>(form.get(), u"WebsiteButton"_s);
    ASSERT_NE(web, nullptr);
    // (5, 5) lies inside the button, so the click lands on it.
    QTest::mouseClick(web, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    auto* link = Child<QLabel>(form.get(), u"WebLink"_s);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->geometry(), QRect(138, 96, 200, 20));
    // Emitting the signal directly skips locating the link text inside the label.
    emit link->linkActivated(MakerWebsite());

    // The address in the "Mehr Informationen" paragraph is a link as well.
    QTextBrowser* view = View(form.get(), 3);
    QTextCursor found = view->document()->find(MakerWebsite());
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.charFormat().anchorHref(), MakerWebsite());
    // Three routes lead to the site: the button, the header link and the page anchor, so exactly
    // three recorded addresses are expected.
    emit view->anchorClicked(QUrl(found.charFormat().anchorHref()));

    ASSERT_EQ(urls.opened.size(), 3u);
    for (const QUrl& u : urls.opened)
        EXPECT_EQ(u, QUrl(MakerWebsite()));
    EXPECT_TRUE(form->isVisible()) << "opening the site leaves the help open";
}

TEST(HelpForm, LogoPictureIsOptional)
{
    const std::optional<QImage> logo = LoadLogoPng();
    // The call without an argument loads the built-in logo; the two below must yield nullopt
    // rather than a null image.
    ASSERT_TRUE(logo.has_value());
    EXPECT_FALSE(logo->isNull());
    EXPECT_EQ(LoadLogoPng(u":/NO_SUCH_LOGO"_s), std::nullopt) << "missing resource";
    EXPECT_EQ(LoadLogoPng(u":/MIRVO_LOGO"_s), std::nullopt) << "a resource that is no PNG picture";
}
