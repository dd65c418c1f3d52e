#include "db/demo/demo_shop.h"

#include "common/errors.h"

namespace vandrel::demo {
void MakeDemoShop(db::Session&, const DemoOptions&) { throw Error(ErrorKind::Other, "The demo shop is not built yet"); }
void MakeDemoHostDirectory(const std::string&) { throw Error(ErrorKind::Other, "The demo host directory is not built yet"); }
}  // namespace vandrel::demo
