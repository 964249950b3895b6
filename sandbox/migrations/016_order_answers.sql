-- A buyer's answers to the event's checkout questions, given with one order. The participants
-- list shows the latest answer of each question across the buyer's orders of the event.
CREATE TABLE order_answers (
  order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
  custom_field_id INTEGER NOT NULL REFERENCES custom_fields(id) ON DELETE CASCADE,
  value TEXT NOT NULL,
  PRIMARY KEY (order_id, custom_field_id)
);

-- The participants of one event are its orders grouped by buyer.
CREATE INDEX orders_event_buyer ON orders(event_id, buyer_id);
