/*
 * Gets a database file and its folder ready before SQLite opens it, creating what is missing and
 * narrowing rights that are too wide.
 */
#include "platform/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto OthersRights = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

bool PrepareOwnerOnlyFile(const QString& path, QString& why) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) {
            why = QStringLiteral("its folder cannot be created");
            return false;
        }
        // A folder also needs the execute right, or its owner could not reach the files inside.
        // Only a new folder is changed.
        QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
    }
    if (!file.exists()) {
        // SQLite gives its journal files the same rights as the file.
        QFile created(path);
        // NewOnly fails when another program made the file since the check above; the second
        // existence test accepts that file instead of reporting an error.
        if (!created.open(QIODevice::ReadWrite | QIODevice::NewOnly, OwnerOnly) &&
            !QFileInfo::exists(path)) {
            why = QStringLiteral("the file cannot be created (") + created.errorString() + u')';
            return false;
        }
    } else if (QFile::permissions(path) & OthersRights) {
        QFile::setPermissions(path, OwnerOnly);
    }
    return true;
}

} // namespace platform
