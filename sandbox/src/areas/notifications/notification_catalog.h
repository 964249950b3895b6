#pragma once
// The kinds of notification the service sends, grouped for the settings screen, with their
// texts in the languages the cabinet speaks and the channels each starts with.
#include <string>
#include <vector>

struct NotificationKind {
  std::string eventType;
  bool push, email, telegram, inApp;  // defaults for a user who never changed them
};

struct NotificationGroup {
  std::string key;
  std::vector<NotificationKind> kinds;
};

const std::vector<NotificationGroup>& notificationCatalog();
bool isNotificationKind(const std::string& eventType);

// Texts by language ("en", "ru", "sr"; anything else reads English). A missing description is "".
std::string groupLabel(const std::string& group, const std::string& language);
std::string kindLabel(const std::string& eventType, const std::string& language);
std::string kindDescription(const std::string& eventType, const std::string& language);
