// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace brimlow {

// The folder the program's plugins are looked for in: BRIMLOW_PLUGIN_DIR when it is set (the
// tests and benchmarks of a build), otherwise the one folder where they are installed, found
// relative to the program (<libdir>/brimlow as seen from <bindir>).
QString pluginFolder();

// The root object of the plugin `name` (the file name without ".so") when it serves the interface
// `iid`; nothing, with `error` saying why, when the file is missing, is no plugin of that
// interface (a stale or foreign file is refused before it is loaded), or cannot be loaded. A plugin
// linked into the program is found first. Loaded plugins stay loaded.
QObject* pluginObject(const QString& name, const char* iid, QString& error);

// The plugin `name` as its interface (declared with Q_DECLARE_INTERFACE).
template <typename Interface> Interface* loadPlugin(const QString& name, QString& error)
{
    return qobject_cast<Interface*>(pluginObject(name, qobject_interface_iid<Interface*>(), error));
}

} // namespace brimlow
