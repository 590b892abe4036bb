/*
 * Sets environment variables when an object is made and puts them back when it goes. In the folder
 * classes m_dir is declared before m_var: the folder exists before the variable names it, and is
 * removed only after the variable is restored.
 */
#include "ScopedEnvironment.h"

#include <QFile>
#include <QtGlobal>

#include "settings/RegistryKey.h"

ScopedEnvVar::ScopedEnvVar(const char* name, const QByteArray& value)
    : m_name(name), m_bHad(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    // An empty value that is not null sets the variable to nothing.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnvVar::~ScopedEnvVar() {
    // A variable that was set but empty is restored as such, not unset.
    if (m_bHad)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

ScopedBaseFolder::ScopedBaseFolder(const char* variable)
    : m_var(variable, QFile::encodeName(m_dir.path())) {}

namespace {

// The path of a folder to be, below a plain file made in `dir`.
QString BelowAPlainFile(const QTemporaryDir& dir) {
    QFile plain(dir.filePath("plain-file"));
    if (!plain.open(QIODevice::WriteOnly)) qFatal("cannot make %s", qPrintable(plain.fileName()));
    return dir.filePath("plain-file/folder");
}

}  // namespace

ScopedUnusableFolder::ScopedUnusableFolder(const char* variable)
    : m_var(variable, QFile::encodeName(BelowAPlainFile(m_dir))) {}

QString ScopedUnusableFolder::Path() const { return m_dir.filePath("plain-file/folder"); }

QString ScopedConfigHome::KeyFile() const { return RegistryKey::FilePathOf(kTallyscopeKey); }
