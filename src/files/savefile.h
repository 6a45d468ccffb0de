// SPDX-License-Identifier: MIT
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace brimlow {

// A file of ours written whole or not at all. QSaveFile alone is not enough: on Qt 6.4 its
// commit() reports success when the flush inside it fails (a full disk), so buffered bytes are
// lost and the earlier file is replaced by a short one, and a flush that stops part of the way
// loses the system's reason. Here the bytes are kept until commit(), written unbuffered, and the
// file is synced and checked before it replaces the earlier one.
//
// Open, write to device(), then commit(). On any failure the earlier file at the path stays as
// it was, no temporary file is left, and errorString() gives the system's reason.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Refuses a path that exists and is no regular file (a device, a pipe, a folder), also
    // behind a link: replacing it would take the place of something not ours.
    bool open();
    // Collects what is written until commit().
    QIODevice* device() { return &pending; }
    bool commit();
    // Drops what was written; the earlier file stays.
    void cancel();
    QString errorString() const { return error; }

private:
    friend bool saveFileAtomically(const QString&, const QByteArray&, QString*);
    bool fail(const QString& reason);
    bool commitBytes(const QByteArray& bytes);

    QSaveFile file;
    QByteArray bytes;
    QBuffer pending;
    QString error;
    bool committed = false;
};

// Writes `bytes` to `path` through AtomicFile. Returns false and sets `error` (when given) to the
// reason on failure; the earlier file then keeps what it had.
bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace brimlow
