// PDF pages that would draw for hours: stopped at the page's time limit with
// a message, or at once by a cancel, while Poppler is still drawing; the
// next page draws as usual. (Forms nested deep, which Poppler never asks
// about, are ended by the programs' watchdog: see the print queue's test.)

#include "model/model_error.h"
#include "model/pdf_picture.h"
#include "model/render_cancel.h"

#include "document_fixtures.h"
#include "model_fixtures.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using PdfTime = TModelFileTest;

std::atomic<qint64> GCancelAtMs{-1};
QElapsedTimer GSince;

bool CancelLater()
{
    return GCancelAtMs.load() >= 0 && GSince.elapsed() >= GCancelAtMs.load();
}

struct TCase {
    const char* Label;
    qint64 Ops;
    int LimitMs;
    qint64 CancelAtMs;  // -1: no cancel
    const char* Want;
};

TEST_F(PdfTime, AHostilePageStopsAtItsLimitOrAtACancel)
{
    const TCase Cases[] = {
        {"forty million fills", 40000000, 1500, -1, "braucht zu lange zum Zeichnen (mehr als 1.5 s)"},
        {"the same cut short by a cancel", 40000000, 60000, 300, "Abgebrochen"},
        {"forty million fills, a shorter limit", 40000000, 1000, -1, "braucht zu lange zum Zeichnen (mehr als 1 s)"},
    };
    SetRenderCancelCheck(CancelLater);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        const QString File = Path(QStringLiteral("formen.pdf"));
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(LongContentPdf(C.Ops));
        F.close();
        SetPageTimeLimitMs(C.LimitMs);
        GCancelAtMs = C.CancelAtMs;
        GSince.start();
        TPdfPicture Pdf(File);
        QElapsedTimer Clock;
        Clock.start();
        const QString Error = ErrorOf([&] { Pdf.Render(QSize(384, 282)); });
        EXPECT_TRUE(Error.contains(QString::fromUtf8(C.Want))) << Error.toStdString();
        // Stopped while drawing: well within a few seconds of the limit or
        // the cancel, not after the page's hours of fills.
        EXPECT_LT(Clock.elapsed(), (C.CancelAtMs >= 0 ? C.CancelAtMs : C.LimitMs) + 10000);
        GCancelAtMs = -1;

        // The next page draws as usual.
        const QString Good = Path(QStringLiteral("gut.pdf"));
        QFile G(Good);
        ASSERT_TRUE(G.open(QIODevice::WriteOnly));
        G.write(PdfDocument({{QSizeF(48, 30), {QRectF(0, 0, 0.5, 1)}}}));
        G.close();
        const QImage Page = TPdfPicture(Good).Render(QSize(384, 240));
        EXPECT_GT(DarkShare(Page, QRect(10, 10, 150, 200)), 0.9);
    }
    SetRenderCancelCheck(nullptr);
    SetPageTimeLimitMs(20000);
}

}  // namespace
