-- Payments: the organizer's payment profiles (legal entities), the provider methods each
-- profile can connect with their sealed settings, the profile's three legal documents, the
-- organizer's own custom payment methods, and which profile an event sells through.
CREATE TABLE payment_profiles (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  legal_name TEXT NOT NULL,
  country_id INTEGER REFERENCES countries(id),
  default_currency_id INTEGER REFERENCES currencies(id),
  contact_email TEXT,
  support_phone TEXT,
  tax_number TEXT,
  registration_number TEXT,
  registration_date TEXT,          -- YYYY-MM-DD
  legal_address TEXT,
  vat_applicable INTEGER NOT NULL DEFAULT 0,
  vat_payer INTEGER NOT NULL DEFAULT 0,
  vat_rate REAL,
  vat_reason_code TEXT CHECK (vat_reason_code IN ('STANDARD', 'NOT_APPLICABLE', 'EXEMPT', 'ZERO_RATE')),
  vat_display_text TEXT,
  status_override TEXT CHECK (status_override IN ('restricted', 'disabled')),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX payment_profiles_organizer ON payment_profiles(organizer_id, id);

-- The provider methods the service offers. title and description are JSON objects of
-- language code -> text; connection_fields is a JSON array of field descriptions.
CREATE TABLE payment_provider_methods (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  title TEXT NOT NULL,
  description TEXT,
  connection_fields TEXT NOT NULL DEFAULT '[]',
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE payment_provider_method_countries (
  method_id INTEGER NOT NULL REFERENCES payment_provider_methods(id) ON DELETE CASCADE,
  country_id INTEGER NOT NULL REFERENCES countries(id),
  PRIMARY KEY (method_id, country_id)
);

-- A profile's connection to a provider method. The settings are kept only sealed (nonce and
-- ciphertext, hexadecimal) with the key from the sandbox's settings file; disconnecting
-- switches the connection off and keeps the sealed settings for a later reconnect.
CREATE TABLE payment_profile_connections (
  profile_id INTEGER NOT NULL REFERENCES payment_profiles(id) ON DELETE CASCADE,
  method_id INTEGER NOT NULL REFERENCES payment_provider_methods(id),
  is_connected INTEGER NOT NULL DEFAULT 1,
  is_active INTEGER NOT NULL DEFAULT 1,
  sealed_settings TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (profile_id, method_id)
);

CREATE TABLE payment_profile_pages (
  profile_id INTEGER NOT NULL REFERENCES payment_profiles(id) ON DELETE CASCADE,
  page_type TEXT NOT NULL CHECK (page_type IN ('offer', 'refund', 'privacy')),
  title TEXT NOT NULL,
  content TEXT NOT NULL,           -- the block document as JSON text
  has_content INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (profile_id, page_type)
);

CREATE TABLE custom_payment_methods (
  id INTEGER PRIMARY KEY,
  organizer_id INTEGER NOT NULL REFERENCES organizers(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  instructions_text TEXT NOT NULL, -- the block document as JSON text
  image_url TEXT,
  is_active INTEGER NOT NULL DEFAULT 1,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX custom_payment_methods_organizer ON custom_payment_methods(organizer_id, sort_order, id);

-- The profile an event sells through; a profile named here cannot be deleted.
ALTER TABLE events ADD COLUMN payment_profile_id INTEGER REFERENCES payment_profiles(id);
CREATE INDEX events_payment_profile ON events(payment_profile_id) WHERE payment_profile_id IS NOT NULL;

INSERT INTO payment_provider_methods (id, name, title, description, connection_fields, sort_order) VALUES
  (1, 'card_gateway',
   '{"en":"Bank cards","ru":"Банковские карты","sr":"Platne kartice"}',
   '{"en":"Visa, Mastercard and local cards through the acquiring bank","ru":"Visa, Mastercard и местные карты через банк-эквайер","sr":"Visa, Mastercard i domaće kartice preko banke"}',
   '[{"key":"merchant_id","label":"Merchant ID","required":true,"placeholder":"e.g. 1000123","type":"text","help":"Shown in the bank''s <b>merchant portal</b> under Settings."},{"key":"api_secret","label":"API secret","required":true,"placeholder":null,"type":"password","help":"Keep it private: it signs every payment request."},{"key":"notify_email","label":"Notification e-mail","required":false,"placeholder":"finance@example.com","type":"email","help":null}]',
   1),
  (2, 'bank_transfer_qr',
   '{"en":"Instant transfer (QR)","ru":"Мгновенный перевод (QR)","sr":"Instant plaćanje (QR)"}',
   '{"en":"Buyers scan a QR code in their banking app"}',
   '[{"key":"account_number","label":"Account number","required":true,"placeholder":"160-0000000000000-00","type":"text","help":null},{"key":"access_token","label":"Access token","required":true,"placeholder":null,"type":"password","help":null}]',
   2),
  (3, 'cash_at_door',
   '{"en":"Cash at the door","ru":"Наличные на входе","sr":"Gotovina na ulazu"}',
   NULL,
   '[]',
   3);
INSERT INTO payment_provider_method_countries (method_id, country_id)
  SELECT m.id, c.id FROM payment_provider_methods m, countries c WHERE m.id IN (1, 3);
INSERT INTO payment_provider_method_countries (method_id, country_id) VALUES (2, 1), (2, 2), (2, 3), (2, 6);
