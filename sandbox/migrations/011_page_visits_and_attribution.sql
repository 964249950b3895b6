-- Visits of the organizer's public event pages and the orders they led to. One row per
-- visit: the furthest checkout step the visitor reached on that page, the device, the UTM
-- tags of the link that brought them and, for untagged visits, where they came from.
-- The analytics answers aggregate these rows together with the orders.
CREATE TABLE page_visits (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  session_id TEXT NOT NULL,
  visited_at INTEGER NOT NULL,
  -- 1 opened the page, 2 clicked "Buy", 3 picked a session, 4 picked a ticket
  furthest_step INTEGER NOT NULL DEFAULT 1 CHECK (furthest_step BETWEEN 1 AND 4),
  device TEXT NOT NULL DEFAULT 'other' CHECK (device IN ('mobile', 'tablet', 'desktop', 'other')),
  utm_source TEXT,
  utm_medium TEXT,
  utm_campaign TEXT,
  utm_content TEXT,
  -- for visits without UTM tags: 'direct' (no referrer), 'internal' (the organizer's own
  -- pages) or 'external' (another site)
  referrer_kind TEXT NOT NULL DEFAULT 'direct' CHECK (referrer_kind IN ('direct', 'internal', 'external'))
);
-- The analytics answers read every visit of a period: with all the columns they group by in
-- the index, a period is one range of the index and no table rows are visited.
CREATE INDEX page_visits_by_time ON page_visits(organizer_id, visited_at, session_id, event_id, furthest_step, device,
                                                referrer_kind, utm_source, utm_medium, utm_campaign, utm_content);
CREATE INDEX page_visits_event_by_time ON page_visits(event_id, visited_at);

-- The visit an order came from. Kept apart from the orders so that the sales side owns its
-- table alone; an order without a row here has no known origin.
CREATE TABLE order_attribution (
  order_id INTEGER PRIMARY KEY REFERENCES orders(id) ON DELETE CASCADE,
  visit_id INTEGER NOT NULL REFERENCES page_visits(id) ON DELETE CASCADE
);
CREATE INDEX order_attribution_visit ON order_attribution(visit_id);

-- The analytics answers group the organizer's orders of one status by time, event and
-- amount; with every column they read in the index they never touch the table rows.
CREATE INDEX orders_status_by_time ON orders(organizer_id, status_id, created_at, event_id, amount_total);
CREATE INDEX orders_by_time_with_payment ON orders(organizer_id, created_at, status_id, payment_method, event_id);
