#pragma once
// A small shop with hand-made receipts, for the SAF-T export tests and the golden file.
#include <memory>
#include <string>

#include "db/session.h"

namespace vandrel::saft::test {

// Applies the host schema to a new SQLite file at path and fills in the fixture shop.
// Range of the receipts: 2024-03-01 to 2024-03-31.
std::shared_ptr<db::Session> MakeFixtureShop(const std::string& path);

// Runs statements (Windows-1252 texts) on the session.
void Exec(db::Session& session, std::initializer_list<const char*> statements);

}  // namespace vandrel::saft::test
