/*
 * Gives the demo organizer one preferences row, with customer_locales as the JSON text that
 * SettingsStore::preferences parses.
 */
#include "areas/settings/settings_demo.h"

void seedSettingsDemo(DemoSeed& seed) {
  Stmt prefs(
      seed.db,
      "INSERT INTO cabinet_preferences (organizer_id, locale, timezone, currency_id, customer_locales, updated_at)"
      " VALUES (?, 'en', 'Europe/Belgrade', 1, '[\"en\",\"sr\",\"ru\"]', ?)");
  prefs.with(seed.organizerId, seed.now).run();
}
