#pragma once
// The options a job was given, as the queue's PPD marks them: the PPD's
// defaults, then what the job chose ("-o PageSize=48x100mm", "media=…").

#include <QString>

#include <map>

// Option keyword → choice keyword for the options of the queue's PPD. A
// custom page size comes as the job gave it ("Custom.48x120mm"). PpdFile may
// be empty (a queue without PPD): then only the job's own options count.
// Raises with a German message when the PPD cannot be read.
std::map<QString, QString> CupsMarkedChoices(const QString& PpdFile, const QString& JobOptions);
