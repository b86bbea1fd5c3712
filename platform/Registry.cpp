/*
 * Keeps track of one open key and turns typed reads and writes of its values into calls on the
 * store. OpenKey settles the state that the later calls depend on: the normalised path, whether a
 * key is open and whether it may be written. Reads pass through Read and single writes through
 * Write, so the check for an open key sits there. WriteValues stands apart: it takes its own keys
 * and leaves none open.
 */
#include "platform/Registry.h"

#include <QLocale>
#include <QtEndian>
#include <cstring>

namespace platform {
namespace {

// The store has no floating-point type, so length alone marks a float: ReadFloat and ReadString
// take any binary value of exactly 8 bytes for one.
constexpr int FloatSize = 8;

// Little-endian IEEE 754, as the registry of the terminal's first platform held it.
double FloatFromBytes(const QByteArray& bytes) {
    // Reads eight bytes whatever the array's length, so callers compare the size with FloatSize
    // first.
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TRegistry::TRegistry(quint32 access, TRegistryStore& store) : Access(access), store(store) {}

// Empty parts are dropped: "\SOFTWARE\\App\" gives "SOFTWARE\App", and a lone "\" gives the empty
// path, the root. Letter case is left as it is.
QString TRegistry::NormalPath(const QString& key) {
    return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

// The previous key is closed before the new one is tried, so a failed open leaves no key open and
// later writes cannot land in the old one.
bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    CloseKey();
    const QString path = NormalPath(key);
    keyOpen = canCreate ? store.CreateKey(path) : store.KeyExists(path);
    if (keyOpen)
        current = path;
    return keyOpen;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    const bool open = OpenKey(key, false);
    // Set after OpenKey, whose CloseKey clears the flag.
    readOnly = open;
    return open;
}

void TRegistry::CloseKey() {
    keyOpen = false;
    readOnly = false;
    current.clear();
}

bool TRegistry::KeyExists(const QString& key) const {
    return store.KeyExists(NormalPath(key));
}

std::optional<TRegData> TRegistry::Read(const QString& name) const {
    if (!keyOpen)
        return std::nullopt;
    return store.ReadValue(current, name);
}

bool TRegistry::Write(const QString& name, const TRegData& data) {
    return keyOpen && !readOnly && store.WriteValue(current, name, data);
}

bool TRegistry::ValueExists(const QString& name) const {
    return Read(name).has_value();
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
    const auto data = Read(name);
    return data ? DataTypeOf(*data) : TRegDataType::None;
}

QStringList TRegistry::GetValueNames() const {
    return keyOpen ? store.ValueNames(current) : QStringList();
}

QString TRegistry::ReadString(const QString& name) const {
    const auto data = Read(name);
    if (!data)
        return QString();
    if (const auto* text = std::get_if<QString>(&*data))
        return *text;
    if (const auto* number = std::get_if<qint32>(&*data))
        return QString::number(*number);
    // The third alternative is the only one left here, so std::get cannot throw. Three bytes 01 AB
    // FF read as "01ABFF".
    const QByteArray& bytes = std::get<QByteArray>(*data);
    if (bytes.size() == FloatSize)
        return QString::number(FloatFromBytes(bytes), 'g', QLocale::FloatingPointShortest);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

int TRegistry::ReadInteger(const QString& name) const {
    const auto data = Read(name);
    // No conversion is made: the string "42" reads as 0.
    const auto* number = data ? std::get_if<qint32>(&*data) : nullptr;
    return number ? *number : 0;
}

QByteArray TRegistry::ReadBinaryData(const QString& name) const {
    const auto data = Read(name);
    const auto* bytes = data ? std::get_if<QByteArray>(&*data) : nullptr;
    return bytes ? *bytes : QByteArray();
}

double TRegistry::ReadFloat(const QString& name) const {
    const QByteArray bytes = ReadBinaryData(name);
    return bytes.size() == FloatSize ? FloatFromBytes(bytes) : 0;
}

bool TRegistry::WriteString(const QString& name, const QString& text) {
    return Write(name, TRegData(text));
}

bool TRegistry::WriteInteger(const QString& name, int value) {
    return Write(name, TRegData(qint32(value)));
}

bool TRegistry::WriteBinaryData(const QString& name, const QByteArray& data) {
    return Write(name, TRegData(data));
}

bool TRegistry::WriteFloat(const QString& name, double value) {
    quint64 bits = 0;
    // Copies the bit pattern, where a cast would convert the number. 1.0 is stored as 00 00 00 00
    // 00 00 F0 3F on any machine.
    std::memcpy(&bits, &value, sizeof value);
    QByteArray bytes(FloatSize, '\0');
    qToLittleEndian(bits, bytes.data());
    return WriteBinaryData(name, bytes);
}

bool TRegistry::DeleteValue(const QString& name) {
    return keyOpen && !readOnly && store.DeleteValue(current, name);
}

bool TRegistry::WriteValues(const QList<TRegWrite>& writes) {
    CloseKey();
    QList<TRegWrite> normal;
    normal.reserve(writes.size());
    QString created;
    for (const TRegWrite& write : writes) {
        const QString key = NormalPath(write.key);
        // Neighbouring writes to the same key create it once. The root's empty path equals the
        // initial value of created and is skipped, as the root needs no creating.
        if (key != created && !store.CreateKey(key))
            return false;
        created = key;
        normal.append(TRegWrite{key, write.name, write.data});
    }
    return store.WriteValues(normal);
}

} // namespace platform
