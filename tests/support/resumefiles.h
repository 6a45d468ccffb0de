// SPDX-License-Identifier: MIT
#pragma once

// The running-test files the resume tests look at. Qt Core only.

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringList>
#include <QTime>
#include <QtTest>

#include "testrun/resumefile.h"

namespace support {

// The state as a file would hold it, the moment of saving left out.
inline QByteArray withoutSaveTime(brimlow::ResumeState r)
{
    r.savedAt = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return brimlow::resumeToJson(r);
}

inline QString ownFileName()
{
    return brimlow::RunningTests::ownFileName();
}

inline QStringList runningFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("running-test*.json")}, QDir::Files, QDir::Name);
}

inline void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

// The lock at `path` as a process of this pid leaves it when it is killed: its holder's details
// are written, but nobody holds it.
inline void leaveLockBehind(const QString& path)
{
    QByteArray details;
    {
        QLockFile held(path);
        QVERIFY(held.tryLock(0));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        details = f.readAll();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(details), details.size());
}

} // namespace support
