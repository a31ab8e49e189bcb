// The CUPS backend "pellwerk": the label printer as a print queue.
#include "cli/cli_interrupt.h"
#include "cli/cli_qt_messages.h"
#include "cups/cups_backend.h"

#include <QGuiApplication>
#include <QLocale>

#include <iostream>

int main(int argc, char** argv)
{
    // The scheduler starts backends without a display; labels are drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietQtMessages();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("MIRVO Pellwerk"));
    QGuiApplication::setOrganizationName(QStringLiteral("MIRVO"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // The scheduler cancels a job with SIGTERM: the job stops before its next packet.
    InstallInterruptHandler();
    TCupsBackendEnv env;
    env.DeviceUri = qEnvironmentVariable("DEVICE_URI");
    if (env.DeviceUri.isEmpty() && argc > 0)
        env.DeviceUri = QString::fromLocal8Bit(argv[0]);
    env.PpdFile = qEnvironmentVariable("PPD");
    return RunCupsBackend(QGuiApplication::arguments().mid(1), env, std::cout);
}
