// SPDX-License-Identifier: MIT
#include "files/savefile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace brimlow {

AtomicFile::AtomicFile(const QString& path) : file(path), pending(&bytes) {}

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
    pending.close();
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
    // Unbuffered: a write that fails says why at once, where a failed flush may not.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    pending.open(QIODevice::WriteOnly);
    return true;
}

bool AtomicFile::commit()
{
    pending.close();
    return commitBytes(bytes);
}

bool AtomicFile::commitBytes(const QByteArray& data)
{
    if (!file.isOpen())
        return fail(error.isEmpty() ? file.errorString() : error);
    // A write that stops short (a full disk) is tried again for the rest, which fails with the reason.
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(file.errorString());
        done += n;
    }
    if (file.error() != QFileDevice::NoError)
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
    const bool ok = file.open() && file.commitBytes(bytes);
    if (!ok && error != nullptr)
        *error = file.errorString();
    return ok;
}

} // namespace brimlow
