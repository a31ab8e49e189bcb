// The CUPS backend "pellwerk": the label printer as a print queue.
#include "printjob/console_application.h"
#include "cups/cups_backend.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The scheduler cancels a job with SIGTERM, which stops it before its next packet.
    TConsoleApplication app(argc, argv);
    TCupsBackendEnv env;
    env.DeviceUri = qEnvironmentVariable("DEVICE_URI");
    if (env.DeviceUri.isEmpty() && argc > 0)
        env.DeviceUri = QString::fromLocal8Bit(argv[0]);
    env.PpdFile = qEnvironmentVariable("PPD");
    return RunCupsBackend(QGuiApplication::arguments().mid(1), env, std::cout);
}
