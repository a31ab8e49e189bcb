#pragma once
// What a printer session reports while it connects and prints, as typed
// values: each front end shows them its own way (a status line, standard
// error, a print queue's state). Called on the main thread.

#include <QString>
#include <QStringList>

#include <cstdint>

struct TNbHeadNote;

class TPrintEvents {
public:
    virtual ~TPrintEvents() = default;
    // Progress of the whole run, every job of it, in percent.
    virtual void Progress(int Percent) = 0;
    // The head temperature the printer reported, when it changes.
    virtual void HeadTemperature(int32_t Celsius) = 0;
    // A V5G job waits for a hot head or prints with less energy.
    virtual void Head(const TNbHeadNote& Note) = 0;
    // The printer's state code (NbState…) whenever it changes.
    virtual void PrinterState(uint8_t Code) = 0;
    // A step of the session: "Suche Drucker …", "Verbunden: …", "Fertig gedruckt.".
    virtual void Step(const QString& Text) = 0;
    // The link's log, after a connection or a job failed.
    virtual void FailureLog(const QStringList& Lines) = 0;
    // Whether a person at the front end can be asked, and the asking.
    virtual bool CanAsk() const = 0;
    virtual bool Ask(const QString& Question) = 0;
};

// What the user reads for a printer state: "Kein Papier!", "Druckkopf
// überhitzt – kurz abkühlen lassen", "Akku schwach – bitte laden"; empty for
// the ready state and codes without a warning.
QString PrinterStateText(uint8_t Code);

// "Druck fehlgeschlagen: " + Msg.
QString PrintFailedText(const QString& Msg);
// The question and the hint when Bluetooth is switched off.
QString PowerOnQuestion();
