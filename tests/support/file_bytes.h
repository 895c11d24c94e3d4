#pragma once

// A test's files read and written whole, for the tests that compare what the program left.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The file's bytes, or "(missing)" where it cannot be read, which no test's content is.
inline QByteArray readFile(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
