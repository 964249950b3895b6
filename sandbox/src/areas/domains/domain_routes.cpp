// The service subdomain and the custom domain with its DNS check, under /settings.
#include <algorithm>

#include "areas/area.h"
#include "areas/domains/dns_resolver.h"
#include "areas/domains/domain_checks.h"
#include "areas/domains/domain_store.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/validate.h"

namespace {

// An organizer without a row gets nulls and may still choose. A row with a change count of 0 may
// also be changed.
nlohmann::json subdomainJson(const std::optional<SubdomainRow>& row, const std::string& publicHost) {
  nlohmann::json sub = row ? nlohmann::json(row->subdomain) : nlohmann::json(nullptr);
  nlohmann::json url = row ? nlohmann::json("https://" + row->subdomain + "." + publicHost) : nlohmann::json(nullptr);
  return {{"subdomain", sub},
          {"full_url", url},
          {"can_change", !row || row->cabinetChanges == 0},
          {"public_host", publicHost}};
}

Reply showSubdomain(Call& call) {
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    return Reply::ok(subdomainJson(DomainStore(s.db()).subdomain(s.organizerId()), call.app().config.publicHost));
  });
}

Reply updateSubdomain(Call& call) {
  Fields f(call.body());
  auto label = f.text("subdomain", TextRule{true, true, 1, 63});
  if (label)
    if (auto problem = subdomainProblem(*label)) f.fail("subdomain", *problem);
  // The code below dereferences label, so a missing one has to be refused here, before the write
  // scope opens.
  f.throwIfInvalid();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    DomainStore store(s.db());
    auto current = store.subdomain(s.organizerId());
    // The organizer gets one change: storing it raises the count to at least 1, and every later
    // request stops here, even one that repeats the current name.
    if (current && current->cabinetChanges > 0)
      throw ApiError::invalidField("subdomain", "The subdomain has already been set. Contact support to change it.");
    if (current && current->subdomain == *label)
      throw ApiError::invalidField("subdomain", "This is already your subdomain.");
    // The lookup leaves out the organizer's own row and runs in the same scope as the write that
    // depends on it.
    if (store.subdomainTaken(*label, s.organizerId()))
      throw ApiError::invalidField("subdomain", "This subdomain is already taken.");
    store.setSubdomainFromCabinet(s.organizerId(), *label, s.now());
    // The row is read again so that can_change already shows false in the reply.
    return Reply::ok(subdomainJson(store.subdomain(s.organizerId()), call.app().config.publicHost));
  });
}

Reply showCustomDomain(Call& call) {
  const auto& host = call.app().config.publicHost;
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    auto row = DomainStore(s.db()).customDomain(s.organizerId());
    // Having no custom domain is not an error: data stays null, and the reply still carries the
    // CNAME target.
    nlohmann::json data = nullptr;
    if (row) {
      data = {{"domain", row->domain},
              {"status", row->status},
              {"verification_error",
               row->verificationError ? nlohmann::json(*row->verificationError) : nlohmann::json(nullptr)},
              {"dns", {{"type", "TXT"}, {"name", challengeName(row->domain)}, {"value", challengeValue(row->token)}}}};
    }
    return Reply::json(200, {{"success", true}, {"data", data}, {"meta", {{"cname_target", "pages." + host}}}});
  });
}

// Gives the domain in its normalized form, which is what gets compared and stored later. The rules
// run on that form too, so "Example.COM." is accepted as "example.com".
std::string checkedDomain(Call& call) {
  Fields f(call.body());
  auto typed = f.text("domain", TextRule{true, true, 1, 253});
  std::string domain;
  if (typed) {
    domain = normalizeDomain(*typed);
    if (auto problem = customDomainProblem(domain, call.app().config.publicHost)) f.fail("domain", *problem);
  }
  f.throwIfInvalid();
  return domain;
}

// Serves both POST and PUT. With replacing false a domain must not exist yet; with replacing true
// one must. The reply carries no data, so the TXT record to publish is read through
// showCustomDomain.
Reply connectCustomDomain(Call& call, bool replacing) {
  auto domain = checkedDomain(call);
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    DomainStore store(s.db());
    auto current = store.customDomain(s.organizerId());
    if (!replacing && current)
      throw ApiError::invalidField("domain", "A custom domain is already connected. Change it instead.");
    if (replacing && !current) throw ApiError::notFound("No custom domain is connected.");
    // Only a replacement can get here with a current row. Without this check, sending the same
    // domain again would put an active one back to pending_dns.
    if (current && current->domain == domain)
      throw ApiError::invalidField("domain", "This domain is already connected.");
    if (store.domainTaken(domain, s.organizerId()))
      throw ApiError::invalidField("domain", "This domain is connected to another account.");
    store.setCustomDomain(s.organizerId(), domain, s.now());
    return Reply::ok(nullptr);
  });
}

// One check ends in one of three states: no TXT record gives pending_dns, records without the
// expected value give failed, and a match gives active. The flag in the reply is true only for the
// first, so a client tells failed from active by reading the status.
Reply verifyCustomDomain(Call& call) {
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    DomainStore store(s.db());
    auto row = store.customDomain(s.organizerId());
    if (!row) throw ApiError::notFound("No custom domain is connected.");
    // An active domain is not looked up again, so removing the TXT record later does not change
    // its status here.
    if (row->status == "active") return Reply::ok({{"dns_still_propagating", false}});
    auto resolver = makeDnsResolver(call.app().config.dnsResolver, s.db());
    auto name = challengeName(row->domain);
    auto expected = challengeValue(row->token);
    auto found = resolver->txt(name);
    // No answer counts as not published yet rather than as a failure. Passing no error also clears
    // the message of an earlier failed check.
    if (found.empty()) {
      store.setStatus(s.organizerId(), "pending_dns", std::nullopt, s.now());
      return Reply::ok({{"dns_still_propagating", true}});
    }
    // One record equal to the whole expected text is enough; other TXT values under the same name
    // do no harm.
    if (std::find(found.begin(), found.end(), expected) == found.end()) {
      // The outcome is returned, not thrown, so the write scope can end normally and keep the
      // failed status. showCustomDomain later shows this text as verification_error.
      store.setStatus(s.organizerId(), "failed", "The TXT record " + name + " does not hold " + expected + ".",
                      s.now());
      return Reply::ok({{"dns_still_propagating", false}});
    }
    // The stub service issues its certificate at once.
    store.setStatus(s.organizerId(), "active", std::nullopt, s.now());
    return Reply::ok({{"dns_still_propagating", false}});
  });
}

Reply disableCustomDomain(Call& call) {
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    // The delete itself tells whether a domain was connected, so no lookup is needed first.
    if (!DomainStore(s.db()).removeCustomDomain(s.organizerId()))
      throw ApiError::notFound("No custom domain is connected.");
    return Reply::ok(nullptr);
  });
}

void seedDomainsDemo(DemoSeed& seed) {
  // A change count of 0 leaves the demo organizer its one change of subdomain.
  Stmt sub(seed.db,
           "INSERT INTO organizer_subdomains (organizer_id, subdomain, cabinet_changes, updated_at) VALUES (?, "
           "'zentia-demo', 0, ?)");
  sub.with(seed.organizerId, seed.now).run();
  // The stub resolver's table: one domain whose record is in place, one whose record is wrong;
  // every other name has no record yet.
  Stmt txt(seed.db, "INSERT INTO dns_stub_records (name, type, value) VALUES (?, 'TXT', ?)");
  const std::string good = "tickets.demo-events.example";
  // The token is computed just as setCustomDomain does it, so the record is right before the
  // domain is connected, but only for this organizer; another one's token would differ.
  txt.with(challengeName(good), challengeValue(verificationToken(seed.organizerId, good))).run();
  // Resetting lets the same prepared statement run again with new values.
  txt.reset();
  // Connecting and verifying this domain ends in failed, while a name without a row stays at
  // pending_dns.
  txt.with(challengeName("wrong.demo-events.example"), challengeValue("not-the-expected-token")).run();
}

void registerDomainRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/settings/zentia-subdomain", org, showSubdomain);
  router.put("/settings/zentia-subdomain", org, updateSubdomain);
  router.get("/settings/custom-domain", org, showCustomDomain);
  // POST and PUT share one handler and differ only in whether a domain must already be connected.
  router.post("/settings/custom-domain", org, [](Call& call) { return connectCustomDomain(call, false); });
  router.put("/settings/custom-domain", org, [](Call& call) { return connectCustomDomain(call, true); });
  router.post("/settings/custom-domain/verify", org, verifyCustomDomain);
  router.del("/settings/custom-domain", org, disableCustomDomain);
}

}  // namespace

extern const Area kDomainsArea{"domains", registerDomainRoutes, seedDomainsDemo};
