-- The organizer's public profile beside its name (organizers.name), its tracker identifiers,
-- notification channels, Telegram links, its service subdomain and a custom domain.
CREATE TABLE organizer_profiles (
  organizer_id INTEGER PRIMARY KEY REFERENCES organizers(id) ON DELETE CASCADE,
  description TEXT,
  contact_url TEXT,
  contact_instagram TEXT,
  contact_telegram TEXT,
  contact_telegram_chat TEXT,
  contact_youtube TEXT,
  contact_phone TEXT,
  -- A file name the service chose, inside its media folder; never a name a client sent.
  logo_file TEXT,
  updated_at INTEGER NOT NULL
);

CREATE TABLE analytics_settings (
  organizer_id INTEGER PRIMARY KEY REFERENCES organizers(id) ON DELETE CASCADE,
  google_analytics_id TEXT,
  yandex_metrika_id TEXT,
  meta_pixel_id TEXT,
  tiktok_pixel_id TEXT,
  linkedin_insight_tag_id TEXT,
  snapchat_pixel_id TEXT,
  twitter_pixel_id TEXT,
  updated_at INTEGER NOT NULL
);

-- One row per user and notification kind once the user changed anything; kinds without a
-- row use the catalogue's defaults.
CREATE TABLE notification_subscriptions (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  event_type TEXT NOT NULL,
  push_enabled INTEGER NOT NULL,
  email_enabled INTEGER NOT NULL,
  telegram_enabled INTEGER NOT NULL,
  in_app_enabled INTEGER NOT NULL,
  PRIMARY KEY (user_id, event_type)
);

-- Only the SHA-256 of a link token is kept; the token itself travels in the deep link.
CREATE TABLE telegram_link_tokens (
  token_hash TEXT PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  mode TEXT NOT NULL CHECK (mode IN ('private', 'group')),
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);

-- A private chat belongs to one user; a group chat to the organizer.
CREATE TABLE telegram_channels (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('private', 'group')),
  chat_id TEXT NOT NULL,
  destination TEXT NOT NULL,
  chat_title TEXT,
  linked_by_telegram_username TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX telegram_channels_organizer ON telegram_channels(organizer_id, kind);

CREATE TABLE organizer_subdomains (
  organizer_id INTEGER PRIMARY KEY REFERENCES organizers(id) ON DELETE CASCADE,
  subdomain TEXT NOT NULL UNIQUE,
  -- Changes made from the cabinet; the cabinet may make one.
  cabinet_changes INTEGER NOT NULL DEFAULT 0,
  updated_at INTEGER NOT NULL
);

CREATE TABLE custom_domains (
  organizer_id INTEGER PRIMARY KEY REFERENCES organizers(id) ON DELETE CASCADE,
  domain TEXT NOT NULL UNIQUE COLLATE NOCASE,
  status TEXT NOT NULL,
  verification_token TEXT NOT NULL,
  verification_error TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);

-- The answers of the stub DNS resolver: what a TXT lookup of a name finds.
CREATE TABLE dns_stub_records (
  name TEXT NOT NULL COLLATE NOCASE,
  type TEXT NOT NULL,
  value TEXT NOT NULL
);
CREATE INDEX dns_stub_records_name ON dns_stub_records(name, type);
