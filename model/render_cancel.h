#pragma once
// Long drawing (a PDF page) asks here whether to stop: the program that
// draws says what a cancel is (the print queue's SIGTERM, Ctrl+C), and a
// page has a time limit of its own, so a hostile document cannot hang a
// print job or the queue.

#include <QString>

// The check a program installs; nullptr: nothing cancels.
using TRenderCancelCheck = bool (*)();
void SetRenderCancelCheck(TRenderCancelCheck Check);
bool RenderCancelled();

// The longest a single page may take to draw, in ms (default 20 s).
void SetPageTimeLimitMs(int Ms);
int PageTimeLimitMs();

// The message of a drawing that was cancelled.
QString RenderCancelledMessage();

// Poppler asks whether to stop only between the operations of one content
// stream, so a page of small forms nested deep never asks. A program that
// must end such a page (the print queue, the command line) installs this:
// it is called from a watchdog thread with the German message once the
// page's time is up or a cancel came while drawing, and does not return
// (it ends the process). Without it the drawing goes on.
using TDrawOverrunHandler = void (*)(const char* Message);
void SetDrawOverrunHandler(TDrawOverrunHandler Handler);
TDrawOverrunHandler DrawOverrunHandler();
