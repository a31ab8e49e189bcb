/*
 * Turns the --printer and --virtual-out options, together with the remembered settings, into a
 * print target. "virtual" or "virtual:NAME" gives a simulated printer whose protocol follows the
 * model name. Any other value is a Bluetooth address, and an empty value falls back to the
 * remembered address. The remembered printer name is kept only when the address is that same
 * remembered one.
 */
#include "cli/cli_printer_target.h"

#include "cli/cli_args.h"
#include "cli/cli_error.h"
#include "settings/app_settings.h"

namespace {

const QString kVirtual = QStringLiteral("virtual");
const QString kDefaultVirtualOut = QStringLiteral("virtueller-druck.png");

} // namespace

TPrintTarget CliPrinterTarget(const TCliArgs& A, const TAppSettings& Settings)
{
    TPrintTarget t;
    const QString printer = A.Value(QStringLiteral("--printer")).value_or(QString()).trimmed();
    // "virtual" and "VIRTUAL:MXW01" both match, since case is ignored, but "virtualx" fails both
    // tests and is treated as an address.
    if (printer.compare(kVirtual, Qt::CaseInsensitive) == 0 ||
        printer.startsWith(kVirtual + QLatin1Char(':'), Qt::CaseInsensitive)) {
        t.Virtual = true;
        // Skipping "virtual:" leaves the model name. For a bare "virtual" the start lies past the
        // end, so mid returns an empty string and MX10 is taken.
        t.Name = printer.mid(kVirtual.size() + 1).trimmed();
        if (t.Name.isEmpty())
            t.Name = QStringLiteral("MX10");
        t.Protocol = ProtocolOfModel(t.Name);
        t.VirtualOut = A.Value(QStringLiteral("--virtual-out")).value_or(kDefaultVirtualOut);
        return t;
    }
    // This is checked only after the virtual branch has returned, so --virtual-out given with a
    // real address is rejected instead of being ignored.
    if (A.Has(QStringLiteral("--virtual-out")))
        throw ECliUsage("--virtual-out gilt nur für --printer virtual", A.Command.toStdString());
    t.Address = printer.isEmpty() ? Settings.PrinterAddress.trimmed() : printer;
    if (t.Address.isEmpty())
        throw ECliUsage("Kein Drucker eingerichtet: --printer ADRESSE angeben (Adressen zeigt \"pellwerk-cli scan\")",
                        A.Command.toStdString());
    // The remembered name narrows the search to that printer, as at the editor's start.
    if (t.Address.compare(Settings.PrinterAddress, Qt::CaseInsensitive) == 0)
        t.Name = Settings.PrinterName;
    return t;
}
