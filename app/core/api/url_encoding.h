#pragma once

#include <QString>

namespace trovel {

// A query value: letters, digits and "-._~" stay, a blank becomes "+", every other byte of the
// UTF-8 form becomes "%XX" with upper-case hexadecimal digits.
QString encodeQueryComponent(const QString& value);

// An id placed in a path: everything but letters, digits and "-._~" percent-encoded, so an id
// holding "/", "?" or "#" cannot reach another endpoint.
QString encodePathSegment(const QString& id);

// A list's path asked for the rows matching query: "?q=" and the encoded query after path, or
// path alone when the query is empty.
QString searchedPath(const QString& path, const QString& query);

}  // namespace trovel
