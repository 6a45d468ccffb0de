// SPDX-License-Identifier: MIT
// The history plugin: hands out the SQLite store, so that Qt Sql is loaded with it.
#include <QObject>

#include "history/store/sqlhistory.h"

class SqliteHistoryPlugin final : public QObject, public HistoryStorePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRIMLOW_HISTORY_STORE_PLUGIN_IID)
    Q_INTERFACES(HistoryStorePlugin)

public:
    std::unique_ptr<HistoryBackend> openStore(const QString& path, HistoryEvents* events) override
    {
        return std::make_unique<SqlHistory>(path, events);
    }
};

#include "storeplugin.moc"
