#include "saft/saft_export.h"

#include "common/errors.h"

namespace vandrel::saft {
SaftSettings& Settings() {
    static SaftSettings settings;
    return settings;
}
void ExportSAFT(TF_Vandrel&, const std::string&, const std::string&, const std::string&) {
    throw Error(ErrorKind::Other, "The SAF-T export is not built yet");
}
}  // namespace vandrel::saft
