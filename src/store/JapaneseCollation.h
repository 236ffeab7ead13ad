#pragma once

struct sqlite3;

// Registers "japanese", the collation that the store's Name columns are
// declared with, on a connection: ICU's Japanese rules, so that names that
// begin with "a" and "A" sort together. Names the rules call equal fall back
// to code order, so the order is total and repeatable.
namespace JapaneseCollation {
void registerOn(sqlite3* db);
}
