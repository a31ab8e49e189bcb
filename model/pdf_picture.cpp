/*
 * Opens a PDF with Poppler and draws one chosen page at an exact dot size as a label picture. The
 * constructor loads and checks the file, SelectPage picks a page counted from 1, NaturalSize gives
 * its size in printer dots and Render draws it. During a drawing two guards share the work.
 * ShouldStop, polled by Poppler, stops on a cancel or after the time limit. TOverrunWatchdog, on
 * its own thread, ends the process through the overrun handler when Poppler does not stop by
 * itself.
 */
#include "model/pdf_picture.h"

#include "model/model_error.h"
#include "model/picture_decode.h"
#include "model/render_cancel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>

#include <poppler-qt6.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>


namespace {

// Poppler reports every oddity of a damaged file on the debug channel; the
// user gets one German message instead.
void Quiet(const QString&, const QVariant&) {}

QSizeF PageSizePt(const Poppler::Document& Doc, int Page)
{
    // Pages here are counted from 1 and Poppler's from 0; a missing page gives an empty size.
    const std::unique_ptr<Poppler::Page> P = Doc.page(Page - 1);
    return P ? P->pageSizeF() : QSizeF();
}

// Shared by Render and ShouldStop through a pointer carried in the QVariant. Both flags stay set
// once set, so after the drawing Render can tell why it stopped.
struct TDrawWatch {
    QElapsedTimer Clock;
    int LimitMs = 0;
    bool TimedOut = false;
    bool Cancelled = false;
};

bool ShouldStop(const QVariant& Closure)
{
    auto* W = reinterpret_cast<TDrawWatch*>(Closure.value<quintptr>());
    W->Cancelled = W->Cancelled || RenderCancelled();
    W->TimedOut = W->TimedOut || (W->LimitMs > 0 && W->Clock.elapsed() > W->LimitMs);
    return W->Cancelled || W->TimedOut;
}

// Ends the process through the installed handler when a page outlasts its
// time or a cancel comes while Poppler draws forms that never ask.
class TOverrunWatchdog {
public:
    TOverrunWatchdog(int LimitMs, const QString& Message) : FMessage(Message.toUtf8())
    {
        if (!DrawOverrunHandler())
            return;
        // The thread is started only when a handler is installed; it captures this, which is why
        // copying is deleted.
        FThread = std::thread([this, LimitMs] {
            QElapsedTimer clock;
            clock.start();
            std::unique_lock lock(FMutex);
            while (!FDone) {
                // Wakes every 100 ms to check, or at once when the destructor sets FDone.
                FWake.wait_for(lock, std::chrono::milliseconds(100));
                if (FDone)
                    break;
                // Poppler's own check gets the first chance at the limit.
                if (RenderCancelled())
                    DrawOverrunHandler()(RenderCancelledMessage().toUtf8().constData());
                if (LimitMs > 0 && clock.elapsed() > LimitMs + 2000)
                    DrawOverrunHandler()(FMessage.constData());
            }
        });
    }
    ~TOverrunWatchdog()
    {
        if (!FThread.joinable())
            return;
        {
            std::lock_guard lock(FMutex);
            // FDone is set under the lock so the thread cannot miss it between its check and its
            // wait. The join keeps the thread from outliving FMessage and the object it captures.
            FDone = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    TOverrunWatchdog(const TOverrunWatchdog&) = delete;
    TOverrunWatchdog& operator=(const TOverrunWatchdog&) = delete;

private:
    QByteArray FMessage;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;
};

}  // namespace

TPdfPicture::TPdfPicture(const QString& FileName) : FName(QFileInfo(FileName).fileName())
{
    // Installed before loading, so the messages of a damaged file are swallowed from the start.
    Poppler::setDebugErrorFunction(Quiet, QVariant());
    FDoc = Poppler::Document::load(FileName);
    if (!FDoc)
        throw EModelError(
            QStringLiteral("Die PDF-Datei \"%1\" kann nicht gelesen werden (beschädigte Datei)").arg(FName));
    if (FDoc->isLocked())
        throw EModelError(
            QStringLiteral("Die PDF-Datei \"%1\" ist verschlüsselt und kann nicht geöffnet werden").arg(FName));
    FPageCount = FDoc->numPages();
    if (FPageCount <= 0)
        throw EModelError(QStringLiteral("Die PDF-Datei \"%1\" enthält keine Seite").arg(FName));
    FDoc->setRenderHint(Poppler::Document::Antialiasing);
    FDoc->setRenderHint(Poppler::Document::TextAntialiasing);
}

TPdfPicture::~TPdfPicture() = default;

void TPdfPicture::SelectPage(int Page)
{
    if (Page < 1 || Page > FPageCount)
        throw EModelError(QStringLiteral("Die PDF-Datei \"%1\" hat keine Seite %2 (Seiten 1 bis %3)")
                              .arg(FName)
                              .arg(Page)
                              .arg(FPageCount));
    FPage = Page;
}

QSizeF TPdfPicture::NaturalSize() const
{
    const QSizeF Pt = PageSizePt(*FDoc, FPage);
    if (Pt.isEmpty())
        throw EModelError(QStringLiteral("Die Seite %1 der PDF-Datei \"%2\" ist leer").arg(FPage).arg(FName));
    // PDF sizes are in points, 72 per inch, so a side of 72 pt becomes kPrinterDpi dots.
    return Pt * (kPrinterDpi / 72.0);
}

QImage TPdfPicture::Render(QSize Dots) const
{
    // At least one dot per side, so the resolutions below are never zero.
    Dots = Dots.expandedTo(QSize(1, 1));
    const QString What = QStringLiteral("Die Seite %1 der PDF-Datei \"%2\"").arg(FPage).arg(FName);
    CheckPictureSize(Dots.width(), Dots.height(), What);
    const std::unique_ptr<Poppler::Page> P = FDoc->page(FPage - 1);
    const QSizeF Pt = P ? P->pageSizeF() : QSizeF();
    if (Pt.isEmpty())
        throw EModelError(QStringLiteral("%1 ist leer").arg(What));
    // One resolution per axis puts the page onto exactly Dots. Poppler asks
    // between drawing operations whether to go on: a page of nested forms
    // that would take hours stops at the time limit, a cancel at once.
    TDrawWatch Watch;
    Watch.Clock.start();
    Watch.LimitMs = PageTimeLimitMs();
    const QString Overrun = QStringLiteral("%1 braucht zu lange zum Zeichnen (mehr als %2 s) und wird nicht gedruckt")
                                .arg(What)
                                .arg(Watch.LimitMs / 1000.0);
    // Lives until Render returns, so it covers the whole renderToImage call and stops its thread
    // right after.
    const TOverrunWatchdog Watchdog(Watch.LimitMs, Overrun);
    // Resolution per axis = dots * 72 / points: a page 144 pt wide drawn 400 dots wide gets 200
    // dpi across.
    QImage Page = P->renderToImage(Dots.width() * 72.0 / Pt.width(), Dots.height() * 72.0 / Pt.height(), 0, 0,
                                   Dots.width(), Dots.height(), Poppler::Page::Rotate0, nullptr, nullptr, ShouldStop,
                                   QVariant::fromValue(reinterpret_cast<quintptr>(&Watch)));
    // The stop flags are tested before the null check, so a stopped drawing is reported as a
    // cancel or an overrun, not as a drawing failure.
    if (Watch.Cancelled)
        throw EModelError(RenderCancelledMessage());
    if (Watch.TimedOut)
        throw EModelError(Overrun);
    if (Page.isNull())
        throw EModelError(QStringLiteral("%1 kann nicht gezeichnet werden").arg(What));
    if (Page.size() == Dots)
        return OnWhite(Page);
    // A rounding dot short: the rest is white paper.
    QImage Exact(Dots, QImage::Format_RGB32);
    Exact.fill(Qt::white);
    QPainter(&Exact).drawImage(0, 0, Page);
    return Exact;
}
