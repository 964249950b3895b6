/*
 * Holds the fixed table of notification kinds with their default channels, and the texts shown for
 * groups and kinds. The kind's string key ties it together: the catalog decides which kinds exist,
 * and the label and description maps are looked up by the same key. A new kind therefore needs a
 * catalog entry and a label, while its description is optional.
 */
#include "areas/notifications/notification_catalog.h"

#include <map>

namespace {
struct Texts {
  const char* en;
  const char* ru;
  const char* sr;
};

const char* pick(const Texts& t, const std::string& language) {
  // Only the start of the tag is compared, so "ru" and "ru-RU" both read Russian. The match is
  // case-sensitive: "RU" falls through to English.
  if (language.rfind("ru", 0) == 0) return t.ru;
  if (language.rfind("sr", 0) == 0) return t.sr;
  return t.en;
}

// Group keys and kind keys share this one map, so a group and a kind must not use the same key.
const std::map<std::string, Texts>& labels() {
  static const std::map<std::string, Texts> map = {
      {"orders", {"Orders", "Заказы", "Porudžbine"}},
      {"events", {"Events", "События", "Događaji"}},
      {"feedback", {"Reviews and support", "Отзывы и поддержка", "Recenzije i podrška"}},
      {"order_created", {"New order", "Новый заказ", "Nova porudžbina"}},
      {"order_refunded", {"Refund", "Возврат", "Povraćaj novca"}},
      {"tickets_sold_out", {"Sold out", "Билеты распроданы", "Rasprodato"}},
      {"event_reminder", {"Event reminder", "Напоминание о событии", "Podsetnik za događaj"}},
      {"review_created", {"New review", "Новый отзыв", "Nova recenzija"}},
      {"support_reply", {"Support reply", "Ответ поддержки", "Odgovor podrške"}},
  };
  return map;
}

// support_reply has no entry, so kindDescription answers "" for it and the settings matrix leaves
// the member out.
const std::map<std::string, Texts>& descriptions() {
  static const std::map<std::string, Texts> map = {
      {"order_created", {"A buyer placed an order", "Покупатель оформил заказ", "Kupac je napravio porudžbinu"}},
      {"order_refunded", {"An order was refunded", "По заказу оформлен возврат", "Novac za porudžbinu je vraćen"}},
      {"tickets_sold_out",
       {"A ticket category sold out", "Закончились билеты категории", "Rasprodata je kategorija ulaznica"}},
      {"event_reminder", {"A day before your event starts", "За день до начала события", "Dan pre početka događaja"}},
      {"review_created", {"A guest left a review", "Гость оставил отзыв", "Gost je ostavio recenziju"}},
  };
  return map;
}
}  // namespace

const std::vector<NotificationGroup>& notificationCatalog() {
  // The flags follow the field order push, email, telegram, inApp: event_reminder starts with
  // email and in-app on, the other two off. The settings matrix lists groups and kinds in the
  // order written here.
  static const std::vector<NotificationGroup> catalog = {
      {"orders", {{"order_created", true, true, false, true}, {"order_refunded", true, true, false, true}}},
      {"events", {{"tickets_sold_out", true, true, false, true}, {"event_reminder", false, true, false, true}}},
      {"feedback", {{"review_created", false, true, false, true}, {"support_reply", true, true, false, true}}},
  };
  return catalog;
}

bool isNotificationKind(const std::string& eventType) {
  for (const auto& group : notificationCatalog())
    for (const auto& kind : group.kinds)
      if (kind.eventType == eventType) return true;
  return false;
}

std::string groupLabel(const std::string& group, const std::string& language) {
  auto it = labels().find(group);
  // A key without a label is shown as it is, so a forgotten text appears as the raw key and not as
  // a blank.
  return it == labels().end() ? group : pick(it->second, language);
}

std::string kindLabel(const std::string& eventType, const std::string& language) {
  auto it = labels().find(eventType);
  return it == labels().end() ? eventType : pick(it->second, language);
}

std::string kindDescription(const std::string& eventType, const std::string& language) {
  auto it = descriptions().find(eventType);
  return it == descriptions().end() ? std::string() : pick(it->second, language);
}
