/*
 * Checks that a ledger of money requests holds an entry open until it is answered or left unknown,
 * notices edits made to its file from outside, and starts afresh when the file is damaged.
 * RecordDeposit does the recording and moves a fixed clock on, so entry times are known in
 * advance. Tests close and reopen the ledger on the same path to stand for a restart, and close it
 * before they change the file themselves.
 */
#include "ledger/MoneyLedger.h"
#include "platform/Clock.h"

#include "tests/common/SqlOutside.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A ledger in a folder of the test's own, on a clock of its own.
class MoneyLedgerTest : public ::testing::Test {
protected:
    // The order of these members matters: path needs dir and ledger needs path, and at the end the
    // ledger closes before its folder is deleted.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
    platform::TFixedClock clock{QDateTime(QDate(2026, 12, 1), QTime(14, 2))};
    // Optional, so that a test can close the ledger with reset and open the same file again with
    // emplace.
    std::optional<TMoneyLedger> ledger{std::in_place, path};

    // Content leaves out the request number while Fields holds it, so two deposits of one amount
    // have equal Content under different numbers. OpenFor is asked by that Content.
    TMoneyRequestRecord Deposit(const QString& rnd, const QString& amount, int terminal = 7) {
        TMoneyRequestRecord r;
        r.Kind = TMoneyKind::Deposit;
        r.Command = QStringLiteral("PLACEDEPOSIT");
        r.RequestNumber = rnd;
        r.Content = QStringLiteral("DAC=555;") + amount;
        r.Fields = {QStringLiteral("BET_TYPE=40000"), QStringLiteral("DAC=555"),
                    QStringLiteral("AMOUNT=") + amount, QStringLiteral("RND=") + rnd};
        r.Description = QStringLiteral("Deposit of ") + amount;
        r.TerminalId = terminal;
        return r;
    }
    // Returns 0 when recording failed. The clock moves only after the entry is made, so the first
    // is stamped 14:02, the second 14:03 and so on.
    qint64 RecordDeposit(const QString& rnd, const QString& amount, int terminal = 7) {
        const auto entry = ledger->Record(Deposit(rnd, amount, terminal));
        EXPECT_TRUE(entry) << ledger->Problem().toStdString();
        clock.AdvanceSeconds(60);
        return entry ? entry->Id : 0;
    }
    void Sql(const char* statement) {
        ledger.reset(); // the program is gone; someone edits its file
        EditOutside(path, statement);
        ledger.emplace(path);
    }
};

TEST_F(MoneyLedgerTest, AnEntryStaysOpenUntilAnAnswerClosesItAndSurvivesReopening) {
    const qint64 first = RecordDeposit(QStringLiteral("11"), QStringLiteral("25.00"));
    const qint64 second = RecordDeposit(QStringLiteral("12"), QStringLiteral("8.00"));
    RecordDeposit(QStringLiteral("13"), QStringLiteral("9.00"), 8); // another terminal's

    TMoneyAnswer booked;
    booked.State = TMoneyState::Booked;
    booked.Number = QStringLiteral("4711");
    booked.AmountCents = 800;
    booked.Cash = true;
    ASSERT_TRUE(ledger->Answer(second, booked));

    // emplace destroys the old ledger before it opens the file anew, so what follows is read back
    // from disk.
    ledger.emplace(path); // a restart
    const auto open = ledger->Open(7);
    // Three were recorded: 12 is answered and 13 belongs to terminal 8, which leaves 11 for
    // terminal 7.
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].Id, first);
    EXPECT_EQ(open[0].Request.Fields, Deposit("11", "25.00").Fields);
    EXPECT_EQ(open[0].Title(), QStringLiteral("Deposit of 25.00 at 14:02"));
    EXPECT_EQ(ledger->OpenFor(7, TMoneyKind::Deposit, QStringLiteral("DAC=555;25.00"))->Id, first);
    // Terminal, kind and content match here, but that entry is closed; on the next line only the
    // kind differs.
    EXPECT_FALSE(ledger->OpenFor(7, TMoneyKind::Deposit, QStringLiteral("DAC=555;8.00")));
    EXPECT_FALSE(ledger->OpenFor(7, TMoneyKind::Bet, QStringLiteral("DAC=555;25.00")));

    const auto closed = ledger->Entry(second);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->Answer.State, TMoneyState::Booked);
    EXPECT_EQ(closed->Answer.Number, QStringLiteral("4711"));
    EXPECT_TRUE(closed->Answer.Cash);
    EXPECT_FALSE(closed->Printed);
    ASSERT_TRUE(ledger->MarkPrinted(second));
    EXPECT_TRUE(ledger->Entry(second)->Printed);

    // Left unknown by the agent: no longer open, but never said to be booked or refused.
    ASSERT_TRUE(ledger->LeaveUnknown(first));
    EXPECT_TRUE(ledger->Open(7).isEmpty());
    // A request made after the ledger found nothing open is found open in its turn.
    const qint64 later = RecordDeposit(QStringLiteral("14"), QStringLiteral("3.00"));
    ASSERT_EQ(ledger->Open(7).size(), 1);
    EXPECT_EQ(ledger->Open(7).first().Id, later);
    EXPECT_EQ(ledger->Entry(first)->Answer.State, TMoneyState::LeftUnknown);
    EXPECT_TRUE(ledger->VerifyChain().Intact);
}

TEST_F(MoneyLedgerTest, TheChainNamesTheFirstRecordChangedRemovedOrReordered) {
    for (int n = 1; n <= 4; ++n)
        RecordDeposit(QString::number(n), QStringLiteral("%1.00").arg(n));
    ASSERT_TRUE(ledger->VerifyChain().Intact);
    EXPECT_EQ(ledger->VerifyChain().Records, 4);

    struct TCase {
        const char* what;
        const char* sql;
        // Id of the first record that no longer fits. With record 2 deleted that is 3, the one
        // whose predecessor is gone.
        qint64 broken;
    };
    const TCase cases[] = {
        {"an amount edited",
         "UPDATE records SET body = replace(body, '2.00', '200.00') WHERE id = 2", 2},
        {"a record removed", "DELETE FROM records WHERE id = 2", 3},
        {"two records swapped",
         "UPDATE records SET body = CASE id WHEN 2 THEN (SELECT body FROM records WHERE id = 3) "
         "ELSE (SELECT body FROM records WHERE id = 2) END WHERE id IN (2, 3)",
         2},
    };
    const QByteArray untouched = [&] {
        ledger.reset();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, the ledger is still open on the file edited before, so it is
        // closed before that file is overwritten.
        ledger.reset();
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(untouched);
        }
        // SQLite takes a leftover -wal for part of the database, so one from the previous case
        // could carry its changes into the restored file.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        Sql(c.sql);
        const TChainCheck check = ledger->VerifyChain();
        EXPECT_FALSE(check.Intact);
        EXPECT_EQ(check.BrokenRecord, c.broken) << check.Reason.toStdString();
    }
}

TEST_F(MoneyLedgerTest, ADamagedFileIsSetAsideWholeAndANewOneBegun) {
    ledger.reset();
    {
        QFile file(path);
        // WriteOnly on its own empties the file, so no byte of the old ledger remains.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first 16 bytes are the correct SQLite signature, so the damage shows only in what
        // comes after them.
        file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
    }
    ledger.emplace(path);
    EXPECT_NE(RecordDeposit(QStringLiteral("1"), QStringLiteral("1.00")), 0);
    ASSERT_FALSE(ledger->SetAside().isEmpty());
    QFile aside(ledger->SetAside());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.size(), 16 + 4000); // kept as it was, for whoever must read it
    EXPECT_EQ(ledger->Open(7).size(), 1);
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

} // namespace
