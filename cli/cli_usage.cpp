/*
 * Builds the German help texts of the command-line program: one overview of all commands and one
 * page for each command. Each page is a header string followed by shared option blocks. An option
 * that several commands accept is therefore worded once and reads the same on every page. The
 * pieces are UTF-8 byte strings that are joined and decoded on each call.
 */
#include "cli/cli_usage.h"

namespace {

// Returned for every name without its own page. Its command list and exit codes are plain text and
// must be kept in step by hand with Dispatch and with the codes RunCli returns.
const char* const kOverview =
    "pellwerk-cli – Etiketten drucken und Druckdaten erzeugen, ohne Fenster\n"
    "\n"
    "Aufruf: pellwerk-cli BEFEHL [OPTIONEN]\n"
    "\n"
    "Befehle:\n"
    "  render     Druckbild eines Etiketts als PNG schreiben\n"
    "  job        Bytes, die der Drucker erhielte, in eine Datei schreiben\n"
    "  scan       Drucker in Reichweite suchen\n"
    "  diagnose   Bericht über Bluetooth und den Drucker für eine Fehlermeldung\n"
    "  print      Etikett drucken\n"
    "  text       Text in der eingebauten Pixelschrift drucken\n"
    "  templates  Vorlagen des Vorlagenordners auflisten\n"
    "  thumbnail  Vorschaubild einer Etikettendatei für den Dateimanager schreiben\n"
    "  cups-install  Drucker als Druckwarteschlange von CUPS einrichten (Drucken aus jedem Programm)\n"
    "\n"
    "\"pellwerk-cli BEFEHL --help\" zeigt die Optionen eines Befehls.\n"
    "ETIKETT ist eine .pellwerk-Datei, der Name einer Vorlage oder ein Bild\n"
    "(Foto, SVG, PDF), aus dem das Etikett entsteht.\n"
    "Druckwerte kommen aus den Einstellungen des Editors; Optionen ändern sie\n"
    "nur für diesen Aufruf.\n"
    "Rückgabewert: 0 erfolgreich, 1 Fehler (Datei, Etikett, Drucker), 2 falscher Aufruf.\n";

// Shared by render, job and print, the commands whose label text can hold date and time
// placeholders; text does not take it.
const char* const kNow =
    "  --now \"JJJJ-MM-TT HH:MM\"  Datum und Uhrzeit für {DATUM…}, {ZEIT…}, {JAHR} und {KW}\n";

// Used by render, job and print. The ranges stated here are text only; nothing in this file
// enforces them.
const char* const kCopies =
    "  --copies N           Anzahl Kopien, 1–999 (Standard 1); {NR} zählt 1, 2, 3 …\n"
    "  --gap-mm MM          Abstand zwischen den Kopien in mm, 0–60 (Einstellung \"AbstandMm\")\n";

// Used by render, job and print, the three commands that accept a label file and can therefore
// print a series from a table.
const char* const kData =
    "  --data DATEI.csv     Serienetiketten: ein Etikett je Zeile der Tabelle (CSV/TSV mit\n"
    "                       Kopfzeile); {Spaltenname} im Text steht für den Wert der Zeile.\n"
    "                       Ohne --data gilt die Datendatei, die das Etikett sich merkt\n"
    "  --records 1-5,8      nur diese Datensätze (Standard: alle)\n";

// Only job and print take this block. Render stacks a whole series into one picture, or one
// picture per record, and sets no paper limit per job.
const char* const kJobMm =
    "  --job-mm MM          Serien in Aufträge von höchstens so viel Papier teilen, 10–8191\n"
    "                       (Standard 1000)\n";

// Used by job, print and text. Render, which writes a picture rather than printer bytes, leaves it
// out.
const char* const kV5GValues =
    "  --protocol v5g|v5x   Druckerprotokoll: V5G (MX-Serie) oder V5X (MXW01)\n"
    "  --energy N           Energie (Schwärzung) für V5G, 1000–65535\n"
    "  --density N          Dichte: bei V5G 0–200 (0 = aus), bei V5X in Prozent 0–100\n"
    "  --quality N          Qualität für V5G, 1–5\n"
    "  --speed N            Geschwindigkeit für V5G, 1–255\n"
    "  --feed-mm MM         Vorschub nach dem Druck (V5G) in mm, 0–60\n";

// Offered only by print and text, which send to a printer. Job writes its bytes to a file, where
// packet size and pause play no part.
const char* const kLinkValues =
    "  --packet-size N      Paketgröße in Byte, 20–512\n"
    "  --pause-ms N         Pause je Paket in ms, 0–200\n";

// Used by print and text. Diagnose and cups-install word their own printer option, because their
// defaults and forms differ (no "virtual" for diagnose, a plain argument for cups-install).
const char* const kPrinter =
    "  --printer ADRESSE    Bluetooth-Adresse des Druckers (Standard: der zuletzt im Editor\n"
    "                       verbundene); \"virtual\" druckt auf einen simulierten MX10,\n"
    "                       \"virtual:MXW01\" auf einen simulierten V5X-Drucker\n"
    "  --virtual-out DATEI  PNG mit dem, was der virtuelle Drucker erhalten hat\n"
    "                       (Standard: virtueller-druck.png)\n";

// Appended to render, job and print, every page whose ETIKETT may also be a picture. Thumbnail
// accepts only label files, so its page leaves this block out.
const char* const kPicture =
    "  Für ein Bild, eine SVG- oder PDF-Datei statt ETIKETT:\n"
    "  --page N             Seite der PDF-Datei (Standard 1)\n"
    "  --fit width|length   über die ganze Breite (Standard; das Etikett wird so lang wie\n"
    "                       nötig) oder über die Länge des Etiketts\n"
    "  --dither, --no-dither  rastern (Standard bei Fotos) oder nicht (SVG, PDF)\n"
    "  --length-mm MM       Länge des Etiketts, 5–1000 mm (Standard: aus dem Bild)\n";

// Decodes each piece as UTF-8, which the umlauts, dashes and ellipses in the texts need; a Latin-1
// decoding would garble them. The pieces are appended in the order given, so the page reads top to
// bottom as listed.
QString Join(std::initializer_list<const char*> Parts)
{
    QString s;
    for (const char* p : Parts)
        s += QString::fromUtf8(p);
    return s;
}

} // namespace

// The name is matched exactly and case-sensitively, the same way Dispatch matches it, so a
// command's help is found under the very name that runs it.
QString CliUsage(const QString& Command)
{
    // --each comes right after the data block because it only applies together with --data.
    if (Command == QStringLiteral("render"))
        return Join({"Aufruf: pellwerk-cli render ETIKETT [-o AUSGABE.png] [--copies N] [--gap-mm MM] [--screen]\n"
                     "\n"
                     "Schreibt das Druckbild (1 Bit, schwarz = Druck) aller Kopien untereinander,\n"
                     "genau wie es zum Drucker ginge.\n"
                     "\n"
                     "  -o, --output DATEI   Ausgabedatei (Standard: Name des Etiketts mit .png)\n",
                     kCopies,
                     "  --screen             stattdessen die Bildschirmansicht des Editors (eine Kopie)\n",
                     kData,
                     "  --each               mit --data: ein PNG je Datensatz, nummeriert (NAME-001.png …)\n",
                     kNow, kPicture});
    // Job's page marks -o as required, while render's offers a default name derived from the
    // label.
    if (Command == QStringLiteral("job"))
        return Join({"Aufruf: pellwerk-cli job ETIKETT -o AUSGABE.bin [--protocol v5g|v5x] [--copies N]\n"
                     "\n"
                     "Schreibt die Bytes, die der Drucker erhielte: den V5G-Datenstrom oder bei V5X\n"
                     "Dichte-, Startbefehl, Bilddaten und Endbefehl in der Reihenfolge des Sendens.\n"
                     "Die Energie gilt wie bei kaltem Druckkopf.\n"
                     "\n"
                     "  -o, --output DATEI   Ausgabedatei (Pflicht)\n",
                     kCopies, kData, kJobMm, kV5GValues, kNow, kPicture});
    // Scan takes no label, so none of the shared blocks apply and the page lists its two options
    // directly.
    if (Command == QStringLiteral("scan"))
        return Join({"Aufruf: pellwerk-cli scan [--name PRÄFIX] [--seconds S]\n"
                     "\n"
                     "Listet die gefundenen Geräte: Name, Adresse, Signalstärke.\n"
                     "\n"
                     "  --name PRÄFIX        nur Geräte, deren Name so beginnt (ohne Rücksicht auf Groß-/Kleinschreibung)\n"
                     "  --seconds S          Suchdauer in Sekunden, 1–120 (Standard 10)\n"});
    // Print's page is the only one that uses all eight shared blocks.
    if (Command == QStringLiteral("print"))
        return Join({"Aufruf: pellwerk-cli print ETIKETT [--printer ADRESSE|virtual] [--copies N] [--protocol v5g|v5x]\n"
                     "\n"
                     "Druckt alle Kopien als einen Auftrag; Fortschritt, Warnungen des Druckers und\n"
                     "die Kopftemperatur erscheinen auf der Standardfehlerausgabe.\n"
                     "Strg+C bricht den Druck vor dem nächsten Paket ab.\n"
                     "\n",
                     kPrinter, kCopies, kData, kJobMm, kV5GValues, kLinkValues, kNow, kPicture});
    // Text prints no label file, so it gets the printer, protocol and link blocks but none about
    // copies, data, time or pictures.
    if (Command == QStringLiteral("text"))
        return Join({"Aufruf: pellwerk-cli text TEXT|- [--chars-per-line N] [--printer ADRESSE|virtual]\n"
                     "\n"
                     "Druckt Text in der eingebauten Pixelschrift; \"-\" liest ihn von der Standardeingabe.\n"
                     "Strg+C bricht den Druck vor dem nächsten Paket ab.\n"
                     "\n"
                     "  --chars-per-line N   Zeichen je Zeile (Standard 32, mindestens 3 Punkte je Zeichen)\n",
                     kPrinter, kV5GValues, kLinkValues});
    // Diagnose has its own --printer line, without "virtual", and repeats scan's --seconds
    // wording.
    if (Command == QStringLiteral("diagnose"))
        return Join({"Aufruf: pellwerk-cli diagnose [--printer ADRESSE] [-o BERICHT.txt] [--test-print]\n"
                     "\n"
                     "Schreibt einen Bericht für eine Fehlermeldung: Bluetooth-Adapter, Eigenschaften des\n"
                     "Druckers, alle Dienste und Merkmale mit UUID, Flags und MTU, die Antworten auf eine\n"
                     "Zustandsabfrage, Zeiten von Suche und Verbindung und die Versionen von Programm, Qt\n"
                     "und bluetoothd. Gedruckt wird nur mit --test-print.\n"
                     "\n"
                     "  --printer ADRESSE    der Drucker (Standard: der gespeicherte)\n"
                     "  -o, --output DATEI   Bericht in diese Datei statt auf die Standardausgabe\n"
                     "  --seconds S          Suchdauer in Sekunden, 1–120 (Standard 10)\n"
                     "  --test-print         zusätzlich eine kurze Testzeile drucken\n"});
    // Cups-install has a page here although Dispatch has no branch for it; it runs through the
    // commands handed to RunCli in More.
    if (Command == QStringLiteral("cups-install"))
        return Join({"Aufruf: pellwerk-cli cups-install [ADRESSE|virtual[:MODELL]] [--name WARTESCHLANGE]\n"
                     "\n"
                     "Richtet den Drucker als Druckwarteschlange von CUPS ein (über lpadmin), so dass jedes\n"
                     "Programm über seinen Druckdialog auf Etiketten druckt. Etikettenlänge, Rasterung,\n"
                     "Energie, Dichte, Vorschub und Abstand sind Optionen der Warteschlange; ihre Standardwerte\n"
                     "kommen aus den Einstellungen des Editors. Jede Seite des Dokuments wird ein Etikett.\n"
                     "\n"
                     "  ADRESSE              Bluetooth-Adresse (Standard: der gespeicherte Drucker);\n"
                     "                       \"virtual\" schreibt jeden Auftrag als PNG-Bild\n"
                     "  --name WARTESCHLANGE Name der Warteschlange (Standard Pellwerk, virtuell Pellwerk-virtuell)\n"
                     "  --protocol v5g|v5x   Druckerprotokoll, wenn es nicht der gespeicherte Drucker ist\n"
                     "  --virtual-folder ORDNER  Ordner der Bilder des virtuellen Druckers\n"
                     "                       (Standard /var/tmp/pellwerk-virtuell)\n"});
    // Templates takes no options; the page only describes the tab-separated output.
    if (Command == QStringLiteral("templates"))
        return Join({"Aufruf: pellwerk-cli templates\n"
                     "\n"
                     "Listet die Vorlagen des Vorlagenordners: Name und Datei, durch Tabulator getrennt.\n"
                     "Ein leerer Vorlagenordner erhält zuerst die sechs mitgelieferten Vorlagen.\n"});
    // The range 1–4096 repeats kMaxThumbnailSize and must change together with it.
    if (Command == QStringLiteral("thumbnail"))
        return Join({"Aufruf: pellwerk-cli thumbnail EINGABE AUSGABE.png GRÖSSE\n"
                     "\n"
                     "Schreibt die Bildschirmansicht der Etikettendatei EINGABE als PNG, so verkleinert\n"
                     "oder vergrößert, dass die längere Seite GRÖSSE Pixel misst (1–4096).\n"
                     "Der Dateimanager ruft diesen Befehl für seine Vorschaubilder auf.\n"});
    // A name that matches no page, for example "RENDER" in capitals, gets the overview rather than
    // render's page.
    return QString::fromUtf8(kOverview);
}
