/*
 * Runs a program to its end and gathers its exit code and both outputs.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <QProcess>

ProgramOutcome RunProgram(const QString& program, const QStringList& arguments,
                          const QString& outputFile) {
    QProcess process;
    // Must come before start(). With a file set, nothing is left to read, so out stays empty.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}
