#include "flatfile/item_export.h"

#include "common/errors.h"

namespace vandrel::flatfile {
void ExportItems(TF_Vandrel&, const std::string&, const std::string&, const std::string&) {
    throw Error(ErrorKind::Other, "The item export is not built yet");
}
}  // namespace vandrel::flatfile
