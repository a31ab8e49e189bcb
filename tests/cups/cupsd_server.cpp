/*
 * Runs a private CUPS scheduler for tests. The constructor lays out a temporary tree, copies in
 * the backend under test and writes both configuration files. It then starts cupsd in the
 * foreground and polls until lpstat answers over a local socket. A failure at any step leaves a
 * description in FProblem instead of throwing. Tool runs CUPS command-line programs against this
 * scheduler through CUPS_SERVER, WaitForJob and PrinterState query it over IPP with a fresh
 * connection each time, and the destructor stops the process.
 */
#include "cupsd_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>

#include <unistd.h>

namespace {

// Read, write and execute for the owner; read and execute for group and others (0755).
constexpr QFileDevice::Permissions kOpen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;

bool WriteText(const QString& Path, const QString& Text)
{
    QFile f(Path);
    // False when the file cannot be opened or the write reports −1.
    return f.open(QIODevice::WriteOnly) && f.write(Text.toUtf8()) >= 0;
}

// An IPP connection to the scheduler at Socket; closed with the object.
struct TConnection {
    explicit TConnection(const QString& Socket)
        : Http(httpConnect2(Socket.toUtf8().constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr))
    {
    }
    ~TConnection() { httpClose(Http); }
    http_t* Http;
};

} // namespace

TCupsdServer::TCupsdServer(const QString& BackendPath)
{
    // Without a folder, FProblem is set and nothing else is built.
    if (!FDir.isValid()) {
        FProblem = QStringLiteral("no temporary folder");
        return;
    }
    // The scheduler checks that its files are not open to others, and the
    // backend must be reachable for the user it runs as.
    QFile::setPermissions(FDir.path(), kOpen);
    for (const char* sub : {"conf/ppd", "bin/backend", "spool/tmp", "state", "cache", "log", "run", "out"})
        QDir(FDir.path()).mkpath(sub);
    // out also gets group and other write access, so a backend running as another user can write
    // into it.
    QFile::setPermissions(Path("out"), kOpen | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    // The system's CUPS helper folders are linked in, so ServerBin can point at this tree while
    // only the backend folder holds the test's own copy.
    for (const char* sub : {"daemon", "filter", "notifier", "cgi-bin", "monitor", "driver"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub), Path("bin/") + QLatin1String(sub));
    // Owner-only: the scheduler then runs it with the rights it has itself.
    const QString backend = Path("bin/backend/pellwerk");
    if (!QFile::copy(BackendPath, backend) ||
        !QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        FProblem = QStringLiteral("backend %1 cannot be copied").arg(BackendPath);
        return;
    }

    // Roots, spool, state, cache, ServerBin and logs all lie inside the temporary tree, while
    // DataDir stays at the system's shared CUPS data.
    QString files = QStringLiteral("ServerRoot %1\nRequestRoot %2\nTempDir %3\nStateDir %4\nCacheDir %5\n"
                                   "ServerBin %6\nDataDir /usr/share/cups\nAccessLog %7\nErrorLog %8\n"
                                   "PageLog %9\nFileDevice No\n")
                        .arg(Path("conf"), Path("spool"), Path("spool/tmp"), Path("state"), Path("cache"), Path("bin"),
                             Path("log/access_log"), Path("log/error_log"), Path("log/page_log"));
    // When not root, the scheduler is told to run as the current user, falling back to nobody if
    // USER is unset.
    if (getuid() != 0)
        files += QStringLiteral("User %1\n").arg(qEnvironmentVariable("USER", QStringLiteral("nobody")));
    // The sanitizers' settings of the test run reach the backend too.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(name))
            files += QStringLiteral("SetEnv %1 %2\n").arg(QLatin1String(name), qEnvironmentVariable(name));
    // The scheduler listens only on the socket path, with browsing and the web interface off.
    // Access allows everyone, and the default policy sets no restriction.
    const QString conf = QStringLiteral("LogLevel debug\nListen %1\nBrowsing No\nWebInterface No\n"
                                        "DefaultAuthType None\nPreserveJobHistory Yes\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(Socket());
    if (!WriteText(Path("conf/cups-files.conf"), files) || !WriteText(Path("conf/cupsd.conf"), conf)) {
        FProblem = QStringLiteral("configuration cannot be written");
        return;
    }

    FCupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    // -f keeps cupsd in the foreground so QProcess can track and stop it. -c and -s name the two
    // files just written.
    FCupsd.setArguments({"-f", "-c", Path("conf/cupsd.conf"), "-s", Path("conf/cups-files.conf")});
    // The scheduler's own output goes to the test's stdout and stderr.
    FCupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    FCupsd.start();
    if (!FCupsd.waitForStarted(10000)) {
        FProblem = QStringLiteral("cupsd does not start: %1").arg(FCupsd.errorString());
        return;
    }
    // Polls every 50 ms for up to 30 s. An exited process is reported with its log at once. The
    // scheduler counts as ready when the socket exists and lpstat -r exits with 0.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (FCupsd.state() != QProcess::Running) {
            FProblem = QStringLiteral("cupsd ended at once; its log:\n%1").arg(ErrorLog());
            return;
        }
        if (QFile::exists(Socket()) && Tool(QStringLiteral("lpstat"), {"-r"}).ExitCode == 0)
            return;
        QThread::msleep(50);
    }
    FProblem = QStringLiteral("cupsd does not answer; its log:\n%1").arg(ErrorLog());
}

TCupsdServer::~TCupsdServer()
{
    // There is nothing to stop when start failed or the process already ended. Otherwise it is
    // terminated, and killed if it has not finished after 10 s.
    if (FCupsd.state() == QProcess::NotRunning)
        return;
    FCupsd.terminate();
    if (!FCupsd.waitForFinished(10000)) {
        FCupsd.kill();
        FCupsd.waitForFinished();
    }
}

QString TCupsdServer::Path(const QString& Name) const
{
    return QDir(FDir.path()).filePath(Name);
}

QString TCupsdServer::Socket() const
{
    return Path("run/cups.sock");
}

QString TCupsdServer::OutDir() const
{
    return Path("out");
}

TToolRun TCupsdServer::Tool(const QString& Program, const QStringList& Args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", Socket());
    p.setProcessEnvironment(env);
    p.start(Program, Args);
    TToolRun r;
    if (!p.waitForStarted(10000))
        return r;
    // Closing stdin keeps a tool that reads input from waiting forever.
    p.closeWriteChannel();
    // A tool gets 10 s to start and 60 s to finish. On timeout it is killed and a default TToolRun
    // is returned.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash is reported as −1, since its exit code means nothing.
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

int TCupsdServer::JobId(const QString& LpOutput)
{
    // \S+ is greedy but backtracks to the last dash followed by digits. "request id is lager-2-17
    // (1 file(s))" gives 17, and text with no match gives −1.
    static const QRegularExpression id(QStringLiteral("request id is \\S+-(\\d+)"));
    const QRegularExpressionMatch m = id.match(LpOutput);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

ipp_jstate_t TCupsdServer::WaitForJob(int Id, int Ms) const
{
    const QDeadlineTimer deadline(Ms);
    while (!deadline.hasExpired()) {
        // Each round opens a new connection, so a scheduler that did not answer can be reached on
        // a later try.
        TConnection c(Socket());
        cups_job_t* jobs = nullptr;
        const int n = c.Http ? cupsGetJobs2(c.Http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL) : 0;
        // PENDING also covers a job not listed yet and a failed query (n = 0).
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id == Id)
                state = jobs[i].state;
        cupsFreeJobs(n, jobs);
        // Canceled, aborted and completed are the IPP states at or above CANCELED, so any of them
        // ends the wait. A timeout returns PENDING.
        if (state >= IPP_JSTATE_CANCELED)
            return state;
        QThread::msleep(100);
    }
    return IPP_JSTATE_PENDING;
}

ipp_pstate_t TCupsdServer::PrinterState(const QString& Queue) const
{
    TConnection c(Socket());
    cups_dest_t* dests = nullptr;
    const int n = c.Http ? cupsGetDests2(c.Http, &dests) : 0;
    // STOPPED is returned when the queue is not found or has no printer-state option. Otherwise
    // the option's number is cast to the enum.
    ipp_pstate_t state = IPP_PSTATE_STOPPED;
    if (const cups_dest_t* d = cupsGetDest(Queue.toUtf8().constData(), nullptr, n, dests))
        if (const char* s = cupsGetOption("printer-state", d->num_options, d->options))
            state = static_cast<ipp_pstate_t>(QByteArray(s).toInt());
    cupsFreeDests(n, dests);
    return state;
}

QString TCupsdServer::ErrorLog() const
{
    QFile f(Path("log/error_log"));
    // Returns an empty string when the log cannot be opened.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
