#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Runs SQL on a store's file as someone outside the program would, past every check of ours.
inline void EditOutside(const QString& file, const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}
