#pragma once
// The whole program behind main: parses the arguments, runs the command and
// turns its outcome into the exit code (0 done, 1 failed, 2 wrong usage).
// Needs a QGuiApplication (rendering and the printer link's event loop).

#include "cli/cli_output.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

struct TCliArgs;

// Commands whose code lives in a front end above this library (cups-install
// in cups/); the program hands them in by name.
using TCliCommand = std::function<void(const TCliArgs& A, TCliStreams& S)>;
using TCliCommands = std::map<QString, TCliCommand>;

int RunCli(const QStringList& Args, TCliStreams& S, const TCliCommands& More = {});
