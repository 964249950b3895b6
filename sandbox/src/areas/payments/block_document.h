#pragma once
// Block documents (legal documents, payment instructions): {time, version, blocks[]}, each
// block {id, type, data}. The service stores them as JSON text and judges only whether a
// reader would see anything in them.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The document from an object or its JSON text; nullopt when it is neither or has no blocks list.
std::optional<nlohmann::json> readBlockDocument(const nlohmann::json& value);
// True when no block shows text or a picture: text blocks whose text is blank once tags are
// removed, lists of such items and images without an address. Other kinds always count.
bool isBlockDocumentEmpty(const nlohmann::json& document);
// The document as stored text, or when the stored text no longer parses, an empty document.
nlohmann::json storedBlockDocument(const std::string& text);
