#pragma once
// Rules for the organizer's service subdomain and custom domain.
#include <optional>
#include <string>
#include <string_view>

// The problem with a trimmed subdomain label, or nullopt.
std::optional<std::string> subdomainProblem(const std::string& label);

// A typed host name made comparable: trimmed, lower-cased, without one final dot.
std::string normalizeDomain(std::string_view typed);
// The problem with a normalized host name as a custom domain, or nullopt. Names under the
// service's public domain belong to the service.
std::optional<std::string> customDomainProblem(const std::string& domain, const std::string& publicHost);

// The TXT record that proves control of a domain, and its value for a verification token.
std::string challengeName(const std::string& domain);
std::string challengeValue(const std::string& token);
