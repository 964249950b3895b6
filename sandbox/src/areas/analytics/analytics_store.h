#pragma once
// The analytics answers of one organizer, each computed from its orders, tickets and
// recorded page visits of a period (see analytics_rows.h); nothing here reads a stored total.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "areas/analytics/analytics_range.h"
#include "db/db.h"

enum class PopularSort { Tickets, Revenue, Views };
enum class UtmGrouping { Source, SourceMedium, Campaign, Content };

class AnalyticsStore {
 public:
  // With a pool, an answer reads its orders on a second connection of it while `db` reads
  // the visits.
  AnalyticsStore(Db& db, std::int64_t organizerId, std::string currencyCode, DbPool* pool = nullptr)
      : m_db(db), m_pool(pool), m_org(organizerId), m_currency(std::move(currencyCode)) {}

  // Revenue and sold tickets of paid orders, per day that has any.
  nlohmann::json sales(const AnalyticsPeriod& period);
  // Every event with sales or views in the period, and the published ones on sale, with the
  // leaders; the event filter does not apply.
  nlohmann::json popular(const AnalyticsPeriod& period, PopularSort sort);
  nlohmann::json utm(const AnalyticsPeriod& period, UtmGrouping grouping);
  nlohmann::json conversion(const AnalyticsPeriod& period);

 private:
  Db& m_db;
  DbPool* m_pool;
  std::int64_t m_org;
  std::string m_currency;
};
