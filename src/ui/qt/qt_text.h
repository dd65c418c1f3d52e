#pragma once
// The library's Windows-1252 texts in and out of Qt's Unicode strings.
#include <QString>
#include <string>

#include "common/codec.h"

namespace vandrel::ui {

inline QString ToQString(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252)); }
// Characters Windows-1252 has no place for become "?".
inline std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toUtf8().toStdString()); }

}  // namespace vandrel::ui
