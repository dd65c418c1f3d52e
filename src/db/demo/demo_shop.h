#pragma once
// The host's schema and a generated demo shop.
#include <cstdint>
#include <string>

#include "db/session.h"

namespace vandrel::demo {

// The host schema's statements (SQL Server dialect), applied through the session.
void ApplyHostSchema(db::Session& session);

struct DemoOptions {
    int receipts = 2000;
    std::uint64_t seed = 1;
};

// Creates the schema and fills it with a believable shop (deterministic for a seed).
void MakeDemoShop(db::Session& session, const DemoOptions& options);

// Writes tembra.ini and the EXPORT definitions of the demo host directory.
void MakeDemoHostDirectory(const std::string& directory);

}  // namespace vandrel::demo
