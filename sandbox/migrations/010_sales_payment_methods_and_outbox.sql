-- The sales side's lookups and records: the payment methods an order can name, the e-mails
-- the service has sent (an outbox; a mail relay delivers them when one is configured), and
-- the secret that signs the direct links of ticket PDFs.
CREATE TABLE payment_methods (
  value TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0
);
INSERT INTO payment_methods (value, title, sort_order) VALUES
  ('card', 'Card', 1), ('bank_transfer', 'Bank transfer', 2), ('cash', 'Cash', 3), ('invoice', 'Invoice', 4);

CREATE TABLE email_outbox (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  order_id INTEGER REFERENCES orders(id) ON DELETE SET NULL,
  order_item_id INTEGER REFERENCES order_items(id) ON DELETE SET NULL,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  attachment_name TEXT,
  attachment BLOB,
  created_at INTEGER NOT NULL,
  sent_at INTEGER
);
CREATE INDEX email_outbox_organizer ON email_outbox(organizer_id, created_at);

-- One row: made once per database, so direct PDF links stay valid across restarts.
CREATE TABLE ticket_link_secret (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  secret TEXT NOT NULL
);
INSERT INTO ticket_link_secret (id, secret) VALUES (1, lower(hex(randomblob(32))));

CREATE INDEX orders_organizer_status ON orders(organizer_id, status_id, created_at);
