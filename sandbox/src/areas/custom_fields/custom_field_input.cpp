/*
 * Turns JSON request bodies into a question's input or a list of question ids. Problems are
 * recorded in a Fields object, and throwIfInvalid at the end refuses them together, so one bad
 * member does not hide the next.
 */
#include "areas/custom_fields/custom_field_input.h"

#include <set>

#include "util/validate.h"

using nlohmann::json;

namespace {
bool isChoice(const std::string& type) { return type == "single_choice" || type == "multiple_choice"; }

// A failure is recorded in f and refused by the caller's throwIfInvalid, so the returned value
// matters only when nothing failed.
std::optional<std::vector<std::string>> readOptions(Fields& f, const json& body) {
  auto it = body.find("options");
  if (it == body.end() || it->is_null()) {
    f.fail("options", "A choice question needs at least 2 answer options.");
    return std::nullopt;
  }
  if (!it->is_array()) {
    f.fail("options", "The options must be a list of texts.");
    return std::nullopt;
  }
  std::vector<std::string> out;
  for (const auto& v : *it) {
    if (!v.is_string()) {
      f.fail("options", "The options must be a list of texts.");
      return std::nullopt;
    }
    auto text = trimmed(v.get<std::string>());
    // Blank entries are dropped before the count, so ["S", " "] leaves one option and fails the
    // minimum of two.
    if (text.empty()) continue;
    if (utf8Length(text) > kCustomFieldOptionMax) {
      f.fail("options", "Each option must be at most " + std::to_string(kCustomFieldOptionMax) + " characters.");
      return std::nullopt;
    }
    out.push_back(text);
  }
  if (out.size() < 2) f.fail("options", "A choice question needs at least 2 answer options.");
  if (out.size() > kCustomFieldOptionsMax)
    f.fail("options", "A question can have at most " + std::to_string(kCustomFieldOptionsMax) + " options.");
  return out;
}
}  // namespace

CustomFieldInput parseCustomField(const json& body) {
  Fields f(body);
  CustomFieldInput in;
  if (auto label = f.text("label", TextRule{true, true, 1, kCustomFieldLabelMax})) in.label = *label;
  auto type = f.text("type", TextRule{true, true, 1, 32});
  // An unknown type leaves in.type empty, so its options are not checked as well.
  if (type && *type != "short_text" && *type != "long_text" && !isChoice(*type))
    f.fail("type", "The type must be short_text, long_text, single_choice or multiple_choice.");
  else if (type)
    in.type = *type;
  in.required = f.boolean("required", false).value_or(false);
  in.isActive = f.boolean("is_active", false).value_or(true);
  // Options of a text question are dropped, not refused: the form may still hold them.
  if (isChoice(in.type)) in.options = readOptions(f, body);
  f.throwIfInvalid();
  return in;
}

CustomFieldInput parseCustomFieldChange(const json& stored, const json& change) {
  // Merging would hide the wrong shape: items() of the array [1] yields the key "0", and the
  // stored question could then pass as if changed.
  if (!change.is_object()) return parseCustomField(change);
  json merged = stored;
  // The merge is one level deep: a sent options array replaces the stored one whole, and a sent
  // null replaces the stored value too.
  for (const auto& [key, value] : change.items()) merged[key] = value;
  return parseCustomField(merged);
}

std::vector<std::int64_t> parseFieldOrder(const json& body) {
  Fields f(body);
  std::vector<std::int64_t> order;
  auto it = body.is_object() ? body.find("order") : body.end();
  if (it == body.end() || !it->is_array()) {
    f.fail("order", "The order must be a list of question ids.");
  } else {
    std::set<std::int64_t> seen;
    for (const auto& v : *it) {
      if (!v.is_number_integer()) {
        f.fail("order", "The order must be a list of question ids.");
        break;
      }
      // [3, 5, 3] fails at its third item. The store's reorder relies on there being no repeats.
      if (!seen.insert(v.get<std::int64_t>()).second) {
        f.fail("order", "The order names a question twice.");
        break;
      }
      order.push_back(v.get<std::int64_t>());
    }
  }
  f.throwIfInvalid();
  return order;
}
