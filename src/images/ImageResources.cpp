#include "images/ImageResources.h"

#include <QFile>
#include <QString>

// The resources live in a static library: registering them here pulls them into every
// program that loads an image. Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterImageResources() {
    static const bool s_bRegistered = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)s_bRegistered;
}

QByteArray ImageResourceBytes(const char* type, int id) {
    RegisterImageResources();
    const QString kind = QString::fromLatin1(type);
    QFile file(QStringLiteral(":/%1/%2.%1").arg(kind).arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
