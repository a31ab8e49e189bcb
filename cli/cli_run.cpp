/*
 * Runs one invocation of the program. It parses the arguments and prints the help text when asked;
 * otherwise it dispatches the command by name, first to the built-in commands and then to the
 * commands the front end hands in. Failures arrive here as exceptions and become exit codes. A
 * usage error also gets the help page of its command appended.
 */
#include "cli/cli_run.h"

#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_error.h"
#include "cli/cli_usage.h"

#include <exception>
#include <ostream>

namespace {

// The built-in names are compared first, so an entry in More that has a built-in name is never
// reached.
void Dispatch(const TCliArgs& A, TCliStreams& S, const TCliCommands& More)
{
    const QString& c = A.Command;
    if (c == QStringLiteral("render"))
        CmdRender(A, S);
    else if (c == QStringLiteral("job"))
        CmdJob(A, S);
    else if (c == QStringLiteral("scan"))
        CmdScan(A, S);
    else if (c == QStringLiteral("print"))
        CmdPrint(A, S);
    else if (c == QStringLiteral("text"))
        CmdText(A, S);
    else if (c == QStringLiteral("templates"))
        CmdTemplates(A, S);
    else if (c == QStringLiteral("thumbnail"))
        CmdThumbnail(A, S);
    else if (c == QStringLiteral("diagnose"))
        CmdDiagnose(A, S);
    else if (const auto it = More.find(c); it != More.end())
        it->second(A, S);
    else
        throw ECliUsage(QStringLiteral("Der Befehl \"%1\" gehört nicht zu diesem Programm").arg(c).toStdString(), "");
}

} // namespace

int RunCli(const QStringList& Args, TCliStreams& S, const TCliCommands& More)
{
    try {
        const TCliArgs a = ParseCliArgs(Args);
        // Help is answered before dispatch, so "render --help" prints render's page without
        // running the command.
        if (a.Help) {
            S.Out << CliUsage(a.Command).toStdString();
            S.Out.flush();
            return kExitOk;
        }
        Dispatch(a, S, More);
        return kExitOk;
    } catch (const ECliUsage& e) {
        // The command stored in the exception picks the help page. An unknown command is thrown
        // with an empty name, and CliUsage answers that with the overview.
        S.Err << "pellwerk-cli: " << e.what() << "\n\n" << CliUsage(QString::fromStdString(e.Command())).toStdString();
        S.Err.flush();
        return kExitUsage;
    } catch (const std::exception& e) {
        S.Err << "pellwerk-cli: " << e.what() << '\n';
        S.Err.flush();
        return kExitFailed;
    }
}
