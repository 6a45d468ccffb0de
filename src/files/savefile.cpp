// SPDX-License-Identifier: MIT
#include "files/savefile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace brimlow {

AtomicFile::AtomicFile(const QString& path) : file(path) {}

AtomicFile::~AtomicFile()
{
    if (!committed)
        cancel();
}

bool AtomicFile::fail(const QString& reason)
{
    cancel();
    error = reason;
    return false;
}

void AtomicFile::cancel()
{
    if (!file.isOpen())
        return;
    // A cancelled commit removes the temporary file at once.
    file.cancelWriting();
    file.commit();
}

bool AtomicFile::open()
{
    const QFileInfo target(file.fileName());
    if (target.exists() && !target.isFile())
        return fail(QCoreApplication::translate("Files", "%1 is not a regular file").arg(file.fileName()));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    return true;
}

bool AtomicFile::commit()
{
    if (!file.isOpen())
        return fail(error.isEmpty() ? file.errorString() : error);
    // An earlier write that failed stays recorded in the device.
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // A file system that allocates late may report the full disk only now.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return fail(file.errorString());
    committed = true;
    return true;
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFile file(path);
    bool ok = file.open();
    QString reason;
    // A write that stops short (a full disk) is tried again for the rest, which fails with the reason.
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.device()->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            reason = file.device()->errorString();
            file.cancel();
            ok = false;
        }
        done += n;
    }
    ok = ok && file.commit();
    if (!ok && error != nullptr)
        *error = reason.isEmpty() ? file.errorString() : reason;
    return ok;
}

} // namespace brimlow
