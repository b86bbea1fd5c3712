/*
 * Computes each record's hash from its fields and the hash before it, and checks stored records
 * against that one by one. Next carries the last good hash and the expected id from call to call,
 * so records must come in id order, and StartAt must precede the first call. The first failure is
 * final: later calls return false and leave the result alone.
 */
#include "platform/HashChain.h"

#include <QCryptographicHash>

const QString THashChain::First = QString(64, u'0');

QString THashChain::Hash(const QString& previous, qint64 id, const QString& at, const QString& type,
                         qint64 entry, const QString& body) {
    // Line breaks keep neighbouring fields apart, provided at and type contain none; body may,
    // being last. Changing the order or format would make chains already stored fail their check.
    const QString text = previous + u'\n' + QString::number(id) + u'\n' + at + u'\n' + type +
                         u'\n' + QString::number(entry) + u'\n' + body;
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool THashChain::Next(qint64 id, const QString& at, const QString& type, qint64 entry,
                      const QString& body, const QString& previousHash, const QString& hash) {
    if (!check.Intact)
        return false;
    ++check.Records;
    const auto broken = [&](const QString& why) {
        check.Intact = false;
        check.BrokenRecord = id;
        check.Reason = QStringLiteral("record %1 %2").arg(id).arg(why);
        return false;
    };
    // Ids 1, 2, 4 fail at the third call, with BrokenRecord 4 and Records 3, as the failing record
    // is counted too.
    if (id != expectedId)
        return broken(QStringLiteral("follows a record that is missing"));
    if (previousHash != previous)
        return broken(QStringLiteral("does not follow the record before it"));
    if (Hash(previous, id, at, type, entry, body) != hash)
        return broken(QStringLiteral("was changed after it was written"));
    previous = hash;
    ++expectedId;
    return true;
}
