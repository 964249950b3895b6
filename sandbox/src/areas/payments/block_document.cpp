/*
 * Reads block documents from JSON and decides whether they show anything. readBlockDocument()
 * takes a value in, isBlockDocumentEmpty() judges it block by block through the helpers here, and
 * storedBlockDocument() turns saved text back into a document. Parsing does not throw: bad text
 * yields a discarded value, which fails the object checks.
 */
#include "areas/payments/block_document.h"

#include "util/validate.h"

using nlohmann::json;

namespace {
std::string withoutTags(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    // The flag is set before this test and cleared after it, so both angle brackets of a tag are
    // dropped: "<b>Hi</b>" leaves "Hi".
    if (!inTag) out.push_back(c);
    if (c == '>') inTag = false;
  }
  return out;
}

bool blankText(const json& value) {
  return !value.is_string() || trimmed(withoutTags(value.get<std::string>())).empty();
}

bool hasImageUrl(const json& data) {
  auto nonEmpty = [](const json& v) { return v.is_string() && !v.get<std::string>().empty(); };
  // An address inside file is tried first, then one directly on the block's data.
  if (data.contains("file") && data["file"].is_object() && nonEmpty(data["file"].value("url", json()))) return true;
  return nonEmpty(data.value("url", json()));
}

bool isBlockEmpty(const json& block) {
  if (!block.is_object() || !block.contains("type") || !block["type"].is_string()) return true;
  const auto type = block["type"].get<std::string>();
  const json data = block.contains("data") && block["data"].is_object() ? block["data"] : json::object();
  if (type == "paragraph" || type == "header" || type == "quote") return blankText(data.value("text", json()));
  if (type == "list") {
    if (!data.contains("items") || !data["items"].is_array()) return true;
    for (const auto& item : data["items"])
      if (!blankText(item)) return false;
    return true;
  }
  if (type == "image") return !hasImageUrl(data);
  // Unknown types count as content, so a new kind of block is not mistaken for an empty one.
  return false;
}
}  // namespace

std::optional<json> readBlockDocument(const json& value) {
  json document = value;
  if (value.is_string()) document = json::parse(value.get<std::string>(), nullptr, false);
  if (!document.is_object() || !document.contains("blocks") || !document["blocks"].is_array()) return std::nullopt;
  return document;
}

bool isBlockDocumentEmpty(const json& document) {
  if (!document.is_object() || !document.contains("blocks") || !document["blocks"].is_array()) return true;
  for (const auto& block : document["blocks"])
    if (!isBlockEmpty(block)) return false;
  return true;
}

json storedBlockDocument(const std::string& text) {
  auto parsed = json::parse(text, nullptr, false);
  if (parsed.is_object() && parsed.contains("blocks")) return parsed;
  // Callers get an object with a blocks list even when the stored text is unusable.
  return json{{"time", 0}, {"version", "2.28.2"}, {"blocks", json::array()}};
}
