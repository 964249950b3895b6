#pragma once
// The one error type handlers throw; the router turns it into an envelope answer.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

struct ApiError : std::runtime_error {
  int status;
  std::string code;
  nlohmann::json errors;     // field name -> list of messages, or null
  long long retryAfter = 0;  // seconds; sent as Retry-After when positive

  ApiError(int status, std::string code, const std::string& message, nlohmann::json errors = nullptr)
      : std::runtime_error(message), status(status), code(std::move(code)), errors(std::move(errors)) {}

  static ApiError badRequest(const std::string& message) { return {400, "bad_request", message}; }
  static ApiError unauthorized(const std::string& message = "Unauthenticated.") {
    return {401, "unauthenticated", message};
  }
  static ApiError forbidden(const std::string& message) { return {403, "forbidden", message}; }
  static ApiError notFound(const std::string& message = "Not found.") { return {404, "not_found", message}; }
  // A single field's validation failure.
  static ApiError invalidField(const std::string& field, const std::string& message);
};
