#pragma once

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Another program holding a store file locked until Release. An exclusive hold keeps out
// even readers (what a program in exclusive locking mode, or one setting up a new file, does);
// a write hold keeps out only writers, since readers go on through the write-ahead log.
class TStoreLock {
public:
    enum class THold { Exclusive, Write };

    TStoreLock(const QString& path, THold hold) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        // A write that is never committed takes the lock and leaves the file as it was.
        const char* sql = hold == THold::Exclusive
                              ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                "CREATE TABLE held (a);"
                              : "BEGIN IMMEDIATE; CREATE TABLE held (a);";
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    }
    ~TStoreLock() { Release(); }
    TStoreLock(const TStoreLock&) = delete;
    TStoreLock& operator=(const TStoreLock&) = delete;

    void Release() {
        if (!db)
            return;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }

private:
    sqlite3* db = nullptr;
};

// The agent begins another action: a key pressed in a window.
inline void AgentActs() {
    QWidget window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}
