#pragma once
// Texts crossing the Qt boundary: the program's UTF-8 byte strings to QString and back.

#include <string>
#include <string_view>

#include <QString>

namespace kelwise {

inline QString FromBytes(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToBytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace kelwise
