// Sales, leaders, traffic sources and the purchase funnel of the signed-in organizer under
// /analytics, for a period of calendar days.
#include "areas/analytics/analytics_demo.h"
#include "areas/analytics/analytics_store.h"
#include "areas/area.h"
#include "areas/settings/settings_store.h"
#include "core/organizer_scope.h"
#include "util/query_params.h"

namespace {

// Finds the currency code in two fallbacks: an organizer with no currency chosen gets the currency
// with id 1, and when the table has no row for the id the answer is EUR.
std::string currencyCode(OrganizerScope& s) {
  auto prefs = SettingsStore(s.db()).preferences(s.organizerId(), s.now());
  Stmt cur(s.db(), "SELECT code FROM currencies WHERE id = coalesce(?, 1)");
  return cur.with(prefs.currencyId).step() ? cur.text(0) : std::string("EUR");
}

// The frame the four routes share: it opens the organizer's read scope, reads the period, builds
// the store and wraps what work returns in an OK reply. The period comes before the store, so bad
// dates or an unknown event end the request before the currency is looked up.
template <class Work>
Reply withAnalytics(Call& call, bool allowEvent, Work work) {
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    auto period = readPeriod(call, s.db(), s.organizerId(), allowEvent);
    AnalyticsStore store(s.db(), s.organizerId(), currencyCode(s), &s.app().db);
    return Reply::ok(work(store, period));
  });
}

void registerAnalyticsRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/analytics/sales", org, [](Call& call) {
    return withAnalytics(call, true, [](AnalyticsStore& s, const AnalyticsPeriod& p) { return s.sales(p); });
  });
  router.get("/analytics/popular", org, [](Call& call) {
    QueryParams params(call);
    auto sort = params.oneOf("sort", {"tickets", "revenue", "views"}).value_or("tickets");
    // Comes before withAnalytics, so a refused sort ends the request before the dates are read.
    params.throwIfInvalid();
    auto order = sort == "revenue" ? PopularSort::Revenue : sort == "views" ? PopularSort::Views : PopularSort::Tickets;
    // With allowEvent false an event_uuid in the request is ignored, not refused: the leaders are
    // ranked across events.
    return withAnalytics(call, false,
                         [order](AnalyticsStore& s, const AnalyticsPeriod& p) { return s.popular(p, order); });
  });
  router.get("/analytics/utm", org, [](Call& call) {
    QueryParams params(call);
    auto by = params.oneOf("group_by", {"source", "source_medium", "campaign", "content"}).value_or("source");
    params.throwIfInvalid();
    // The names not tested for fall to the last arm, so a new group_by value needs its own arm
    // here as well as a place in the list above, or it would group by source.
    auto grouping = by == "source_medium" ? UtmGrouping::SourceMedium
                    : by == "campaign"    ? UtmGrouping::Campaign
                    : by == "content"     ? UtmGrouping::Content
                                          : UtmGrouping::Source;
    return withAnalytics(call, true,
                         [grouping](AnalyticsStore& s, const AnalyticsPeriod& p) { return s.utm(p, grouping); });
  });
  router.get("/analytics/conversion", org, [](Call& call) {
    return withAnalytics(call, true, [](AnalyticsStore& s, const AnalyticsPeriod& p) { return s.conversion(p); });
  });
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern makes it visible to
// the code that gathers the areas.
extern const Area kAnalyticsArea{"analytics", registerAnalyticsRoutes, seedAnalyticsDemo};
