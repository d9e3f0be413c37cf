/*
 * Builds the JSON body from the fields: name and customer type are always written, the rest pass
 * through putIfGiven.
 */
#include "shared/customers/customer_fields.h"

namespace trovel {

namespace {

void putIfGiven(Json& body, const char* key, const std::optional<QString>& text)
{
    // The trimming is for the test alone: " 98 " is sent with its spaces.
    if (text && !text->trimmed().isEmpty())
        body[key] = toStd(*text);
}

}  // namespace

Json CustomerFields::toJson() const
{
    Json body = Json::object();
    body["name"] = toStd(name);
    putIfGiven(body, "local_name", localName);
    putIfGiven(body, "phone", phone);
    putIfGiven(body, "email", email);
    putIfGiven(body, "gstin", gstin);
    body["customer_type"] = toStd(customerType);
    return body;
}

}  // namespace trovel
