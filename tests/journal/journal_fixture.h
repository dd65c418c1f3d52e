#pragma once
// A small Swedish shop whose journal events are worked out by hand in journal_fixture.cpp,
// for the journal export tests and the golden file. Period: 2024-03-01 to 2024-03-31.
#include <string>
#include <vector>

namespace vandrel::journal::test {

// Runs statements (Windows-1252 texts) on the current session.
void Exec(const std::vector<std::string>& statements);

// Applies the host schema through the current session and fills in the fixture shop.
void MakeFixtureShop();

}  // namespace vandrel::journal::test
