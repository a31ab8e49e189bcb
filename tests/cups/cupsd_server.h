#pragma once
// A CUPS scheduler of the test's own: configuration, spool, logs and socket
// in a temporary folder, the built backend as its only backend, no system
// service touched. Clients reach it through CUPS_SERVER.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/ipp.h>

struct TToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class TCupsdServer {
public:
    // Starts cupsd with BackendPath installed as the backend "pellwerk".
    // Started() says whether the scheduler answers; Problem() says why not.
    explicit TCupsdServer(const QString& BackendPath);
    ~TCupsdServer();
    TCupsdServer(const TCupsdServer&) = delete;
    TCupsdServer& operator=(const TCupsdServer&) = delete;

    bool Started() const { return FProblem.isEmpty(); }
    const QString& Problem() const { return FProblem; }
    QString Socket() const;
    // A folder any user may write to (where a virtual queue puts its pictures).
    QString OutDir() const;

    // Runs a CUPS client program (lp, lpadmin, lpstat) against this scheduler.
    TToolRun Tool(const QString& Program, const QStringList& Args) const;
    // The job number from lp's "request id is Q-7 (1 file(s))", or -1.
    static int JobId(const QString& LpOutput);
    // Waits up to Ms for the job to end; its final state, or IPP_JSTATE_PENDING on time-out.
    ipp_jstate_t WaitForJob(int Id, int Ms) const;
    // The queue's IPP printer-state (idle, processing, stopped).
    ipp_pstate_t PrinterState(const QString& Queue) const;
    QString ErrorLog() const;

private:
    QString Path(const QString& Name) const;

    QTemporaryDir FDir;
    QProcess FCupsd;
    QString FProblem;
};
