-- Per-organizer cabinet preferences.
CREATE TABLE cabinet_preferences (
  organizer_id INTEGER PRIMARY KEY REFERENCES organizers(id) ON DELETE CASCADE,
  locale TEXT NOT NULL,
  timezone TEXT NOT NULL,
  currency_id INTEGER REFERENCES currencies(id),
  customer_locales TEXT NOT NULL DEFAULT '[]',  -- JSON array of language codes
  updated_at INTEGER NOT NULL
);

-- Each signed-in start of the desktop application.
CREATE TABLE desktop_heartbeats (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  version TEXT NOT NULL,
  install_id TEXT,
  target TEXT,
  user_agent TEXT,
  received_at INTEGER NOT NULL
);
CREATE INDEX desktop_heartbeats_organizer ON desktop_heartbeats(organizer_id, received_at);

-- Offered desktop builds; the update endpoint answers 204 while none fits.
CREATE TABLE desktop_releases (
  id INTEGER PRIMARY KEY,
  target TEXT NOT NULL,
  arch TEXT NOT NULL,
  version TEXT NOT NULL,
  notes TEXT,
  pub_date TEXT,
  url TEXT NOT NULL,
  signature TEXT NOT NULL,
  UNIQUE (target, arch, version)
);

-- Version bookkeeping of the served translation tables: a changed table gets a new
-- updated_at the first time this database sees it.
CREATE TABLE translation_versions (
  code TEXT PRIMARY KEY,
  version TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
