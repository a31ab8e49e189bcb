#include "model/svg_self_contained.h"

#include "model/model_error.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace {

QByteArray Gunzip(const QByteArray& Packed, const QString& AName)
{
    z_stream z{};
    // 16 + MAX_WBITS: a gzip header, as SVGZ files have.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        throw EModelError(QStringLiteral("Nicht genug Speicher für das Bild"));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Packed.constData()));
    z.avail_in = static_cast<uInt>(Packed.size());
    QByteArray out;
    char buffer[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        if (out.size() > kMaxSvgBytes) {
            inflateEnd(&z);
            throw EModelError(
                QStringLiteral("Die SVG-Datei \"%1\" ist entpackt zu groß (höchstens 32 MB)").arg(AName));
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            break;  // cut off: no more input
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw EModelError(QStringLiteral("Die SVG-Datei \"%1\" kann nicht gelesen werden (beschädigte Datei)").arg(AName));
    return out;
}

// A link the drawing may follow: a part of itself or data carried inline.
bool Inside(QStringView Href)
{
    const QStringView v = Href.trimmed();
    return v.startsWith(QLatin1Char('#')) || v.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

}  // namespace

QByteArray SelfContainedSvg(const QByteArray& Bytes, const QString& AName)
{
    const QByteArray Xml = Bytes.startsWith("\x1f\x8b") ? Gunzip(Bytes, AName) : Bytes;
    if (Xml.size() > kMaxSvgBytes)
        throw EModelError(QStringLiteral("Die SVG-Datei \"%1\" ist zu groß (höchstens 32 MB)").arg(AName));

    // Copied event by event: the document type with its entity definitions,
    // processing instructions and comments stay behind (the reader has
    // already put the text of internal entities in place), and so does
    // every href that leads out of the file.
    QXmlStreamReader In(Xml);
    QByteArray Out;
    QXmlStreamWriter W(&Out);
    while (!In.atEnd()) {
        switch (In.readNext()) {
        case QXmlStreamReader::StartDocument: W.writeStartDocument(); break;
        case QXmlStreamReader::EndDocument: W.writeEndDocument(); break;
        case QXmlStreamReader::StartElement: {
            W.writeStartElement(In.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& N : In.namespaceDeclarations())
                W.writeAttribute(N.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + N.prefix().toString(),
                                 N.namespaceUri().toString());
            for (const QXmlStreamAttribute& A : In.attributes()) {
                if (A.name() == QLatin1String("href") && !Inside(A.value()))
                    continue;
                W.writeAttribute(A.qualifiedName().toString(), A.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement: W.writeEndElement(); break;
        case QXmlStreamReader::Characters:
            if (In.isCDATA())
                W.writeCDATA(In.text().toString());
            else
                W.writeCharacters(In.text().toString());
            break;
        default: break;
        }
    }
    if (In.hasError())
        throw EModelError(QStringLiteral("Die SVG-Datei \"%1\" kann nicht gelesen werden (beschädigte Datei)").arg(AName));
    return Out;
}
