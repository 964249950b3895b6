// Cabinet preferences and the lookup lists under /settings.
#include <algorithm>

#include "areas/area.h"
#include "areas/settings/settings_demo.h"
#include "areas/settings/settings_store.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/validate.h"

namespace {

Reply showPreferences(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    return Reply::ok(preferencesJson(SettingsStore(s.db()).preferences(s.organizerId(), s.now())));
  });
}

// Accepts the whole record or any part of it; members left out keep their stored values.
Reply updatePreferences(Call& call) {
  const auto& body = call.body();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    SettingsStore store(s.db());
    // The stored record is the starting point because savePreferences writes every column: a
    // member the request leaves out is saved back with its old value.
    auto prefs = store.preferences(s.organizerId(), s.now());

    Fields f(body);
    if (f.present("locale")) {
      auto locale = f.text("locale", TextRule{true, true, 0, 16});
      // The table lookup runs only when text() produced a value, and the next line assigns only
      // when neither check recorded a failure.
      if (locale && !store.isLanguage(*locale)) f.fail("locale", "The selected locale is invalid.");
      if (locale && !f.failed("locale")) prefs.locale = *locale;
    }
    if (f.present("timezone")) {
      auto timezone = f.text("timezone", TextRule{true, true, 0, 64});
      if (timezone && !store.isTimezone(*timezone)) f.fail("timezone", "The selected timezone is invalid.");
      if (timezone && !f.failed("timezone")) prefs.timezone = *timezone;
    }
    if (f.present("currency_id")) {
      auto currency = f.integer("currency_id", false);
      if (currency && !store.isCurrency(*currency)) f.fail("currency_id", "The selected currency is invalid.");
      // Unlike the text members, this assigns without testing for a value: an empty result that
      // recorded no failure clears the stored currency.
      if (!f.failed("currency_id")) prefs.currencyId = currency;
    }
    if (f.present("customer_locales")) {
      // The present() check has to come first, since operator[] on a const json object requires
      // the key to exist.
      const auto& list = body["customer_locales"];
      if (!list.is_array()) {
        f.fail("customer_locales", "The customer locales must be a list of language codes.");
      } else if (list.size() > kMaxCustomerLocales) {
        // The limit counts the entries as sent, before duplicates are dropped.
        f.fail("customer_locales", "No more than " + std::to_string(kMaxCustomerLocales) + " languages can be chosen.");
      } else {
        // Codes are gathered apart from prefs and moved in only if the whole list passed. Repeats
        // keep their first position, so ["en","sr","en"] becomes ["en","sr"]; an empty list is
        // accepted and stores no languages.
        std::vector<std::string> codes;
        for (const auto& item : list) {
          // The type test must stay first, because get<std::string>() throws on any other JSON
          // type.
          if (!item.is_string() || !store.isLanguage(item.get<std::string>())) {
            f.fail("customer_locales", "The customer locales contain an unknown language.");
            break;
          }
          auto code = item.get<std::string>();
          if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        }
        if (!f.failed("customer_locales")) prefs.customerLocales = std::move(codes);
      }
    }
    // Failures of all the members are collected up to here, so one answer can report several, and
    // nothing is saved if there are any.
    f.throwIfInvalid();
    store.savePreferences(s.organizerId(), prefs, s.now());
    return Reply::ok(preferencesJson(prefs));
  });
}

// The list method is a template argument, so each lookup route gets its own plain function without
// captures, the same shape as the other handlers.
template <nlohmann::json (SettingsStore::*List)()>
Reply lookup(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    SettingsStore store(s.db());
    return Reply::ok((store.*List)());
  });
}

void registerSettingsRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/settings/cabinet-preferences", org, showPreferences);
  router.put("/settings/cabinet-preferences", org, updatePreferences);
  router.get("/settings/languages", org, lookup<&SettingsStore::languages>);
  router.get("/settings/currencies", org, lookup<&SettingsStore::currencies>);
  router.get("/settings/timezones", org, lookup<&SettingsStore::timezones>);
  router.get("/settings/countries", org, lookup<&SettingsStore::countries>);
}

}  // namespace

// A const object at namespace scope has internal linkage by default; extern lets other source
// files refer to this one.
extern const Area kSettingsArea{"settings", registerSettingsRoutes, seedSettingsDemo};
