#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zova::test {

// The whole file, or nothing when it cannot be read (the caller's comparison then fails).
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace zova::test
