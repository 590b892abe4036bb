// Running one of the programs as a script does, and what it left.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

struct ProgramOutcome {
    int exit = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` and waits for it (30 s at most); its standard output goes
// to `outputFile` when one is given.
ProgramOutcome RunProgram(const QString& program, const QStringList& arguments,
                          const QString& outputFile = {});
