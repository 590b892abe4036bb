// Environment variables and the user's base folders for the length of one test; the
// environment is put back afterwards. Every test program already runs with private folders
// (tallyscope_add_test); these keep one test's settings and data away from the next one's.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Sets (or, with a null value, unsets) one environment variable until the end of the scope.
class ScopedEnvVar {
public:
    ScopedEnvVar(const char* name, const QByteArray& value);
    ~ScopedEnvVar();
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    const char* m_name;
    bool m_bHad;
    QByteArray m_old;
};

// One of the user's base folders (`variable`: XDG_CONFIG_HOME, XDG_DATA_HOME) in a new empty
// temporary folder.
class ScopedBaseFolder {
public:
    explicit ScopedBaseFolder(const char* variable);

    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    ScopedEnvVar m_var;
};

// `variable` names a folder that cannot be made: it would lie below a plain file, where not
// even root can make one.
class ScopedUnusableFolder {
public:
    explicit ScopedUnusableFolder(const char* variable);

    // The folder the variable names.
    QString Path() const;
    // The temporary folder that holds the plain file.
    QString Root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ScopedEnvVar m_var;
};

// XDG_CONFIG_HOME in a new folder: the program's settings key starts out missing.
class ScopedConfigHome : public ScopedBaseFolder {
public:
    ScopedConfigHome() : ScopedBaseFolder("XDG_CONFIG_HOME") {}
    // The file of the program's key.
    QString KeyFile() const;
};

// XDG_DATA_HOME in a new folder: the program's data folder starts out missing.
class ScopedDataHome : public ScopedBaseFolder {
public:
    ScopedDataHome() : ScopedBaseFolder("XDG_DATA_HOME") {}
};
