// pellwerk-cli: the editor's printing and printer data from the command line.
#include "cli/cli_run.h"
#include "cups/cups_install_cmd.h"
#include "printjob/console_application.h"

#include <cstdio>
#include <iostream>
#ifdef Q_OS_WIN
#include <io.h>
#define PELLWERK_ISATTY(f) _isatty(_fileno(f))
#else
#include <unistd.h>
#define PELLWERK_ISATTY(f) isatty(fileno(f))
#endif

int main(int argc, char** argv)
{
    TConsoleApplication app(argc, argv);
    TCliStreams streams{std::cout, std::cerr, PELLWERK_ISATTY(stderr) != 0};
    // Only a person at a terminal is asked anything (switching Bluetooth on).
    if (PELLWERK_ISATTY(stdin) && PELLWERK_ISATTY(stderr))
        streams.Ask = &std::cin;
    return RunCli(QGuiApplication::arguments().mid(1), streams,
                  {{QStringLiteral("cups-install"), CmdCupsInstall}});
}
