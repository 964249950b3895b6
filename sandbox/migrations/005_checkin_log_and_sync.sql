-- A ticket admits one person: a reverted check-in is deleted, which lets the ticket in again.
DROP INDEX checkins_ticket;
CREATE UNIQUE INDEX checkins_one_per_ticket ON checkins(ticket_id);

-- Every scan attempt with its result, online or uploaded from an offline queue, for the
-- scanner's history. event_id is the event the scanner was restricted to, else the
-- ticket's own event; ticket_id is NULL when the code matched nothing.
CREATE TABLE scan_log (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  event_id INTEGER REFERENCES events(id) ON DELETE CASCADE,
  ticket_id INTEGER REFERENCES tickets(id) ON DELETE SET NULL,
  code TEXT NOT NULL,
  result TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT 'online' CHECK (source IN ('online', 'offline')),
  scanned_at INTEGER NOT NULL
);
CREATE INDEX scan_log_organizer ON scan_log(organizer_id, scanned_at);
CREATE INDEX scan_log_event ON scan_log(event_id, scanned_at);

-- The answer given to each uploaded offline check-in. A client retries an upload whose
-- answer it did not receive; the same nonce then gets this answer again instead of being
-- applied twice. Nonces are the client's, so they are unique per organizer only.
CREATE TABLE checkin_sync_items (
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  client_nonce TEXT NOT NULL,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  ticket_id INTEGER REFERENCES tickets(id) ON DELETE SET NULL,
  ticket_code TEXT NOT NULL,
  result TEXT NOT NULL,
  checkin_id INTEGER,
  checked_in_at INTEGER,
  received_at INTEGER NOT NULL,
  PRIMARY KEY (organizer_id, client_nonce)
);

-- Events list: the organizer's events by name, and the first date of each.
CREATE INDEX events_organizer_name ON events(organizer_id, name);
