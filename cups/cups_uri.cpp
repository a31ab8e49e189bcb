#include "cups/cups_uri.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace {

const QString kScheme = QStringLiteral("pellwerk://");
const QString kVirtual = QStringLiteral("virtual");

[[noreturn]] void Bad(const QString& Text, const QString& Why)
{
    throw std::runtime_error(QStringLiteral("Ungültige Geräteadresse \"%1\": %2").arg(Text, Why).toStdString());
}

// The ranges of the printer setup dialog.
std::optional<int> Number(const QString& Text, const QUrlQuery& Query, const QString& Key, int Min, int Max)
{
    if (!Query.hasQueryItem(Key))
        return std::nullopt;
    bool ok = false;
    const int v = Query.queryItemValue(Key).toInt(&ok);
    if (!ok || v < Min || v > Max)
        Bad(Text, QStringLiteral("%1 muss zwischen %2 und %3 liegen").arg(Key, QString::number(Min), QString::number(Max)));
    return v;
}

// Percent-encoding keeps a '&', '?' or '=' inside a name or folder from splitting the query.
QString Encoded(const QString& Value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(Value));
}

} // namespace

QString CupsDefaultVirtualFolder()
{
    return QStringLiteral("/var/tmp/pellwerk-virtuell");
}

QString CupsUriText(const TCupsDeviceUri& Uri)
{
    QString text;
    if (Uri.Virtual) {
        text = kScheme + kVirtual + QStringLiteral("?model=") + Encoded(Uri.Name);
        if (!Uri.Folder.isEmpty())
            text += QStringLiteral("&folder=") + Encoded(Uri.Folder);
    } else {
        // "c0:ff:ee:00:00:10" becomes "C0-FF-EE-00-00-10".
        text = kScheme + QString(Uri.Address).replace(QLatin1Char(':'), QLatin1Char('-')).toUpper() +
               QStringLiteral("?protocol=") +
               ProtocolName(Uri.Protocol);
        if (!Uri.Name.isEmpty())
            text += QStringLiteral("&name=") + Encoded(Uri.Name);
    }
    // Both forms already carry one query item, so packet and pause can always start with '&'.
    if (Uri.PacketSize)
        text += QStringLiteral("&packet=%1").arg(*Uri.PacketSize);
    if (Uri.PauseMs)
        text += QStringLiteral("&pause=%1").arg(*Uri.PauseMs);
    return text;
}

TCupsDeviceUri ParseCupsUri(const QString& Text)
{
    if (!Text.startsWith(kScheme, Qt::CaseInsensitive))
        Bad(Text, QStringLiteral("sie beginnt nicht mit pellwerk://"));
    const QString rest = Text.mid(kScheme.size());
    const qsizetype q = rest.indexOf(QLatin1Char('?'));
    // The host stops at the first '/' as well as at '?': for "virtual/?model=X", q is 8, the left
    // part is "virtual/" and the section is "virtual".
    const QString host = (q < 0 ? rest : rest.left(q)).section(QLatin1Char('/'), 0, 0);
    const QUrlQuery query(q < 0 ? QString() : rest.mid(q + 1));
    // Each key of either form is accepted for both, so a name on a virtual URI passes here and is
    // then ignored.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        if (!QStringList{"protocol", "name", "model", "folder", "packet", "pause"}.contains(key))
            Bad(Text, QStringLiteral("unbekannte Angabe \"%1\"").arg(key));

    TCupsDeviceUri uri;
    uri.PacketSize = Number(Text, query, QStringLiteral("packet"), 20, 512);
    uri.PauseMs = Number(Text, query, QStringLiteral("pause"), 0, 200);
    if (host.compare(kVirtual, Qt::CaseInsensitive) == 0) {
        uri.Virtual = true;
        uri.Name = query.queryItemValue(QStringLiteral("model"), QUrl::FullyDecoded).trimmed();
        // An empty or blank model falls back to MX10, and the protocol then follows the model.
        if (uri.Name.isEmpty())
            uri.Name = QStringLiteral("MX10");
        uri.Protocol = ProtocolOfModel(uri.Name);
        uri.Folder = query.queryItemValue(QStringLiteral("folder"), QUrl::FullyDecoded);
        if (uri.Folder.isEmpty())
            uri.Folder = CupsDefaultVirtualFolder();
        return uri;
    }
    // Each separator is matched on its own, so dashes, colons or a mix of both are accepted.
    static const QRegularExpression address(QStringLiteral("^[0-9A-Fa-f]{2}([-:][0-9A-Fa-f]{2}){5}$"));
    if (!address.match(host).hasMatch())
        Bad(Text, QStringLiteral("\"%1\" ist keine Bluetooth-Adresse").arg(host));
    uri.Address = QString(host).replace(QLatin1Char('-'), QLatin1Char(':')).toUpper();
    uri.Name = query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
    const QString protocol = query.queryItemValue(QStringLiteral("protocol")).toLower();
    // A missing protocol means V5G; the comparison ignores case.
    if (protocol == QStringLiteral("v5x"))
        uri.Protocol = TPrintProtocol::V5X;
    else if (protocol.isEmpty() || protocol == QStringLiteral("v5g"))
        uri.Protocol = TPrintProtocol::V5G;
    else
        Bad(Text, QStringLiteral("Protokoll \"%1\" ist weder v5g noch v5x").arg(protocol));
    return uri;
}
