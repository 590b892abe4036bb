// Test helpers that point the program's per-user folders at a fresh temporary folder for the
// length of one test, and put the environment back afterwards. The test programs already run
// with private folders; these keep one test's settings away from the next one's.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "settings/RegistryKey.h"

// Sets (or, with a null value, unsets) one environment variable until the end of the scope.
class ScopedEnvVar {
public:
    ScopedEnvVar(const char* name, const QByteArray& value)
        : m_name(name), m_bHad(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvVar() {
        if (m_bHad)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    const char* m_name;
    bool m_bHad;
    QByteArray m_old;
};

// XDG_CONFIG_HOME in a new temporary folder: the program's key starts out missing.
class ScopedConfigHome {
public:
    ScopedConfigHome() : m_var("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path())) {}

    QString Path() const { return m_dir.path(); }
    // The file of the program's key.
    QString KeyFile() const { return RegistryKey::FilePathOf(kTallyscopeKey); }

private:
    QTemporaryDir m_dir;
    ScopedEnvVar m_var;
};
