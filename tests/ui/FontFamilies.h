// What the font dialog should offer: the screen's font families by name, each once (without
// the foundry that tells makers of one family apart), in the order a person reads them; and
// for a face its own sizes, or the standard ones when it names none.
#pragma once

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

inline QStringList SortedFontFamilies() {
    QStringList families;
    for (QString family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const qsizetype foundry = family.indexOf(" [");
        if (foundry > 0 && family.endsWith(']'))
            family.truncate(foundry);
        if (!families.contains(family))
            families.append(family);
    }
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

inline QStringList FontSizesOf(const QString& family) {
    QList<int> sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    QStringList texts;
    for (int size : sizes)
        texts.append(QString::number(size));
    return texts;
}
