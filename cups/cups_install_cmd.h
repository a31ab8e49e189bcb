#pragma once
// cups-install, the command of pellwerk-cli that sets up a print queue.

#include "cli/cli_output.h"

struct TCliArgs;

void CmdCupsInstall(const TCliArgs& A, TCliStreams& S);
