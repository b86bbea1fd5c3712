/*
 * Tests the package update from its parts up to the window that runs it: the signature check, the
 * install command, the file name and then the whole run against a demo server. For the whole run,
 * SetUp offers a signed 4.12 package, writes an installed 4.11 and has a recording runner play the
 * package manager. Each test changes one side with Offer, Install or the manager's exit code,
 * calls Run and reads the result, the recorded commands, the download folder and the collected
 * report.
 */
#include "updater/PackageUpdate.h"
#include "platform/Process.h"
#include "updater/PackageInstall.h"
#include "updater/PackageSignature.h"
#include "updater/PackageUpdateWindow.h"

#include "tests/common/DemoServer.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// An Ed25519 key made for the test, standing in for the vendor's signing key.
class TTestSigningKey {
public:
    // Every object generates a fresh key, so two of them in one test are two different signers.
    TTestSigningKey() : key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}

    QByteArray PublicPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        // The data pointer leads into the BIO's own buffer, so the bytes are copied out before the
        // BIO is freed on return.
        return QByteArray(data, size);
    }
    QByteArray Sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
        // Ed25519 takes no separate digest, so none is named; naming one would make the call fail.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
        size_t size = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        // The first call has no output buffer and only reports the size needed, 64 bytes for
        // Ed25519; the second call writes the signature into a buffer of that size.
        EVP_DigestSign(context.get(), nullptr, &size, bytes, size_t(data.size()));
        QByteArray signature(qsizetype(size), '\0');
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       bytes, size_t(data.size()));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

const QByteArray Package = QByteArrayLiteral("!<arch>\ndebian-binary   kalvio 4.12");

TEST(PackageSignatureTest, OnlyTheUpdateKeysSignatureOfTheWholeFileIsAccepted) {
    const TTestSigningKey vendor, stranger;
    const QByteArray good = vendor.Sign(Package);
    // Each refused row differs from the accepted first row in one thing. The 63-byte and the empty
    // signature fail on their length, the broken key before that, and the changed byte and the
    // other key only in the signature check itself.
    struct TCase {
        const char* name;
        QByteArray package, signature, key;
        bool accepted;
    } cases[] = {
        {"signed by the update key", Package, good, vendor.PublicPem(), true},
        {"one byte changed", QByteArray(Package).replace("4.12", "4.13"), good, vendor.PublicPem(),
         false},
        {"signed by another key", Package, stranger.Sign(Package), vendor.PublicPem(), false},
        {"signature cut short", Package, good.left(63), vendor.PublicPem(), false},
        {"no signature", Package, {}, vendor.PublicPem(), false},
        {"key file broken", Package, good, "-----BEGIN PUBLIC KEY-----\nxx\n", false},
    };
    for (const TCase& c : cases) {
        QString why;
        EXPECT_EQ(TPackageSignature::Verify(c.package, c.signature, c.key, why), c.accepted)
            << c.name;
        // The reason must stay empty on a yes and be filled on a no, since callers pass it on to
        // the user.
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.name;
    }
}

TEST(PackageInstallTest, RootComesFromBeingRootSudoOrPkexecInThatOrder) {
    const QString file = QStringLiteral("/home/agent/.cache/kalvio/updates/kalvio_4.12_amd64.deb");
    // One list entry per argument, as no shell splits the line; the file must come last.
    const QStringList apt{"/usr/bin/env",
                          "DEBIAN_FRONTEND=noninteractive",
                          "/usr/bin/apt-get",
                          "install",
                          "-y",
                          "-o",
                          "Dpkg::Options::=--force-confold",
                          file};
    struct TCase {
        TPrivileges privileges;
        QStringList command;
    } cases[] = {
        {{true, true, true}, apt},
        {{false, true, true}, QStringList{"/usr/bin/sudo", "-n"} + apt},
        {{false, false, true}, QStringList{"/usr/bin/pkexec"} + apt},
    };
    for (const TCase& c : cases) {
        QString why;
        // A missing command becomes an empty list, so such a row fails on the comparison instead
        // of reading an empty optional.
        EXPECT_EQ(TPackageInstall::Command(file, c.privileges, why).value_or(QStringList()),
                  c.command);
    }
    QString why;
    // Empty braces mean no root, no sudo and no pkexec, the one case without a command.
    EXPECT_FALSE(TPackageInstall::Command(file, {}, why));
    EXPECT_TRUE(why.contains(file)) << why.toStdString();
}

TEST(PackageFileNameTest, OnlyAVersionNumberBecomesAFileName) {
    EXPECT_EQ(TPackageUpdate::PackageFileName("4.12", "amd64"), "kalvio_4.12_amd64.deb");
    // Near misses and paths: "4.12\n" fails only because the pattern is anchored to the very end,
    // and "1.2.3.4.5" because at most four parts are allowed.
    for (const char* version :
         {"", "4,12", "../../etc/passwd", "4.12/x", "4.12 ", "v4.12", "4.12\n", "1.2.3.4.5"})
        EXPECT_TRUE(TPackageUpdate::PackageFileName(version, "amd64").isEmpty()) << version;
    EXPECT_TRUE(TPackageUpdate::PackageFileName("4.12", "../x").isEmpty());
}

// The demo server offers 4.12 and whatever the test puts into its update folder; the package
// folder has 4.11 installed. The package manager is recorded: it "installs" by writing the new
// version into the package file, as the package's own installer does.
class PackageUpdateTest : public TWithDemoServer<PackageUpdateTest> {
public:
    static QStringList ServerArguments() {
        return {"--server-version", "4.12", "--update-folder", Updates().path()};
    }
    // One folder for the whole test run, because the server's arguments are static too. What one
    // test puts there is still there for the next, so SetUp offers the good package again.
    static QTemporaryDir& Updates() {
        static QTemporaryDir folder;
        return folder;
    }

protected:
    void SetUp() override {
        // Install writes the server's address into the package file, so the server must be up
        // before anything else is prepared.
        ASSERT_TRUE(server->IsRunning());
        Offer(Package, vendor.Sign(Package));
        Install("4.11");
        WriteFile(package.filePath("update-signing-key.pem"), vendor.PublicPem());
        // The closing slash matters: the folder is put directly before file names such as
        // uninstall.ini.
        setup.Folder = package.path() + u'/';
        setup.KeyFile = package.filePath("update-signing-key.pem");
        // Not created here: the update has to make it, and a test that fetches nothing can check
        // that it is absent.
        setup.DownloadDir = cache.filePath("kalvio/updates");
        setup.Architecture = "amd64";
        runner.Answer = [this](const QStringList& command) {
            // The package file is the last argument of the command. It must still exist at this
            // point, as the update removes it only after the manager has ended.
            QFile file(command.last());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), Package) << "only the verified package is installed";
            // The update reads the version back after the install, so success has to show in the
            // package file; with any other code 4.11 stays.
            if (managerExitCode == 0)
                Install("4.12");
            return platform::TCommandOutcome{true, managerExitCode,
                                             "Reading package lists...\nE: dpkg was interrupted\n"};
        };
    }
    static void Offer(const QByteArray& package, const QByteArray& signature) {
        // The old signature goes first, or a package offered without one would be served with the
        // signature of an earlier offer.
        QFile::remove(Updates().filePath("kalvio_4.12_amd64.deb.sig"));
        WriteFile(Updates().filePath("kalvio_4.12_amd64.deb"), package);
        // A null array means no signature file at all; an empty array that is not null would write
        // an empty file.
        if (!signature.isNull())
            WriteFile(Updates().filePath("kalvio_4.12_amd64.deb.sig"), signature);
    }
    void Install(const QString& version) {
        WriteFile(package.filePath("uninstall.ini"),
                  ("AppName=Kalvio\r\nAppVersion=" + version + "\r\nUpdateURL=" + server->Origin() +
                   "/updates/kalvio.txt\r\n")
                      .toUtf8());
    }
    TPackageUpdate::TResult Run(const TPrivileges& privileges = {true, false, false}) {
        // Lines are added to the report and never cleared here, so a test that runs twice and
        // checks the second report clears it in between.
        TPackageUpdate update(setup, [this](const QString& line) { report += line + u'\n'; });
        return update.Run(privileges);
    }
    QString Downloaded() const { return cache.filePath("kalvio/updates/kalvio_4.12_amd64.deb"); }

    TTestSigningKey vendor;
    QTemporaryDir package, cache;
    TPackageUpdate::TSetup setup;
    platform::TRecordingCommandRunner runner;
    int managerExitCode = 0;
    QString report;
};

TEST_F(PackageUpdateTest, ASignedNewerPackageIsInstalledAndTheDownloadRemoved) {
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Installed) << report.toStdString();
    ASSERT_EQ(runner.Commands.size(), 1);
    EXPECT_EQ(runner.Commands[0].mid(0, 3),
              QStringList({"/usr/bin/env", "DEBIAN_FRONTEND=noninteractive", "/usr/bin/apt-get"}));
    EXPECT_EQ(runner.Commands[0].last(), Downloaded());
    EXPECT_FALSE(QFile::exists(Downloaded()));
    // The download folder must give neither group nor others the right to read or write.
    EXPECT_EQ(QFile(setup.DownloadDir).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              0);
    EXPECT_TRUE(report.contains("Version 4.12 is installed")) << report.toStdString();
}

TEST_F(PackageUpdateTest, ABadOrMissingSignatureInstallsNothing) {
    const TTestSigningKey stranger;
    struct TCase {
        const char* name;
        QByteArray package, signature;
        const char* told;
    } cases[] = {
        {"package changed after signing", Package + "x", vendor.Sign(Package), "does not match"},
        {"signed by another key", Package, stranger.Sign(Package), "does not match"},
        {"no signature on the server", Package, QByteArray(), "signature could not be fetched"},
    };
    for (const TCase& c : cases) {
        report.clear();
        Offer(c.package, c.signature);
        EXPECT_EQ(Run(), TPackageUpdate::TResult::Failed) << c.name;
        EXPECT_TRUE(runner.Commands.isEmpty()) << c.name;
        // The check comes before the package is saved, so a refused package never reaches the
        // download folder.
        EXPECT_FALSE(QFile::exists(Downloaded())) << c.name;
        EXPECT_TRUE(report.contains(c.told)) << c.name << ": " << report.toStdString();
    }
}

TEST_F(PackageUpdateTest, UpToDateOrWithoutAddressNothingIsFetched) {
    // The installed and the offered version are now equal, so the run ends after the version file.
    // The second run has no UpdateURL and ends before it asks the server.
    Install("4.12");
    EXPECT_EQ(Run(), TPackageUpdate::TResult::NothingToDo);
    EXPECT_TRUE(report.contains("up to date")) << report.toStdString();
    WriteFile(package.filePath("uninstall.ini"), "AppName=Kalvio\r\nAppVersion=4.11\r\n");
    EXPECT_EQ(Run(), TPackageUpdate::TResult::NothingToDo);
    EXPECT_TRUE(runner.Commands.isEmpty());
    EXPECT_FALSE(QFile::exists(setup.DownloadDir));
}

TEST_F(PackageUpdateTest, APackageThatCannotBeInstalledStaysAndIsNamed) {
    // Without root, sudo or pkexec: the verified package is kept for IT.
    EXPECT_EQ(Run({false, false, false}), TPackageUpdate::TResult::Failed);
    EXPECT_TRUE(runner.Commands.isEmpty());
    EXPECT_TRUE(QFile::exists(Downloaded()));
    EXPECT_TRUE(report.contains("administrator rights")) << report.toStdString();
    EXPECT_TRUE(report.contains(Downloaded()));

    // The package manager fails: its last words are told, the package kept.
    report.clear();
    // A failing manager leaves 4.11 in the package file, and the code and the last lines of its
    // output must reach the report.
    managerExitCode = 100;
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Failed);
    EXPECT_TRUE(report.contains("ended with code 100")) << report.toStdString();
    EXPECT_TRUE(report.contains("E: dpkg was interrupted"));
    EXPECT_TRUE(QFile::exists(Downloaded()));
}

TEST_F(PackageUpdateTest, TheWindowReportsWhileTheWorkRunsAndClosesUnattended) {
    TF_PackageUpdate window(setup, true);
    // Set before Start, so the result does not depend on the rights of the account that runs the
    // test.
    window.Privileges = [] { return TPrivileges{true, false, false}; };
    window.show();
    window.Start();
    EXPECT_FALSE(window.btnClose->isEnabled());
    // The wait handles events, so the window can go on working and reporting while the test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Finished(); }, 20000));
    EXPECT_EQ(window.Result(), TPackageUpdate::TResult::Installed);
    EXPECT_TRUE(window.memReport->toPlainText().contains("Version 4.12 is installed"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

} // namespace
