/*
 * Drives the registry against a SQLite store kept in a temporary directory, so no test sees
 * another's keys. The fixture installs the store first, and the registry object, which is handed
 * no store, then works on the one in force. Values belong to the key currently open, so a test
 * opens one before it expects a read or write to succeed.
 */
#include "platform/Registry.h"
#include "platform/AppObject.h"
#include "platform/SqliteRegistryStore.h"
#include "platform/widgets/Messages.h"

#include "tests/common/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::TRegDataType;
using platform::TRegistry;

const QString AppKey = QStringLiteral("\\SOFTWARE\\Vendor\\App");

// A fresh store installed as the one in force, as every test of a settings class has it.
class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::TScriptedMessages messages;
    // Members are destroyed in reverse order: the installation goes first, then the store, and
    // last the directory that holds its file.
    platform::TSqliteRegistryStore store{dir.filePath(QStringLiteral("registry.sqlite"))};
    platform::ScopedAppObject<platform::TRegistryStore> installed{store};
    TRegistry registry;
};

TEST_F(RegistryTest, OpeningWithAndWithoutCreating) {
    EXPECT_FALSE(registry.OpenKey(AppKey, false));
    EXPECT_FALSE(registry.IsKeyOpen());
    EXPECT_FALSE(registry.WriteString(QStringLiteral("v"), QStringLiteral("x")));
    ASSERT_TRUE(registry.OpenKey(AppKey + "\\", true));
    EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\Vendor\\App");
    // Creation is off here, so success means the existing key was found despite the lower case and
    // the absent leading backslash.
    EXPECT_TRUE(registry.OpenKey(QStringLiteral("software\\vendor\\app"), false));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\SOFTWARE\\\\Vendor")));
}

TEST_F(RegistryTest, AKeyOpenedReadOnlyRefusesWrites) {
    ASSERT_TRUE(registry.OpenKey(AppKey, true));
    ASSERT_TRUE(registry.WriteInteger(QStringLiteral("n"), 1));
    ASSERT_TRUE(registry.OpenKeyReadOnly(AppKey));
    EXPECT_FALSE(registry.WriteInteger(QStringLiteral("n"), 2));
    EXPECT_FALSE(registry.DeleteValue(QStringLiteral("n")));
    // Still 1: the refused write of 2 and the refused delete left the value alone.
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("n")), 1);
    // Read-only ends with the key.
    ASSERT_TRUE(registry.OpenKey(AppKey, false));
    EXPECT_TRUE(registry.WriteInteger(QStringLiteral("n"), 3));
}

TEST_F(RegistryTest, EachTypeReadsAsTextAndOnlyAsItself) {
    ASSERT_TRUE(registry.OpenKey(AppKey, true));
    registry.WriteString(QStringLiteral("s"), QStringLiteral("12"));
    registry.WriteInteger(QStringLiteral("i"), -42);
    registry.WriteFloat(QStringLiteral("f"), 7.5);
    registry.WriteBinaryData(QStringLiteral("b"), QByteArray("\x01\xab", 2));
    struct Case {
        const char* name;
        TRegDataType type;
        QString text;
        int integer;
        double floating;
    };
    // The float is stored as binary yet reads as "7.5", while the two raw bytes read as hex,
    // "01AB". A number read from a value of another type gives 0, so even the string "12" is not
    // converted.
    const Case cases[] = {
        {"s", TRegDataType::String, "12", 0, 0},    {"i", TRegDataType::Integer, "-42", -42, 0},
        {"f", TRegDataType::Binary, "7.5", 0, 7.5}, {"b", TRegDataType::Binary, "01AB", 0, 0},
        {"missing", TRegDataType::None, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(registry.GetDataType(name), c.type);
        EXPECT_EQ(registry.ValueExists(name), c.type != TRegDataType::None);
        EXPECT_EQ(registry.ReadString(name), c.text);
        EXPECT_EQ(registry.ReadInteger(name), c.integer);
        EXPECT_EQ(registry.ReadFloat(name), c.floating);
    }
    // A floating-point value is 8 bytes, little-endian, as the registry held it.
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("f")).toHex(), "0000000000001e40");
    // The names come in the order written; sorted they would be b, f, i, s.
    EXPECT_EQ(registry.GetValueNames(), QStringList({"s", "i", "f", "b"}));
}

} // namespace
