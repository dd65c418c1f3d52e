#pragma once
// The host's schema and a generated demo shop.
#include <cstdint>
#include <string>
#include <vector>

#include "db/session.h"

namespace vandrel::demo {

// Creates the host's tables (src/db/schema/host_schema.sql, SQL Server dialect) through the
// session, in one transaction of its own; raises DatabaseError when a table exists already.
void ApplyHostSchema(db::Session& session);

struct DemoOptions {
    int receipts = 2000;       // over the year 2024; every receipt feature appears from about 25
    std::uint64_t seed = 1;
};

// Creates the schema and fills it with a believable shop, in one transaction; a seed always
// gives the same content.
void MakeDemoShop(db::Session& session, const DemoOptions& options);

// Writes tembra.ini and the EXPORT definitions of the demo host directory (a path as the
// file system names it). Without replaceExisting, files already there are left as they are;
// returns those.
std::vector<std::string> MakeDemoHostDirectory(const std::string& directory, bool replaceExisting = true);

}  // namespace vandrel::demo
