#pragma once
// The analytics answers as the service computed them when one connection read every table in
// turn and SQL judged each visit's channel. Tests compare the service's answers with these on
// generated data: whatever way the reads are split, the figures must stay the same.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "areas/analytics/analytics_store.h"

namespace analytics_reference {

class AnalyticsStore {
 public:
  AnalyticsStore(Db& db, std::int64_t organizerId, std::string currencyCode)
      : m_db(db), m_org(organizerId), m_currency(std::move(currencyCode)) {}

  // Revenue and sold tickets of paid orders, per day that has any.
  nlohmann::json sales(const AnalyticsPeriod& period);
  // Every event with sales or views in the period, and the published ones on sale, with the
  // leaders; the event filter does not apply.
  nlohmann::json popular(const AnalyticsPeriod& period, PopularSort sort);
  nlohmann::json utm(const AnalyticsPeriod& period, UtmGrouping grouping);
  nlohmann::json conversion(const AnalyticsPeriod& period);

 private:
  Db& m_db;
  std::int64_t m_org;
  std::string m_currency;
};

}  // namespace analytics_reference
