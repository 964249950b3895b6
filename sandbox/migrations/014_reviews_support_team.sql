-- Team roles, buyers' reviews and support tickets.

-- Every user of an organizer is a member of its team. The account's first user (the one
-- sign-up creates) is its owner, hence the default.
ALTER TABLE users ADD COLUMN team_role TEXT NOT NULL DEFAULT 'owner';

CREATE TABLE reviews (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  event_id INTEGER REFERENCES events(id) ON DELETE SET NULL,
  customer_name TEXT,
  rating REAL NOT NULL,
  status TEXT NOT NULL,
  comment TEXT,
  improvement TEXT,
  created_at INTEGER NOT NULL,
  rejection_reason TEXT,
  rejection_comment TEXT,
  organizer_response TEXT,
  organizer_responded_at INTEGER
);
CREATE INDEX reviews_organizer ON reviews(organizer_id, created_at);

CREATE TABLE support_tickets (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  uuid TEXT NOT NULL UNIQUE,
  subject TEXT NOT NULL,
  status TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  -- When the staff's canned first reply is due; null once it is written (or never).
  first_reply_due_at INTEGER
);
CREATE INDEX support_tickets_organizer ON support_tickets(organizer_id, updated_at);

CREATE TABLE support_messages (
  id INTEGER PRIMARY KEY,
  ticket_id INTEGER NOT NULL REFERENCES support_tickets(id) ON DELETE CASCADE,
  sender TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  -- Staff messages only: when the organizer opened the ticket after it arrived.
  read_at INTEGER
);
CREATE INDEX support_messages_ticket ON support_messages(ticket_id, id);
