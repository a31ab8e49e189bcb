// The CUPS backend "pellwerk": the label printer as a print queue.
#include "printjob/console_application.h"
#include "cups/cups_backend.h"
#include "model/render_cancel.h"

#include <cstdio>
#include <cstdlib>

#include <iostream>

int main(int argc, char** argv)
{
    // The scheduler cancels a job with SIGTERM, which stops it before its next packet.
    TConsoleApplication app(argc, argv);
    // A page that outlasts its time, or a cancel while it is drawn, ends the
    // job at once: the queue goes on with the next one.
    SetDrawOverrunHandler([](const char* Message) {
        std::fprintf(stderr, "ERROR: %s\n", Message);
        std::fflush(stderr);
        std::_Exit(kCupsBackendCancel);
    });
    TCupsBackendEnv env;
    env.DeviceUri = qEnvironmentVariable("DEVICE_URI");
    if (env.DeviceUri.isEmpty() && argc > 0)
        env.DeviceUri = QString::fromLocal8Bit(argv[0]);
    env.PpdFile = qEnvironmentVariable("PPD");
    return RunCupsBackend(QGuiApplication::arguments().mid(1), env, std::cout);
}
