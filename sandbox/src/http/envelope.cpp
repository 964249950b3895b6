/*
 * Builds the JSON bodies of success and failure answers, all sharing the success and data keys.
 */
#include "http/envelope.h"

namespace envelope {

json ok(json data) { return json{{"success", true}, {"data", std::move(data)}}; }

json okWithMessage(json data, const std::string& message) {
  return json{{"success", true}, {"data", std::move(data)}, {"message", message}};
}

json paged(json rows, json meta) {
  return json{{"success", true}, {"data", std::move(rows)}, {"meta", std::move(meta)}};
}

json failure(const std::string& message, const json& errors) {
  json body{{"success", false}, {"data", nullptr}, {"message", message}};
  // Without field messages the errors key is left out rather than sent as null.
  if (!errors.is_null()) body["errors"] = errors;
  return body;
}

}  // namespace envelope
