/*
 * Builds the 422 error whose errors object maps one field to a one-message list.
 */
#include "http/api_error.h"

ApiError ApiError::invalidField(const std::string& field, const std::string& message) {
  return {422, "validation_failed", message, nlohmann::json{{field, nlohmann::json::array({message})}}};
}
