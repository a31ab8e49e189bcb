#pragma once
// The printing side of the main window: printer connection, status line and
// print command. printing/ implements it and sits above the editor; the
// program's start hands the window a maker of it, so the editor never links
// the printing code and a window without one simply has no printer.

#include <functional>
#include <memory>
#include <vector>

class TLabelMainForm;

class TPrintPort {
public:
    virtual ~TPrintPort() = default;
    // The last step of the window's start-up: the search for the remembered printer.
    virtual void StartAutoConnect() = 0;
    // "Drucken" and Ctrl+P: the label with the copies of the copies box.
    virtual void PrintLabel() = 0;
    // The toolbar's "Drucker" and a click on the status line.
    virtual void ShowPrinterDialog() = 0;
    // The data panel's print of the chosen records, and its cancel.
    virtual void PrintRecords(const std::vector<int>& Records) = 0;
    virtual void CancelBatch() = 0;
    // A job is under way.
    virtual bool IsPrinting() const = 0;
};

// Builds the printing side of Form during its start-up, after the layout.
using TPrintPortMaker = std::function<std::unique_ptr<TPrintPort>(TLabelMainForm& Form)>;
