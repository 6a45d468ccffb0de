// SPDX-License-Identifier: MIT
#include "widgets/plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStaticPlugin>

namespace brimlow {

namespace {

struct PluginTexts {
    Q_DECLARE_TR_FUNCTIONS(Plugins)
};

QString iidOf(const QJsonObject& metaData)
{
    return metaData.value(QStringLiteral("IID")).toString();
}

} // namespace

QString pluginFolder()
{
    const QString folder = qEnvironmentVariable("BRIMLOW_PLUGIN_DIR");
    if (!folder.isEmpty())
        return QDir(folder).absolutePath();
    // Never a folder named at build time: a package built under /tmp would load whatever a local
    // user put into that folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(BRIMLOW_PLUGIN_RELDIR));
}

QObject* pluginObject(const QString& name, const char* iid, QString& error)
{
    const QString wanted = QLatin1String(iid);
    const auto staticPlugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin& linked : staticPlugins) {
        if (iidOf(linked.metaData()) == wanted)
            return linked.instance();
    }

    // An absolute path: QPluginLoader then looks nowhere else.
    const QString file = pluginFolder() + QLatin1Char('/') + name + QStringLiteral(".so");
    if (!QFileInfo(file).isFile()) {
        error = PluginTexts::tr("%1 was not found").arg(QDir::toNativeSeparators(file));
        return nullptr;
    }
    QPluginLoader loader(file);
    // The interface id is read from the file without loading it: a plugin of another interface, or
    // of an older version of this one, never runs any code here.
    if (iidOf(loader.metaData()) != wanted) {
        error = PluginTexts::tr("%1 is not a plugin of this version of the program")
                    .arg(QDir::toNativeSeparators(file));
        return nullptr;
    }
    QObject* object = loader.instance();
    if (!object) {
        error = loader.errorString();
        return nullptr;
    }
    if (!object->qt_metacast(iid)) {
        error = PluginTexts::tr("%1 is not a plugin of this version of the program")
                    .arg(QDir::toNativeSeparators(file));
        return nullptr;
    }
    return object;
}

} // namespace brimlow
