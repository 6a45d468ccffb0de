// SPDX-License-Identifier: MIT
#include "widgets/modules.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QStringList>

namespace brimlow {

namespace {

// Where a module is looked for: beside the program, where it is installed, and in the build tree
// (for the tests and benchmarks, which are programs of their own).
QStringList moduleCandidates(const QString& module)
{
    const QString app = QCoreApplication::applicationDirPath();
    QStringList names = {app + QLatin1Char('/') + module,
                         app + QStringLiteral("/../") + QStringLiteral(BRIMLOW_INSTALL_LIBDIR) +
                             QStringLiteral("/brimlow/") + module};
#ifdef BRIMLOW_BUILD_MODULE_DIR
    names.append(QStringLiteral(BRIMLOW_BUILD_MODULE_DIR) + QLatin1Char('/') + module);
#endif
    return names;
}

struct Loaded {
    QString path;     // the file that loaded
    QString failure;  // why none did
};

} // namespace

QFunctionPointer moduleFunction(const QString& module, const char* symbol, QString& error)
{
    static QHash<QString, Loaded> modules;
    auto it = modules.find(module);
    if (it == modules.end()) {
        Loaded loaded;
        for (const QString& name : moduleCandidates(module)) {
            QLibrary library(name);
            // Unloading would pull the code from under the windows it made: it stays.
            if (library.load()) {
                loaded.path = library.fileName();
                break;
            }
            if (loaded.failure.isEmpty())
                loaded.failure = library.errorString();
        }
        it = modules.insert(module, loaded);
    }
    if (it->path.isEmpty()) {
        error = it->failure;
        return nullptr;
    }
    QLibrary library(it->path);
    const QFunctionPointer f = library.resolve(symbol);
    if (!f)
        error = library.errorString();
    return f;
}

} // namespace brimlow
