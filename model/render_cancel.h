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
