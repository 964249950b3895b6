-- Events with their dates and ticket categories, and the sales side: buyers, orders,
-- order items, tickets and check-ins. Every row carries or reaches its organizer_id, and
-- every query of a request filters by the signed-in organizer.
CREATE TABLE events (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  is_published INTEGER NOT NULL DEFAULT 0,
  archived_at INTEGER,
  event_format TEXT NOT NULL DEFAULT 'offline' CHECK (event_format IN ('online', 'offline')),
  age_limit INTEGER,
  dog_friendly INTEGER NOT NULL DEFAULT 0,
  is_international INTEGER NOT NULL DEFAULT 0,
  currency_id INTEGER REFERENCES currencies(id),
  default_price_euro_cent INTEGER NOT NULL DEFAULT 0,
  description TEXT,
  contacts TEXT,                 -- JSON EventContacts
  checkout_contact_fields TEXT,  -- JSON {full_name, phone, telegram_username}
  venue TEXT,                    -- JSON EventVenue
  place_name TEXT,
  city_name TEXT,
  timezone TEXT,
  slug TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX events_organizer ON events(organizer_id, archived_at, is_published);

CREATE TABLE event_languages (
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  language_id INTEGER NOT NULL REFERENCES languages(id),
  PRIMARY KEY (event_id, language_id)
);

-- Schedule slots ("dates").
CREATE TABLE event_dates (
  id INTEGER PRIMARY KEY,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  name TEXT,
  date_start INTEGER NOT NULL,
  date_end INTEGER NOT NULL,
  capacity INTEGER,              -- NULL: unlimited
  visible INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX event_dates_event ON event_dates(event_id, date_start);

CREATE TABLE ticket_categories (
  id INTEGER PRIMARY KEY,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  name TEXT NOT NULL,            -- plain text, or a JSON object of language code -> name
  price REAL,                    -- NULL: free
  quantity INTEGER,              -- NULL: unlimited
  color TEXT,
  is_system INTEGER NOT NULL DEFAULT 0,
  sort_order INTEGER NOT NULL DEFAULT 0,
  UNIQUE (event_id, key)
);

CREATE TABLE custom_fields (
  id INTEGER PRIMARY KEY,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  type TEXT NOT NULL CHECK (type IN ('short_text', 'long_text', 'single_choice', 'multiple_choice')),
  required INTEGER NOT NULL DEFAULT 0,
  options TEXT,                  -- JSON array for the choice types
  is_active INTEGER NOT NULL DEFAULT 1,
  sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE order_statuses (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
INSERT INTO order_statuses (id, name) VALUES
  (1, 'pending'), (2, 'paid'), (3, 'cancelled'), (4, 'refunded'), (5, 'awaiting_manual_payment');

CREATE TABLE buyers (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  participant_key TEXT NOT NULL,
  name TEXT,
  email TEXT,
  phone TEXT,
  telegram TEXT,
  created_at INTEGER NOT NULL,
  UNIQUE (organizer_id, participant_key)
);

CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  buyer_id INTEGER REFERENCES buyers(id),
  signature TEXT NOT NULL UNIQUE,
  number TEXT NOT NULL,
  status_id INTEGER NOT NULL REFERENCES order_statuses(id),
  payment_method TEXT,
  amount_total REAL NOT NULL DEFAULT 0,
  currency_id INTEGER REFERENCES currencies(id),
  created_at INTEGER NOT NULL,
  paid_at INTEGER,
  refunded_at INTEGER
);
CREATE INDEX orders_organizer ON orders(organizer_id, created_at);
CREATE INDEX orders_event ON orders(event_id, status_id);
CREATE INDEX orders_buyer ON orders(buyer_id);

CREATE TABLE order_items (
  id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
  category_id INTEGER REFERENCES ticket_categories(id),
  event_date_id INTEGER REFERENCES event_dates(id),
  name TEXT NOT NULL,
  price REAL NOT NULL DEFAULT 0,
  quantity INTEGER NOT NULL DEFAULT 1,
  type TEXT NOT NULL DEFAULT 'EventCalendar'
);
CREATE INDEX order_items_order ON order_items(order_id);

-- Tickets may exist without an order (issued directly, e.g. guest lists).
CREATE TABLE tickets (
  id INTEGER PRIMARY KEY,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  event_date_id INTEGER REFERENCES event_dates(id),
  category_id INTEGER REFERENCES ticket_categories(id),
  order_id INTEGER REFERENCES orders(id),
  order_item_id INTEGER REFERENCES order_items(id),
  code TEXT NOT NULL UNIQUE,
  price REAL,
  is_cancelled INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX tickets_event ON tickets(event_id);
CREATE INDEX tickets_order ON tickets(order_id);

CREATE TABLE checkins (
  id INTEGER PRIMARY KEY,
  ticket_id INTEGER NOT NULL REFERENCES tickets(id) ON DELETE CASCADE,
  checked_in_at INTEGER NOT NULL,
  client_nonce TEXT UNIQUE,
  source TEXT NOT NULL DEFAULT 'online'
);
CREATE INDEX checkins_ticket ON checkins(ticket_id);
