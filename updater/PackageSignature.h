#pragma once

#include <QByteArray>
#include <QString>

// The detached signature of a downloaded package: Ed25519 over the whole file, checked
// against the public key the installed package ships. Nothing downloaded is installed
// unless this says yes.
class TPackageSignature {
public:
    // publicKeyPem: a PEM "PUBLIC KEY" block. On no, why says what was wrong.
    static bool Verify(const QByteArray& package, const QByteArray& signature,
                       const QByteArray& publicKeyPem, QString& why);
};
