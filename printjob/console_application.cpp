/*
 * Sets up the process before the GUI application object is built, then gives that object its
 * names, the German default locale and the interrupt handler.
 */
#include "printjob/console_application.h"

#include "printjob/interrupt.h"
#include "printjob/quiet_qt_messages.h"

#include <QLocale>

namespace {

// What must hold before the application object exists.
int& Prepared(int& argc)
{
    // This runs inside the base-class initializer, so the platform is chosen before
    // QGuiApplication reads it; a platform the caller already set is kept.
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
}
