/*
 * Builds test inputs in memory: a JPEG with an EXIF orientation segment spliced in, SVG text, gzip
 * bytes, PDFs drawn through QPdfWriter or written by hand (one encrypted, one of nested form
 * XObjects, one with a very long compressed content stream), and DarkShare, which measures how
 * dark a region of a rendered image is. The hand-written PDFs share one layout: header, objects
 * numbered from 1, a cross-reference table of 20-byte entries with 10-digit offsets, and a trailer
 * naming object 1 as the root. Failures of zlib or the image writer throw std::runtime_error.
 */
#include "document_fixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>
#include <zlib.h>

// Orientation is stored through char(), so only values that fit in one byte survive.
QByteArray JpegWithOrientation(const QImage& Img, int Orientation)
{
    QByteArray Jpeg;
    QBuffer Buf(&Jpeg);
    Buf.open(QIODevice::WriteOnly);
    QImageWriter W(&Buf, "jpeg");
    W.setQuality(95);
    if (!W.write(Img))
        throw std::runtime_error("cannot write JPEG");
    // APP1 "Exif": a big-endian TIFF header and one IFD with tag 0x0112.
    const char Exif[] = {'\xFF', '\xE1', 0, 34,  'E', 'x', 'i', 'f', 0, 0,   'M', 'M', 0, 0x2A, 0, 0, 0,
                         8,      0,      1, 0x01, 0x12, 0, 3,   0,   0, 0,   1,   0,   char(Orientation),
                         0,      0,      0, 0,    0,    0};
    Jpeg.insert(2, QByteArray(Exif, sizeof Exif));  // right after the start-of-image marker
    return Jpeg;
}

// Width and height repeat the viewBox numbers, so one user unit is one unit of the stated size.
// Body is substituted last, so any % signs in it are not taken as placeholders.
QByteArray SvgDocument(double ViewW, double ViewH, const QString& Body)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                          "%3</svg>\n")
        .arg(ViewW)
        .arg(ViewH)
        .arg(Body)
        .toUtf8();
}

QByteArray Gzip(const QByteArray& Data)
{
    z_stream Z{};
    // windowBits 15 + 16 asks zlib for a gzip header and trailer instead of a zlib wrapper.
    if (deflateInit2(&Z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)  // +16: gzip wrapper
        throw std::runtime_error("deflateInit2");
    // deflateBound plus a margin is enough room for one Z_FINISH call to complete; anything but
    // Z_STREAM_END below means the stream did not finish.
    QByteArray Out(int(deflateBound(&Z, uLong(Data.size())) + 32), '\0');
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
    Z.avail_in = uInt(Data.size());
    Z.next_out = reinterpret_cast<Bytef*>(Out.data());
    Z.avail_out = uInt(Out.size());
    const int Rc = deflate(&Z, Z_FINISH);
    const auto Written = Z.total_out;
    deflateEnd(&Z);
    if (Rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    Out.resize(int(Written));
    return Out;
}

QByteArray PdfDocument(const std::vector<TPdfPageSpec>& Pages)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter W(&Buf);
        W.setResolution(300);
        W.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter P;
        for (size_t I = 0; I < Pages.size(); ++I) {
            // Each page's size is set before the painter begins on the first page or before
            // newPage for later ones, so every page gets its own size.
            W.setPageSize(QPageSize(Pages[I].SizeMm, QPageSize::Millimeter));
            if (I == 0)
                P.begin(&W);
            else
                W.newPage();
            // Black rectangles are given as fractions of the page and scaled by its size in device
            // units at 300 dpi: a 100 mm wide page is about 1181 units, so x = 0.5, width 0.5
            // fills its right half.
            const double PW = W.width(), PH = W.height();
            for (const QRectF& R : Pages[I].Black)
                P.fillRect(QRectF(R.x() * PW, R.y() * PH, R.width() * PW, R.height() * PH), Qt::black);
        }
        P.end();
    }
    return Bytes;
}

QByteArray EncryptedPdf()
{
    const QByteArray Hash32(32, '\x5A');  // neither the owner's nor the user's hash of an empty password
    const QByteArray Hex = Hash32.toHex().toUpper();
    const QList<QByteArray> Objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
        "<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" + Hex + "> /U <" + Hex + "> >>",
    };
    QByteArray Pdf = "%PDF-1.4\n";
    QList<int> Offsets;
    for (int I = 0; I < Objects.size(); ++I) {
        // Offsets are taken before each "N 0 obj" line, which is where the cross-reference entries
        // must point.
        Offsets.append(int(Pdf.size()));
        Pdf += QByteArray::number(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
    }
    const int Xref = int(Pdf.size());
    Pdf += "xref\n0 " + QByteArray::number(Objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int Off : Offsets)
        Pdf += QByteArray::number(Off).rightJustified(10, '0') + " 00000 n \n";
    Pdf += "trailer\n<< /Size " + QByteArray::number(Objects.size() + 1) +
           " /Root 1 0 R /Encrypt 4 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
           "<0123456789ABCDEF0123456789ABCDEF>] >>\nstartxref\n" +
           QByteArray::number(Xref) + "\n%%EOF\n";
    return Pdf;
}

// The rectangle is clipped to the image first, and an empty overlap gives 0; a pixel is dark when
// its gray value is below 128. Area is computed in qint64 so large regions do not overflow; 25
// dark pixels in a 10 × 10 area give 0.25.
double DarkShare(const QImage& Img, const QRect& Rect)
{
    const QRect R = Rect & Img.rect();
    if (R.isEmpty())
        return 0;
    qint64 Dark = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            Dark += qGray(Img.pixel(X, Y)) < 128;
    return double(Dark) / (qint64(R.width()) * R.height());
}

namespace {

// A PDF file of the given objects, numbered from 1 (the first is the catalog),
// with the cross-reference table a reader expects.
QByteArray PdfOfObjects(const QList<QByteArray>& Objects)
{
    QByteArray Pdf = "%PDF-1.4\n";
    QList<qsizetype> Offsets;
    for (int I = 0; I < Objects.size(); ++I) {
        Offsets << Pdf.size();
        Pdf += QByteArray::number(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
    }
    const qsizetype Xref = Pdf.size();
    Pdf += "xref\n0 " + QByteArray::number(Objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype O : Offsets)
        Pdf += QByteArray::number(O).rightJustified(10, '0') + " 00000 n \n";
    Pdf += "trailer\n<< /Size " + QByteArray::number(Objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(Xref) + "\n%%EOF\n";
    return Pdf;
}

} // namespace

// The page draws object 5; the form at Level is object 5 + Level and calls the next one, object 6
// + Level, Fanout times, so the innermost unit square is filled Fanout^(Depth-1) times: Depth 3
// and Fanout 10 give objects 5 to 7 and 100 fills.
QByteArray NestedFormsPdf(int Depth, int Fanout)
{
    // Objects: 1 catalog, 2 pages, 3 page, 4 page content, 5.. forms.
    QList<QByteArray> Objects;
    Objects << "<< /Type /Catalog /Pages 2 0 R >>";
    Objects << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    Objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 136 100] /Contents 4 0 R "
               "/Resources << /XObject << /F0 5 0 R >> >> >>";
    const QByteArray PageContent = "/F0 Do";
    Objects << "<< /Length " + QByteArray::number(PageContent.size()) + " >>\nstream\n" + PageContent + "\nendstream";
    for (int Level = 0; Level < Depth; ++Level) {
        const bool Last = Level + 1 == Depth;
        QByteArray Content;
        if (Last) {
            Content = "0 0 1 1 re f";
        } else {
            for (int I = 0; I < Fanout; ++I)
                Content += "/F Do ";
        }
        const QByteArray Resources = Last ? QByteArray() : "/Resources << /XObject << /F " + QByteArray::number(6 + Level) + " 0 R >> >> ";
        Objects << "<< /Type /XObject /Subtype /Form /BBox [0 0 136 100] " + Resources + "/Length " +
                       QByteArray::number(Content.size()) + " >>\nstream\n" + Content + "\nendstream";
    }
    return PdfOfObjects(Objects);
}

// The same 100,000-operation piece (1.3 MB) is compressed once per round, so Ops is rounded up to
// a multiple of 100,000: 250,000 gives 300,000 operations.
QByteArray LongContentPdf(qint64 Ops)
{
    // Deflated piece by piece: the plain stream would be gigabytes.
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    const QByteArray Piece = QByteArray("0 0 1 1 re f\n").repeated(100000);
    QByteArray Packed;
    char Buffer[65536];
    for (qint64 Done = 0; Done < Ops; Done += 100000) {
        const bool Last = Done + 100000 >= Ops;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Piece.constData()));
        z.avail_in = static_cast<uInt>(Piece.size());
        // Deflate is called until it leaves room in the buffer, which shows all pending output for
        // this piece has been drained; on the last piece Z_FINISH closes the stream.
        do {
            z.next_out = reinterpret_cast<Bytef*>(Buffer);
            z.avail_out = sizeof Buffer;
            deflate(&z, Last ? Z_FINISH : Z_NO_FLUSH);
            Packed.append(Buffer, qsizetype(sizeof Buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    QList<QByteArray> Objects;
    Objects << "<< /Type /Catalog /Pages 2 0 R >>";
    Objects << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    Objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 136 100] /Contents 4 0 R >>";
    // Length is the compressed size, and FlateDecode tells the reader to inflate the stream.
    Objects << "<< /Length " + QByteArray::number(Packed.size()) + " /Filter /FlateDecode >>\nstream\n" + Packed +
                   "\nendstream";
    return PdfOfObjects(Objects);
}
