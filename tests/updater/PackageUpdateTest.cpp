/*
 * Checks the package updater from its parts up to its window: signature checking, the command that
 * gains root, file names made from versions, and then whole runs against the demo server. In a
 * whole run the updater reads uninstall.ini, asks the version file, downloads the package and its
 * signature, verifies them and hands the package to the command runner. The runner's Answer stands
 * for the install helper and rewrites uninstall.ini on success, so a second run in the same test
 * sees the new version. The server's update folder is shared between tests, while the package and
 * download folders belong to one test.
 */
#include "updater/PackageUpdate.h"
#include "platform/Process.h"
#include "updater/PackageInstall.h"
#include "updater/PackageSignature.h"
#include "updater/PackageUpdateWindow.h"

#include "tests/common/DemoServer.h"
#include "tests/common/Replies.h"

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
    // The key pair is created new for each object, so two objects never verify each other's
    // signatures. The unique_ptr owns the key and frees it with OpenSSL's own function.
    TTestSigningKey() : key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}

    QByteArray PublicPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        // This yields a pointer into the BIO's own buffer, so the bytes are copied into the
        // returned array before the BIO is freed.
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, size);
    }
    QByteArray Sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
        // The digest stays null because Ed25519 does its own hashing; OpenSSL rejects a digest
        // named here. It also signs in one shot only, hence EVP_DigestSign on the whole data
        // instead of update calls.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
        size_t size = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        // With a null buffer the call only reports the signature's size, 64 bytes for Ed25519; the
        // second call fills a buffer of that size.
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
    // ASSERT_TRUE returns from this helper alone; the calling test goes on and fails later at what
    // it misses.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The first line is the magic of an ar archive, the container of a .deb; the rest is plain text.
// That is enough here, as the bytes are signed, downloaded and compared but never unpacked.
const QByteArray Package = QByteArrayLiteral("!<arch>\ndebian-binary   kalvio 4.12");

TEST(PackageSignatureTest, OnlyTheUpdateKeysSignatureOfTheWholeFileIsAccepted) {
    const TTestSigningKey vendor, stranger;
    // 64 bytes long, so left(63) in the cases below drops just the last byte.
    const QByteArray good = vendor.Sign(Package);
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
        // The reason is part of the contract: empty on acceptance, filled on every kind of refusal
        // listed above.
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.name;
    }
}

// Root is asked for the package's helper alone, never for apt-get with options of the caller's.
TEST(PackageInstallTest, RootComesFromBeingRootSudoOrPkexecInThatOrder) {
    const QString file = QStringLiteral("/home/agent/.cache/kalvio/updates/kalvio_4.12_amd64.deb");
    const QStringList apt{"/usr/lib/kalvio/install-update", file};
    struct TCase {
        TPrivileges privileges;
        QStringList command;
    } cases[] = {
        {{true, true, true}, apt},
        {{false, true, true}, QStringList{"/usr/bin/sudo", "-n"} + apt},
        {{false, false, true}, QStringList{"/usr/bin/pkexec"} + apt},
    };
    // The privileges overlap on purpose to show the order: with both sudo and pkexec at hand, sudo
    // is taken. Its -n makes it fail instead of waiting for a password. A missing command turns
    // into an empty list, which matches none of the cases.
    for (const TCase& c : cases) {
        QString why;
        EXPECT_EQ(TPackageInstall::Command(file, c.privileges, why).value_or(QStringList()),
                  c.command);
    }
    QString why;
    // Default privileges offer no way to root, so there is no command, and the message has to name
    // the file that is left to install by hand.
    EXPECT_FALSE(TPackageInstall::Command(file, {}, why));
    EXPECT_TRUE(why.contains(file)) << why.toStdString();
}

TEST(PackageFileNameTest, OnlyAVersionNumberBecomesAFileName) {
    const struct {
        const char* version;
        const char* file;
    } names[] = {
        {"4.12", "kalvio_4.12_amd64.deb"},
        {"4.12.1", "kalvio_4.12.1_amd64.deb"},
        {"4.12~rc1", "kalvio_4.12~rc1_amd64.deb"},
        {"1:4.12", "kalvio_4.12_amd64.deb"}, // a file name carries no epoch
        {"1.2.3.4.5", "kalvio_1.2.3.4.5_amd64.deb"},
    };
    for (const auto& n : names)
        EXPECT_EQ(TPackageUpdate::PackageFileName(n.version, "amd64"), n.file);
    // An empty name is the refusal. The version comes from a server and ends up in a path and a
    // URL, so separators, blanks, line ends and markup are refused, not trimmed; a "<br>" must be
    // gone before the name is made.
    for (const char* version :
         {"", "4,12", "../../etc/passwd", "4.12/x", "4.12 ", "v4.12", "4.12\n", "4.12<br>"})
        EXPECT_TRUE(TPackageUpdate::PackageFileName(version, "amd64").isEmpty()) << version;
    // The architecture is part of the same name and is held to the same rule.
    EXPECT_TRUE(TPackageUpdate::PackageFileName("4.12", "../x").isEmpty());
}

// The demo server offers 4.12 and whatever the test puts into its update folder; the package
// folder has 4.11 installed. The package manager is recorded: it "installs" by writing the new
// version into the package file, as the package's own installer does.
class PackageUpdateTest : public TWithDemoServer<PackageUpdateTest> {
public:
    static QStringList ServerArguments() {
        // pellam.txt stands for a machine of the update server still offering 4.11.
        return {"--test-endpoints", "--server-version", "4.12", "--pellam-version", "4.11",
                "--update-folder",  Updates().path()};
    }
    static QTemporaryDir& Updates() {
        // A function's static exists from its first use, so the path is ready when the server's
        // arguments are built, and it stays the same for later tests.
        static QTemporaryDir folder;
        return folder;
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning());
        // Earlier tests may have left a bad package in the shared folder, so each test starts from
        // a good offer.
        Offer(Package, vendor.Sign(Package));
        Install("4.11");
        WriteFile(package.filePath("update-signing-key.pem"), vendor.PublicPem());
        setup.Folder = package.path() + u'/';
        setup.KeyFile = package.filePath("update-signing-key.pem");
        setup.DownloadDir = cache.filePath("kalvio/updates");
        setup.Architecture = "amd64";
        // The command's last argument is the package path. The files are read while the command
        // "runs", which shows that both are still there at that moment and hold the signed bytes.
        runner.Answer = [this](const QStringList& command) {
            QFile file(command.last());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), Package) << "only the verified package is installed";
            // The helper checks the signature again on its own copy.
            QFile signature(command.last() + ".sig");
            EXPECT_TRUE(signature.open(QIODevice::ReadOnly));
            EXPECT_EQ(signature.readAll(), vendor.Sign(Package));
            // A failing exit code leaves 4.11 in uninstall.ini, so a further run in the same test
            // tries the update again.
            if (managerExitCode == 0)
                Install("4.12");
            return platform::TCommandOutcome{true, managerExitCode,
                                             "Reading package lists...\nE: dpkg was interrupted\n"};
        };
    }
    static void Offer(const QByteArray& package, const QByteArray& signature) {
        // A null signature means the server has none. Without this removal the one from an earlier
        // offer would still be served.
        QFile::remove(Updates().filePath("kalvio_4.12_amd64.deb.sig"));
        WriteFile(Updates().filePath("kalvio_4.12_amd64.deb"), package);
        if (!signature.isNull())
            WriteFile(Updates().filePath("kalvio_4.12_amd64.deb.sig"), signature);
    }
    void Install(const QString& version, const QString& updateUrl = {}) {
        // The address is kept for later calls, so the runner's own Install("4.12") does not switch
        // the version file back.
        if (!updateUrl.isEmpty())
            versionFile = updateUrl;
        WriteFile(package.filePath("uninstall.ini"), ("AppName=Kalvio\r\nAppVersion=" + version +
                                                      "\r\nUpdateURL=" + versionFile + "\r\n")
                                                         .toUtf8());
    }
    // A version file of the test's own, with the charset it declares.
    QString Page(const QByteArray& body, const QString& charset = {}) const {
        // The body travels as hex, "4.12" as 342e3132, so no text conversion on the way can touch
        // the bytes whose charset is under test.
        return server->Origin() + "/test/bytes?hex=" + QString::fromLatin1(body.toHex()) +
               (charset.isEmpty() ? QString() : "&charset=" + charset);
    }
    TPackageUpdate::TResult Run(const TPrivileges& privileges = {true, false, false}) {
        // Each run builds a new updater from the current setup, so a test may change setup between
        // runs. The report only grows; tests that look at a later run alone clear it first.
        TPackageUpdate update(setup, [this](const QString& line) { report += line + u'\n'; });
        return update.Run(privileges);
    }
    QString Downloaded() const { return cache.filePath("kalvio/updates/kalvio_4.12_amd64.deb"); }

    TTestSigningKey vendor;
    QTemporaryDir package, cache;
    TPackageUpdate::TSetup setup;
    platform::TRecordingCommandRunner runner;
    // This initialiser runs before SetUp, so the server object must exist before the fixture is
    // constructed.
    QString versionFile = server->Origin() + "/updates/kalvio.txt";
    int managerExitCode = 0;
    QString report;
};

TEST_F(PackageUpdateTest, ASignedNewerPackageIsInstalledAndTheDownloadRemoved) {
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Installed) << report.toStdString();
    ASSERT_EQ(runner.Commands.size(), 1);
    // Run() claims to be root by default, so the helper is called directly, with no sudo or pkexec
    // in front.
    EXPECT_EQ(runner.Commands[0], QStringList({"/usr/lib/kalvio/install-update", Downloaded()}));
    EXPECT_FALSE(QFile::exists(Downloaded()));
    EXPECT_FALSE(QFile::exists(Downloaded() + ".sig"));
    // The masked bits must all be zero: group and others can neither read nor write in the folder
    // where the package waits for installation.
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
        // A signature that cannot be fetched is a failure, while one that does not match is a
        // refusal. The null signature decides both what is offered and which result is expected.
        EXPECT_EQ(Run(), c.signature.isNull() ? TPackageUpdate::TResult::Failed
                                              : TPackageUpdate::TResult::Refused)
            << c.name;
        EXPECT_TRUE(runner.Commands.isEmpty()) << c.name;
        // An unverified package is not kept, unlike a verified one that merely could not be
        // installed.
        EXPECT_FALSE(QFile::exists(Downloaded())) << c.name;
        EXPECT_TRUE(report.contains(c.told)) << c.name << ": " << report.toStdString();
    }
}

// The version file is read as the terminal reads it: a reply page in its declared charset.
TEST_F(PackageUpdateTest, TheVersionFileIsReadAsTheTerminalReadsIt) {
    const QByteArray utf16 = Utf16Page("4.12\r\n");
    const struct {
        const char* name;
        QString url;
    } cases[] = {
        {"a line ended by <br>", Page("4.12<br>")},
        {"declared UTF-16", Page(utf16, "utf-16")},
    };
    for (const auto& c : cases) {
        Install("4.11", c.url);
        report.clear();
        Run(); // the package is not beside a test page: that it is looked for shows the reading
        // The package is looked for beside the version file: "bytes" and its query give way to the
        // file name, so /test/bytes?hex=... leads to /test/kalvio_4.12_amd64.deb.
        EXPECT_TRUE(report.contains("Version 4.12 is on the server. Fetching " + server->Origin() +
                                    "/test/kalvio_4.12_amd64.deb"))
            << c.name << ": " << report.toStdString();
    }
}

// Told which version to install, the updater installs that one, whatever the version file
// says by now (a rolling deployment answers 4.12 and then 4.11), and only when it is newer.
TEST_F(PackageUpdateTest, TheVersionAskedForIsTheOneInstalled) {
    setup.Wanted = "4.12";
    // This file answers 4.11, the installed version. A run that followed it would find nothing to
    // do, so the install below shows that Wanted decides.
    versionFile = server->Origin() + "/updates/pellam.txt";
    Install("4.11");
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Installed) << report.toStdString();
    EXPECT_EQ(runner.Commands.size(), 1);
    report.clear();
    setup.Wanted = "4.12";
    EXPECT_EQ(Run(), TPackageUpdate::TResult::NothingToDo); // 4.12 is installed by now
    EXPECT_TRUE(report.contains("up to date")) << report.toStdString();
    // Not a version number, so it is refused before a file name or command is made from it; the
    // count of one command below covers both later runs.
    setup.Wanted = "../4.13";
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Refused);
    EXPECT_EQ(runner.Commands.size(), 1);
}

TEST(PackageUpdateExitTest, EachResultHasItsOwnCode) {
    EXPECT_EQ(TPackageUpdate::ExitOf(TPackageUpdate::TResult::NothingToDo), TUpdateExit::UpToDate);
    EXPECT_EQ(TPackageUpdate::ExitOf(TPackageUpdate::TResult::Installed), TUpdateExit::Installed);
    EXPECT_EQ(TPackageUpdate::ExitOf(TPackageUpdate::TResult::Refused), TUpdateExit::Refused);
    EXPECT_EQ(TPackageUpdate::ExitOf(TPackageUpdate::TResult::Failed), TUpdateExit::Failed);
    // Codes outside the updater's own answers count as failure, so an updater that broke off is
    // not taken for one that found nothing new.
    for (const int code : {1, 2, 100, -1, 255})
        EXPECT_EQ(UpdateExitOf(code), TUpdateExit::Failed) << code;
    EXPECT_EQ(UpdateExitOf(0), TUpdateExit::UpToDate);
    EXPECT_EQ(UpdateExitOf(10), TUpdateExit::Installed);
}

TEST_F(PackageUpdateTest, UpToDateOrWithoutAddressNothingIsFetched) {
    Install("4.12");
    EXPECT_EQ(Run(), TPackageUpdate::TResult::NothingToDo);
    EXPECT_TRUE(report.contains("up to date")) << report.toStdString();
    // The server's 4.12 is newer than this 4.11, but with no UpdateURL line there is nowhere to
    // ask, and that is no error.
    WriteFile(package.filePath("uninstall.ini"), "AppName=Kalvio\r\nAppVersion=4.11\r\n");
    EXPECT_EQ(Run(), TPackageUpdate::TResult::NothingToDo);
    EXPECT_TRUE(runner.Commands.isEmpty());
    // Checked after both runs: even the empty download folder is not created when there is nothing
    // to fetch.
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
    // The first run issued no command, so 4.11 is still installed and this run gets as far as the
    // runner.
    managerExitCode = 100;
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Failed);
    EXPECT_TRUE(report.contains("ended with code 100")) << report.toStdString();
    EXPECT_TRUE(report.contains("E: dpkg was interrupted"));
    EXPECT_TRUE(QFile::exists(Downloaded()));

    // The helper did not believe its copy.
    managerExitCode = TPackageInstall::HelperRefused;
    // The helper's own exit code is told apart from the package manager's: it means a bad
    // signature, so the result is Refused and not Failed.
    EXPECT_EQ(Run(), TPackageUpdate::TResult::Refused);
}

TEST_F(PackageUpdateTest, TheWindowReportsWhileTheWorkRunsAndClosesUnattended) {
    TF_PackageUpdate window(setup, true);
    // Replaced so that the result does not depend on which user runs the tests or whether sudo is
    // installed.
    window.Privileges = [] { return TPrivileges{true, false, false}; };
    window.show();
    window.Start();
    // Start() returns while the work is still going on, and the window cannot be closed by its
    // button until then.
    EXPECT_FALSE(window.btnClose->isEnabled());
    // Waiting turns the event loop, which the window needs to show its report and to notice the
    // end of the work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Finished(); }, 20000));
    EXPECT_EQ(window.Result(), TPackageUpdate::TResult::Installed);
    EXPECT_TRUE(window.memReport->toPlainText().contains("Version 4.12 is installed"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

} // namespace
