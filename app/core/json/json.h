#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <string>

namespace trovel {

// Every JSON value of the system: request bodies keep the key order they were built in, and
// replies keep the order the server sent.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// The UTF-8 JSON text of a value, for request bodies and stored payloads.
QByteArray toJsonBytes(const Json& value);

}  // namespace trovel
