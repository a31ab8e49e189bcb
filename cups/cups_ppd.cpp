/*
 * Writes the PPD that describes the label queue and turns a job's marked options back into print
 * settings. CupsPpd assembles the header, the paper sizes from WritePaper, the resolution and the
 * Pellwerk options through TPpdWriter, offering stock values plus the configured default for each
 * number. For a job, CupsJobChoices reads the option → choice map: the page length through
 * CupsPageLengthMm, two-way choices through TwoWay and numbers through IntChoice. Any of these
 * three raises a runtime_error with a German message for a value it cannot accept. CupsPrintValues
 * then lays those choices over a copy of the application settings; the same TRange constants bound
 * what is offered and what is accepted.
 */
#include "cups/cups_ppd.h"

#include "settings/app_settings.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Paper width for every size; in points it becomes "136.06" (48 × 72 / 25.4 = 136.063).
constexpr double kWidthMm = 48.0;
// Shortest accepted label; also the custom size's lower height bound, "56.69" points.
constexpr int kMinLengthMm = 20;
// Longest accepted label; also MaxMediaHeight and the custom size's upper height bound, "2834.65"
// points.
constexpr int kMaxLengthMm = 1000;
// What an application lays out a "continuous" page on; the job then prints
// each page as long as the document made it.
constexpr int kContinuousLayoutMm = 200;
// Default of PageSize, PageRegion, ImageableArea and PaperDimension; CupsPageLengthMm turns it, in
// any letter case, into "no fixed length".
const QString kContinuous = QStringLiteral("Continuous");

// Option keywords written into the PPD and looked up again by these names in the marked map.
const QString kDither = QStringLiteral("PellwerkDither");
const QString kWide = QStringLiteral("PellwerkWide");
const QString kEnergy = QStringLiteral("PellwerkEnergy");
const QString kDensity = QStringLiteral("PellwerkDensity");
const QString kFeed = QStringLiteral("PellwerkFeed");
const QString kGap = QStringLiteral("PellwerkGap");

// Each length becomes a size keyword such as "48x20mm" with its own page, imageable area and paper
// dimension.
const std::vector<int>& StockLengths()
{
    static const std::vector<int> lengths = {20, 25, 30, 40, 50, 60, 70, 80, 100, 120, 150, 200, 300, 500, 1000};
    return lengths;
}

struct TRange {
    int Min;
    int Max;
};

// The ranges of the printer setup dialog.
constexpr TRange kEnergyRange{1000, 65535};
// Density range of the V5G protocol; V5X uses the narrower percent range below.
constexpr TRange kV5GDensityRange{0, 200};
constexpr TRange kV5XDensityRange{0, 100};
// Shared range of feed and gap, in whole millimetres.
constexpr TRange kMmRange{0, 60};

// Millimetres to PostScript points, e.g. 20 mm → 56.69.
double Points(double Mm)
{
    return Mm * 72.0 / 25.4;
}

QString Num(double V)
{
    // Two fixed decimals, so 136.0629… is written "136.06".
    return QString::number(V, 'f', 2);
}

QString SizeKeyword(int LengthMm)
{
    return QStringLiteral("48x%1mm").arg(LengthMm);
}

// Stock values and the configured one, which is offered even when it is
// none of them, so the default is exactly what the editor prints with.
std::vector<int> ChoicesWith(std::vector<int> Stock, int Value, TRange Range)
{
    // The default is clamped first, then sorted in and deduplicated: stock {0,25,…,200} with
    // Density 60 gives {0,25,50,60,75,…}; Density 300 becomes 200, which already exists, so the
    // list is unchanged.
    Stock.push_back(std::clamp(Value, Range.Min, Range.Max));
    std::sort(Stock.begin(), Stock.end());
    Stock.erase(std::unique(Stock.begin(), Stock.end()), Stock.end());
    return Stock;
}

class TPpdWriter {
public:
    // Each call adds exactly one newline-terminated PPD line.
    void Line(const QString& L) { FText += L + QLatin1Char('\n'); }

    // Code defaults to empty, so each choice carries "" as its invocation; order dependency 20
    // puts these after PageSize and Resolution at 10.
    void PickOne(const QString& Key, const QString& Text, const QString& Default,
                 const std::vector<std::pair<QString, QString>>& Choices, const QString& Code = QString())
    {
        Line(QStringLiteral("*OpenUI *%1/%2: PickOne").arg(Key, Text));
        Line(QStringLiteral("*OrderDependency: 20 AnySetup *%1").arg(Key));
        Line(QStringLiteral("*Default%1: %2").arg(Key, Default));
        for (const auto& [keyword, text] : Choices)
            Line(QStringLiteral("*%1 %2/%3: \"%4\"").arg(Key, keyword, text, Code));
        Line(QStringLiteral("*CloseUI: *%1").arg(Key));
    }

    void Numbers(const QString& Key, const QString& Text, const std::vector<int>& Values, int Default,
                 const QString& Unit)
    {
        std::vector<std::pair<QString, QString>> choices;
        // The choice keyword is the bare number, which IntChoice later parses; only the shown text
        // gets the unit, e.g. "5 mm".
        for (int v : Values)
            choices.emplace_back(QString::number(v), Unit.isEmpty() ? QString::number(v)
                                                                     : QStringLiteral("%1 %2").arg(v).arg(Unit));
        PickOne(Key, Text, QString::number(Default), choices);
    }

    QString Text() const { return FText; }

private:
    QString FText;
};

void WritePaper(TPpdWriter& W)
{
    const QString width = Num(Points(kWidthMm));
    struct TSize {
        QString Keyword;
        QString Text;
        QString Height;
    };
    std::vector<TSize> sizes;
    for (int mm : StockLengths())
        sizes.push_back({SizeKeyword(mm), QStringLiteral("48 × %1 mm").arg(mm), Num(Points(mm))});
    // Continuous is laid out as a 200 mm page; the printed length then follows the document.
    sizes.push_back({kContinuous, QStringLiteral("Endlos (so lang wie die Seite)"), Num(Points(kContinuousLayoutMm))});

    W.Line(QStringLiteral("*HWMargins: 0 0 0 0"));
    W.Line(QStringLiteral("*VariablePaperSize: True"));
    W.Line(QStringLiteral("*MaxMediaWidth: \"%1\"").arg(width));
    W.Line(QStringLiteral("*MaxMediaHeight: \"%1\"").arg(Num(Points(kMaxLengthMm))));
    // Of the five custom size parameters, the three pops drop orientation and the two offsets, and
    // "5 -2 roll" moves width and height into the PageSize array.
    W.Line(QStringLiteral("*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\""));
    // Minimum and maximum width are equal, so a custom size can only be 48 mm wide.
    W.Line(QStringLiteral("*ParamCustomPageSize Width: 1 points %1 %1").arg(width));
    W.Line(QStringLiteral("*ParamCustomPageSize Height: 2 points %1 %2")
               .arg(Num(Points(kMinLengthMm)), Num(Points(kMaxLengthMm))));
    W.Line(QStringLiteral("*ParamCustomPageSize WidthOffset: 3 points 0 0"));
    W.Line(QStringLiteral("*ParamCustomPageSize HeightOffset: 4 points 0 0"));
    W.Line(QStringLiteral("*ParamCustomPageSize Orientation: 5 int 0 0"));

    // PageSize and PageRegion get identical choices; only PageSize carries a dialog text.
    for (const QString& key : {QStringLiteral("PageSize"), QStringLiteral("PageRegion")}) {
        W.Line(key == QStringLiteral("PageSize") ? QStringLiteral("*OpenUI *PageSize/Etikettenlänge: PickOne")
                                                 : QStringLiteral("*OpenUI *PageRegion: PickOne"));
        W.Line(QStringLiteral("*OrderDependency: 10 AnySetup *%1").arg(key));
        // Without an explicit size a job prints in continuous mode.
        W.Line(QStringLiteral("*Default%1: %2").arg(key, kContinuous));
        for (const TSize& s : sizes)
            W.Line(QStringLiteral("*%1 %2/%3: \"<</PageSize[%4 %5]/ImagingBBox null>>setpagedevice\"")
                       .arg(key, s.Keyword, s.Text, width, s.Height));
        W.Line(QStringLiteral("*CloseUI: *%1").arg(key));
    }
    // Imageable area is the whole page, matching the zero hardware margins above.
    W.Line(QStringLiteral("*DefaultImageableArea: %1").arg(kContinuous));
    for (const TSize& s : sizes)
        W.Line(QStringLiteral("*ImageableArea %1/%2: \"0 0 %3 %4\"").arg(s.Keyword, s.Text, width, s.Height));
    W.Line(QStringLiteral("*DefaultPaperDimension: %1").arg(kContinuous));
    for (const TSize& s : sizes)
        W.Line(QStringLiteral("*PaperDimension %1/%2: \"%3 %4\"").arg(s.Keyword, s.Text, width, s.Height));
}

// A missing option yields the clamped default; a present one must be an integer inside Range, so
// gap "70" or "abc" raises rather than being clamped.
int IntChoice(const std::map<QString, QString>& Marked, const QString& Key, TRange Range, int Default)
{
    const auto it = Marked.find(Key);
    if (it == Marked.end())
        return std::clamp(Default, Range.Min, Range.Max);
    bool ok = false;
    const int v = it->second.toInt(&ok);
    if (!ok || v < Range.Min || v > Range.Max)
        throw std::runtime_error(QStringLiteral("Ungültiger Wert für %1: \"%2\" (erlaubt %3–%4)")
                                     .arg(Key, it->second, QString::number(Range.Min), QString::number(Range.Max))
                                     .toStdString());
    return v;
}

// Accepts only the two keywords, in any letter case; a missing option gives Default and anything
// else raises.
bool TwoWay(const std::map<QString, QString>& Marked, const QString& Key, const QString& Yes, const QString& No,
            bool Default)
{
    const auto it = Marked.find(Key);
    if (it == Marked.end())
        return Default;
    if (it->second.compare(Yes, Qt::CaseInsensitive) == 0)
        return true;
    if (it->second.compare(No, Qt::CaseInsensitive) == 0)
        return false;
    throw std::runtime_error(QStringLiteral("Ungültiger Wert für %1: \"%2\" (erlaubt %3 oder %4)")
                                 .arg(Key, it->second, Yes, No)
                                 .toStdString());
}

} // namespace

QByteArray CupsPpd(const TAppSettings& Defaults, TPrintProtocol Protocol, const QString& ModelName)
{
    // Picks which option set is offered and which density range applies.
    const bool v5x = Protocol == TPrintProtocol::V5X;
    const QString model = QStringLiteral("MIRVO Pellwerk %1").arg(ModelName);
    TPpdWriter w;
    w.Line(QStringLiteral("*PPD-Adobe: \"4.3\""));
    w.Line(QStringLiteral("*% Label printer on 58 mm paper, 384 dots per line, reached over Bluetooth LE."));
    w.Line(QStringLiteral("*FormatVersion: \"4.3\""));
    w.Line(QStringLiteral("*FileVersion: \"%1\"").arg(QStringLiteral(PELLWERK_VERSION)));
    w.Line(QStringLiteral("*LanguageVersion: German"));
    // Matches the toLatin1 conversion at the end, which carries the German umlauts and "×" as
    // single bytes.
    w.Line(QStringLiteral("*LanguageEncoding: ISOLatin1"));
    w.Line(QStringLiteral("*PCFileName: \"PELLWERK.PPD\""));
    w.Line(QStringLiteral("*Manufacturer: \"MIRVO\""));
    w.Line(QStringLiteral("*Product: \"(Pellwerk)\""));
    w.Line(QStringLiteral("*ModelName: \"%1\"").arg(model));
    w.Line(QStringLiteral("*ShortNickName: \"%1\"").arg(model));
    w.Line(QStringLiteral("*NickName: \"%1 (%2)\"").arg(model, v5x ? QStringLiteral("V5X") : QStringLiteral("V5G")));
    w.Line(QStringLiteral("*PSVersion: \"(3010.000) 0\""));
    w.Line(QStringLiteral("*LanguageLevel: \"3\""));
    w.Line(QStringLiteral("*ColorDevice: False"));
    w.Line(QStringLiteral("*DefaultColorSpace: Gray"));
    w.Line(QStringLiteral("*FileSystem: False"));
    w.Line(QStringLiteral("*Throughput: \"1\""));
    w.Line(QStringLiteral("*LandscapeOrientation: Plus90"));
    w.Line(QStringLiteral("*TTRasterizer: Type42"));
    w.Line(QStringLiteral("*cupsVersion: 2.4"));
    // The backend takes the PDF that applications print and draws it itself,
    // exactly as the editor draws a PDF page; no filter stands in between.
    w.Line(QStringLiteral("*cupsFilter: \"application/pdf 0 -\""));
    // State reasons of this vendor's own, with German texts for desktops to show.
    w.Line(QStringLiteral("*cupsIPPReason com.mirvo-overheated-warning/Druckkopf überhitzt: \"\""));
    w.Line(QStringLiteral("*cupsIPPReason com.mirvo-battery-low-warning/Akku schwach: \"\""));
    WritePaper(w);
    w.Line(QStringLiteral("*OpenUI *Resolution/Auflösung: PickOne"));
    w.Line(QStringLiteral("*OrderDependency: 10 AnySetup *Resolution"));
    w.Line(QStringLiteral("*DefaultResolution: 203dpi"));
    w.Line(QStringLiteral("*Resolution 203dpi/203 dpi: \"<</HWResolution[203 203]>>setpagedevice\""));
    w.Line(QStringLiteral("*CloseUI: *Resolution"));

    w.Line(QStringLiteral("*OpenGroup: Pellwerk/Etikettendruck"));
    w.PickOne(kDither, QStringLiteral("Rasterung"), QStringLiteral("Text"),
              {{QStringLiteral("Text"), QStringLiteral("Text und Grafik (Schwellwert)")},
               {QStringLiteral("Photo"), QStringLiteral("Foto (Fehlerstreuung)")}});
    w.PickOne(kWide, QStringLiteral("Querformatige Seiten"), QStringLiteral("Turn"),
              {{QStringLiteral("Turn"), QStringLiteral("Drehen")},
               {QStringLiteral("Shrink"), QStringLiteral("Auf Breite verkleinern")}});
    // V5X offers only density in percent; V5G offers energy, density and feed, and both offer the
    // gap.
    if (v5x) {
        w.Numbers(kDensity, QStringLiteral("Dichte"),
                  ChoicesWith({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, Defaults.V5XDensity, kV5XDensityRange),
                  std::clamp(Defaults.V5XDensity, kV5XDensityRange.Min, kV5XDensityRange.Max), QStringLiteral("%"));
    } else {
        std::vector<int> energies;
        // Thirteen stock energies, 5000 to 65000 in steps of 5000, all inside kEnergyRange.
        for (int e = 5000; e <= 65000; e += 5000)
            energies.push_back(e);
        w.Numbers(kEnergy, QStringLiteral("Energie"), ChoicesWith(energies, Defaults.Energy, kEnergyRange),
                  std::clamp(Defaults.Energy, kEnergyRange.Min, kEnergyRange.Max), QString());
        w.Numbers(kDensity, QStringLiteral("Dichte"),
                  ChoicesWith({0, 25, 50, 75, 100, 125, 150, 175, 200}, Defaults.Density, kV5GDensityRange),
                  std::clamp(Defaults.Density, kV5GDensityRange.Min, kV5GDensityRange.Max), QString());
        w.Numbers(kFeed, QStringLiteral("Vorschub nach dem Druck"),
                  ChoicesWith({0, 2, 4, 6, 8, 10, 15, 20, 30}, Defaults.FeedMm, kMmRange),
                  std::clamp(Defaults.FeedMm, kMmRange.Min, kMmRange.Max), QStringLiteral("mm"));
    }
    w.Numbers(kGap, QStringLiteral("Abstand zwischen Etiketten"),
              ChoicesWith({0, 1, 2, 3, 4, 5, 8, 10, 15, 20}, Defaults.GapMm, kMmRange),
              std::clamp(Defaults.GapMm, kMmRange.Min, kMmRange.Max), QStringLiteral("mm"));
    w.Line(QStringLiteral("*CloseGroup: Pellwerk"));
    // The PPD goes out as Latin-1 bytes, as declared by LanguageEncoding.
    return w.Text().toLatin1();
}

std::optional<int> CupsPageLengthMm(const QString& PageSize)
{
    // No length: the page prints as long as the document made it.
    if (PageSize.compare(kContinuous, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Stock keywords carry whole millimetres, up to four digits; the range check below limits them
    // further.
    static const QRegularExpression stock(QStringLiteral("^48x(\\d{1,4})mm$"));
    static const QRegularExpression custom(
        QStringLiteral("^Custom\\.(\\d+(?:\\.\\d*)?)x(\\d+(?:\\.\\d*)?)(mm|cm|in|pt|m)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // The PWG form of a custom size, as IPP clients send "media".
    static const QRegularExpression pwg(QStringLiteral("^custom_[^_]*_(\\d+(?:\\.\\d*)?)x(\\d+(?:\\.\\d*)?)(mm|in)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    double mm = -1;
    // Tried in order stock, PWG, then custom form; a string that matches none leaves mm at -1.
    if (const QRegularExpressionMatch m = stock.match(PageSize); m.hasMatch()) {
        mm = m.captured(1).toInt();
    } else if (const QRegularExpressionMatch w = pwg.match(PageSize); w.hasMatch()) {
        // The second number is the length; "custom_w_1.89x3.94in" gives 3.94 × 25.4 = 100.08 mm.
        mm = w.captured(2).toDouble() * (w.captured(3).toLower() == QStringLiteral("in") ? 25.4 : 1.0);
    } else if (const QRegularExpressionMatch c = custom.match(PageSize); c.hasMatch()) {
        const QString unit = c.captured(3).toLower();
        // A custom size without a unit is in points: "Custom.136x283" gives 283 × 25.4 / 72 =
        // 99.83 mm, which rounds to 100.
        const double perUnit = unit == QStringLiteral("mm")   ? 1.0
                               : unit == QStringLiteral("cm") ? 10.0
                               : unit == QStringLiteral("m")  ? 1000.0
                               : unit == QStringLiteral("in") ? 25.4
                                                              : 25.4 / 72.0;  // points, CUPS' own unit
        mm = c.captured(2).toDouble() * perUnit;
    }
    // Whole millimetres as the labels have them; a custom size in points is
    // a hair off the millimetre it was chosen as.
    const int whole = mm < 0 ? -1 : static_cast<int>(std::lround(mm));
    // Catches both an unknown form (-1) and lengths outside 20–1000 mm, e.g. "48x10mm".
    if (whole < kMinLengthMm || whole > kMaxLengthMm)
        throw std::runtime_error(
            QStringLiteral("Papierformat \"%1\" passt nicht zum Etikettendrucker (48 mm breit, 20–1000 mm lang)")
                .arg(PageSize)
                .toStdString());
    return whole;
}

TCupsJobChoices CupsJobChoices(const std::map<QString, QString>& Marked, const TAppSettings& Defaults,
                               TPrintProtocol Protocol)
{
    TCupsJobChoices c;
    const auto size = Marked.find(QStringLiteral("PageSize"));
    // A job map without PageSize counts as continuous.
    c.LengthMm = size == Marked.end() ? std::nullopt : CupsPageLengthMm(size->second);
    // Dither is on only for "Photo"; the default is threshold rendering.
    c.Dither = TwoWay(Marked, kDither, QStringLiteral("Photo"), QStringLiteral("Text"), false);
    c.TurnWide = TwoWay(Marked, kWide, QStringLiteral("Turn"), QStringLiteral("Shrink"), true);
    // Energy is read for both protocols, though only the V5G PPD offers it, so V5X jobs normally
    // take the settings' value.
    c.Energy = IntChoice(Marked, kEnergy, kEnergyRange, Defaults.Energy);
    // Density is checked against the range of the protocol in use and falls back to that
    // protocol's own default.
    c.Density = Protocol == TPrintProtocol::V5X ? IntChoice(Marked, kDensity, kV5XDensityRange, Defaults.V5XDensity)
                                              : IntChoice(Marked, kDensity, kV5GDensityRange, Defaults.Density);
    c.FeedMm = IntChoice(Marked, kFeed, kMmRange, Defaults.FeedMm);
    c.GapMm = IntChoice(Marked, kGap, kMmRange, Defaults.GapMm);
    return c;
}

TPrintValues CupsPrintValues(const TAppSettings& Defaults, TPrintProtocol Protocol, const TCupsJobChoices& Choices)
{
    TPrintValues v;
    v.Settings = Defaults;
    v.Protocol = Protocol;
    TAppSettings& s = v.Settings;
    // Choices are written after SetProtocol, so they overwrite any of these fields it sets.
    SetProtocol(s, Protocol);
    // Energy is copied whatever the protocol; density goes to the field of the active protocol.
    s.Energy = Choices.Energy;
    if (Protocol == TPrintProtocol::V5X)
        s.V5XDensity = Choices.Density;
    else
        s.Density = Choices.Density;
    s.FeedMm = Choices.FeedMm;
    s.GapMm = Choices.GapMm;
    return v;
}
