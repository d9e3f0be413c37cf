/*
 * Turns fuzzer bytes into a reply through the client's own decoder, walks the objects inside it,
 * and aborts on a broken property so that the fuzzer records a crash.
 */
#include "fuzz_input.h"

#include "core/api/reply_decoding.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace trovel::fuzz {

namespace {

constexpr int kMostObjects = 256;

}  // namespace

Json replyObject(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    return decodeReplyBody(body, QByteArrayLiteral("application/json"));
}

void forEachObject(const Json& value, const std::function<void(const Json&)>& visit)
{
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack.
    std::vector<const Json*> pending{&value};
    int visited = 0;
    while (!pending.empty() && visited < kMostObjects) {
        const Json* next = pending.back();
        pending.pop_back();
        if (next->is_object()) {
            visit(*next);
            // Only objects count towards the limit, not arrays or plain values.
            ++visited;
        }
        // Children are pushed in reverse so that they pop in stored order: for [a, b], b goes on
        // first and a is visited first.
        if (next->is_structured())
            for (auto child = next->rbegin(); child != next->rend(); ++child)
                pending.push_back(&*child);
    }
}

void broken(const char* property)
{
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}

}  // namespace trovel::fuzz
