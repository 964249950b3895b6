-- Organizers, their user accounts and the sign-in state. Times are Unix seconds (UTC).
CREATE TABLE organizers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);

CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id),
  name TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  -- Argon2id string; NULL for accounts that only sign in through a provider.
  password_hash TEXT,
  created_at INTEGER NOT NULL,
  last_login_at INTEGER,
  deletion_requested_at INTEGER,
  deletion_scheduled_at INTEGER,
  deletion_reason TEXT
);
CREATE INDEX users_organizer ON users(organizer_id);

-- Only the SHA-256 of a bearer token is kept.
CREATE TABLE access_tokens (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  revoked_at INTEGER
);
CREATE INDEX access_tokens_user ON access_tokens(user_id);

-- Failed sign-ins per e-mail address, for the growing wait after repeated failures.
CREATE TABLE login_failures (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  failures INTEGER NOT NULL,
  last_failed_at INTEGER NOT NULL,
  locked_until INTEGER NOT NULL DEFAULT 0
);

-- Reset requests are recorded only; this service sends no mail.
CREATE TABLE password_reset_requests (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  requested_at INTEGER NOT NULL,
  remote_addr TEXT
);
