#include "printjob/console_application.h"

#include "printjob/interrupt.h"
#include "printjob/quiet_qt_messages.h"
#include "model/render_cancel.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {

// What must hold before the application object exists.
int& Prepared(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietQtMessages();
    return argc;
}

} // namespace

TConsoleApplication::TConsoleApplication(int& argc, char** argv) : QGuiApplication(Prepared(argc), argv)
{
    setApplicationName(QStringLiteral("MIRVO Pellwerk"));
    setOrganizationName(QStringLiteral("MIRVO"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallInterruptHandler();
    // A cancel also stops a page that is being drawn, and a page that
    // outlasts its time ends the run with the reason.
    SetRenderCancelCheck(InterruptRequested);
    SetDrawOverrunHandler([](const char* Message) {
        std::fprintf(stderr, "pellwerk-cli: %s\n", Message);
        std::fflush(stderr);
        std::_Exit(1);
    });
}
