/*
 * Checks host names and builds the DNS challenge text, without touching the database. Each check
 * returns the first problem it meets, or nullopt. A custom domain must go through normalizeDomain
 * first, because its check accepts neither capitals nor a final dot.
 */
#include "areas/domains/domain_checks.h"

#include <algorithm>
#include <array>
#include <regex>

#include "util/validate.h"

std::optional<std::string> subdomainProblem(const std::string& label) {
  static const std::regex allowed("^[a-z0-9-]+$");
  static const std::array<std::string_view, 8> reserved = {"www",  "api",     "app",    "admin",
                                                           "mail", "cabinet", "static", "support"};
  if (label.size() < 3 || label.size() > 63) return "The subdomain must be 3 to 63 characters long.";
  if (!std::regex_match(label, allowed)) return "Use only lower-case Latin letters, digits and hyphens.";
  if (label.front() == '-' || label.back() == '-') return "The subdomain cannot start or end with a hyphen.";
  if (std::find(reserved.begin(), reserved.end(), label) != reserved.end()) return "This subdomain is reserved.";
  return std::nullopt;
}

std::string normalizeDomain(std::string_view typed) {
  auto text = trimmed(typed);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Only one dot is removed: "example.com.." keeps one and is then refused for its empty last
  // label.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::optional<std::string> customDomainProblem(const std::string& domain, const std::string& publicHost) {
  static const std::regex label("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$");
  // The last label must be letters or an xn-- form, which also refuses IP addresses such as
  // 192.0.2.1.
  static const std::regex topLevel("^[a-z]{2,63}$|^xn--[a-z0-9-]{1,59}$");
  const std::string invalid = "Enter a domain name such as tickets.example.com.";
  if (domain.empty() || domain.size() > 253) return invalid;
  std::size_t start = 0, labels = 0;
  std::string last;
  // The bound is inclusive so that a trailing dot still gives one more, empty label, which the
  // pattern refuses.
  while (start <= domain.size()) {
    auto end = domain.find('.', start);
    if (end == std::string::npos) end = domain.size();
    last = domain.substr(start, end - start);
    if (!std::regex_match(last, label)) return invalid;
    ++labels;
    start = end + 1;
  }
  if (labels < 2 || !std::regex_match(last, topLevel)) return invalid;
  // The dot in front of the host matters: for the host example.com, "a.example.com" is refused but
  // "myexample.com" is not, since its tail reads "yexample.com".
  if (domain == publicHost ||
      (domain.size() > publicHost.size() &&
       domain.compare(domain.size() - publicHost.size() - 1, std::string::npos, "." + publicHost) == 0))
    return "Addresses under " + publicHost + " are set as your subdomain, not as a custom domain.";
  return std::nullopt;
}

std::string challengeName(const std::string& domain) { return "_zentia-challenge." + domain; }
std::string challengeValue(const std::string& token) { return "zentia-verify=" + token; }
