#pragma once

#include "core/json/json.h"
#include "core/json/read_error.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace trovel::fuzz {

// The input as the client takes a reply body: UTF-8 JSON, {} when it is not an object.
Json replyObject(const std::uint8_t* data, std::size_t size);

// Every object in the value, the value itself first, so an envelope's records reach the readers
// as well as the envelope. Stops after a bounded number, keeping each input quick.
void forEachObject(const Json& value, const std::function<void(const Json&)>& visit);

// Runs one reader; a ReadError is its answer to a bad reply, anything else escapes as a finding.
template <class Read>
void readOrReject(Read read)
{
    try {
        read();
    } catch (const ReadError&) {
    }
}

// Hands every object of the reply to every reader of a family, each on its own.
template <class... Records>
void readEveryRecord(const std::uint8_t* data, std::size_t size)
{
    forEachObject(replyObject(data, size), [](const Json& object) {
        (readOrReject([&object] { Records::fromJson(object); }), ...);
    });
}

// Stops the run with the broken property named: a finding, with the input kept.
[[noreturn]] void broken(const char* property);
inline void expect(bool holds, const char* property)
{
    if (!holds)
        broken(property);
}

}  // namespace trovel::fuzz
