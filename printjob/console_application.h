#pragma once
// The application object of a command-line program (pellwerk-cli, the CUPS
// backend): rendering needs a GUI application for its fonts, but no window,
// so without a chosen platform it draws off screen and works without a
// display. Qt's own notes stay quiet, the names and the German locale are
// the editor's, and SIGINT/SIGTERM stop a print before its next packet.

#include <QGuiApplication>

class TConsoleApplication : public QGuiApplication {
public:
    TConsoleApplication(int& argc, char** argv);
};
