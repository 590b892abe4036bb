#include "app/AppIcon.h"

#include <QDir>

// The resources live in a static library: their registration must be pulled in by hand, and
// the macro may not stand inside a namespace.
static void InitResources() {
    Q_INIT_RESOURCE(app);
}

QIcon LoadAppIcon(int id) {
    static const bool initialised = (InitResources(), true);
    (void)initialised;
    QIcon icon;
    const QDir dir(QStringLiteral(":/icon/%1").arg(id));
    for (const QString& file : dir.entryList({"*.png"}, QDir::Files))
        icon.addFile(dir.filePath(file));
    return icon;
}
