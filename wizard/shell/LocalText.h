#pragma once
#include <QString>
#include <string>

// Texts are kept as bytes in the locale's character set; widgets want QString.
inline QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }
