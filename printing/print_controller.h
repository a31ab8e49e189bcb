#pragma once
// The main window's printing side: the printer link and its events, the
// start-up search for the remembered printer, connecting and disconnecting,
// the setup dialog, the connection state, head temperature and printer
// warnings in the status line, and the print command with its progress and
// result. The window owns it and talks to it through TPrintPort; printing
// itself goes through printjob/ as in every other front end.

#include "editor/print_port.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class TAppSettings;
class TBatchRun;
class TBleDevice;
class TBleManager;
class TDialogs;
class TLabelMainForm;
class TNimboBle;
class TPrinterSetupForm;
class TTimeSource;
struct TNbHeadNote;
struct TNbMonoImage;

class TPrintController : public TPrintPort {
public:
    // Ble: the Bluetooth LE central the link talks through; LinkTime: the
    // link's clock (nullptr: the steady clock); ScanTimerMs: how long the
    // start-up search for the remembered printer may take.
    TPrintController(TLabelMainForm& AForm, TBleManager* ABle, TTimeSource* ALinkTime, int AScanTimerMs);
    ~TPrintController() override;
    TPrintController(const TPrintController&) = delete;
    TPrintController& operator=(const TPrintController&) = delete;

    // TPrintPort
    void StartAutoConnect() override;
    void PrintLabel() override;
    void ShowPrinterDialog() override;
    void PrintRecords(const std::vector<int>& Records) override;
    void CancelBatch() override;
    bool IsPrinting() const override { return FPrinting; }

    // Connection and status.
    void ApplyPrinterSettings();
    void ScanTimerTimer();
    void ConnectToDevice(TBleDevice* Device);
    void DisconnectPrinter(QObject* Sender);
    void PrinterDeviceFound(TNimboBle* Sender, TBleDevice* Device, int32_t Rssi);
    void PrinterConnected(TNimboBle* Sender, bool Success, const std::string& Msg);
    void PrinterNotify(TNimboBle* Sender, const std::vector<uint8_t>& Data);
    // The print command.
    void SendToPrinter(const TNbMonoImage& Mono, const QString& What);
    void TestPrint(QObject* Sender);
    void PrinterProgress(TNimboBle* Sender, int32_t Sent, int32_t Total);
    void PrinterHead(TNimboBle* Sender, const TNbHeadNote& Note);
    void PrinterPrintDone(TNimboBle* Sender, bool Success, const std::string& Msg);
    bool IsBatchPrinting() const { return FBatch != nullptr; }

    // Read access for tests.
    TNimboBle* Printer() const { return FPrinter.get(); }
    TPrinterSetupForm* PrinterDialog() const { return FPrinterDlg; }
    QTimer* ScanTimer() const { return FScanTimer.get(); }
    bool IsConnected() const { return FConnected; }
    bool IsConnecting() const { return FConnecting; }
    bool IsAutoConnectPending() const { return FAutoConnectPending; }

private:
    void CreatePrinterLink();
    void CreateScanTimer();
    // The shared steps of every print: the checks and status before a job,
    // starting one raster on the link (raises when the link refuses), and a
    // refusal shown. Only the last job of a batch feeds the paper out.
    bool BeginSending(const QString& What);
    void StartPrinterJob(const TNbMonoImage& Mono, bool FeedAfter);
    void SendingRefused(const QString& Msg);
    void BatchJobDone(bool Success, const QString& Msg);
    void BatchProgress(int32_t Sent, int32_t Total);
    void EndPrinting();

    TAppSettings& Settings() const;
    TDialogs& Dialogs() const;
    void SetStatus(int Index, const QString& Text);

    TLabelMainForm& FForm;
    TBleManager* FBle = nullptr;
    TTimeSource* FLinkTime = nullptr;
    int FScanTimerMs = 11000;
    // The timer before the link: the link goes first at the end, which disconnects.
    std::unique_ptr<QTimer> FScanTimer;
    std::unique_ptr<TNimboBle> FPrinter;
    bool FConnected = false;
    bool FConnecting = false;
    bool FPrinting = false;
    // Labels of the running print, for "Weiterzählen" once it is done.
    int64_t FNumberedLabels = 0;
    void OfferContinueNumbering();
    bool FAutoConnectPending = false;
    TPrinterSetupForm* FPrinterDlg = nullptr;
    bool FNoPaperShown = false;
    std::unique_ptr<TBatchRun> FBatch;
};

// The maker the program's start hands to the main window.
TPrintPortMaker PrintControllerMaker(TBleManager* Ble, TTimeSource* LinkTime = nullptr, int ScanTimerMs = 11000);
