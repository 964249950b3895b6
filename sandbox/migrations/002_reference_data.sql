-- Lookup lists offered by the settings screens and referenced by events.
CREATE TABLE languages (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL
);
INSERT INTO languages (id, code, name) VALUES
  (1, 'en', 'English'), (2, 'ru', 'Русский'), (3, 'sr', 'Srpski'), (4, 'de', 'Deutsch'),
  (5, 'fr', 'Français'), (6, 'es', 'Español'), (7, 'it', 'Italiano'), (8, 'pt', 'Português'),
  (9, 'nl', 'Nederlands'), (10, 'pl', 'Polski'), (11, 'uk', 'Українська'), (12, 'tr', 'Türkçe'),
  (13, 'cs', 'Čeština'), (14, 'sk', 'Slovenčina'), (15, 'hr', 'Hrvatski'), (16, 'bs', 'Bosanski'),
  (17, 'sl', 'Slovenščina'), (18, 'mk', 'Македонски'), (19, 'bg', 'Български'), (20, 'ro', 'Română'),
  (21, 'hu', 'Magyar'), (22, 'el', 'Ελληνικά'), (23, 'sv', 'Svenska'), (24, 'fi', 'Suomi'),
  (25, 'da', 'Dansk'), (26, 'no', 'Norsk'), (27, 'et', 'Eesti'), (28, 'lv', 'Latviešu'),
  (29, 'lt', 'Lietuvių'), (30, 'ka', 'ქართული'), (31, 'hy', 'Հայերեն'), (32, 'kk', 'Қазақ тілі');

CREATE TABLE currencies (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  symbol TEXT NOT NULL,
  name TEXT NOT NULL
);
INSERT INTO currencies (id, code, symbol, name) VALUES
  (1, 'EUR', '€', 'Euro'), (2, 'USD', '$', 'US Dollar'), (3, 'RSD', 'дин.', 'Serbian Dinar'),
  (4, 'RUB', '₽', 'Russian Ruble'), (5, 'GBP', '£', 'Pound Sterling'), (6, 'CHF', 'CHF', 'Swiss Franc'),
  (7, 'PLN', 'zł', 'Polish Złoty'), (8, 'CZK', 'Kč', 'Czech Koruna'), (9, 'HUF', 'Ft', 'Hungarian Forint'),
  (10, 'TRY', '₺', 'Turkish Lira'), (11, 'GEL', '₾', 'Georgian Lari'), (12, 'AMD', '֏', 'Armenian Dram'),
  (13, 'KZT', '₸', 'Kazakhstani Tenge'), (14, 'BAM', 'KM', 'Convertible Mark'), (15, 'MKD', 'ден', 'Macedonian Denar');

CREATE TABLE countries (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL
);
INSERT INTO countries (id, code, name) VALUES
  (1, 'rs', 'Serbia'), (2, 'me', 'Montenegro'), (3, 'ba', 'Bosnia and Herzegovina'), (4, 'hr', 'Croatia'),
  (5, 'si', 'Slovenia'), (6, 'mk', 'North Macedonia'), (7, 'de', 'Germany'), (8, 'at', 'Austria'),
  (9, 'ch', 'Switzerland'), (10, 'fr', 'France'), (11, 'it', 'Italy'), (12, 'es', 'Spain'),
  (13, 'pt', 'Portugal'), (14, 'nl', 'Netherlands'), (15, 'be', 'Belgium'), (16, 'pl', 'Poland'),
  (17, 'cz', 'Czechia'), (18, 'hu', 'Hungary'), (19, 'ro', 'Romania'), (20, 'bg', 'Bulgaria'),
  (21, 'gr', 'Greece'), (22, 'tr', 'Türkiye'), (23, 'ge', 'Georgia'), (24, 'am', 'Armenia'),
  (25, 'kz', 'Kazakhstan'), (26, 'gb', 'United Kingdom'), (27, 'us', 'United States'), (28, 'cy', 'Cyprus');

CREATE TABLE timezones (
  name TEXT PRIMARY KEY,
  sort_order INTEGER NOT NULL
);
INSERT INTO timezones (sort_order, name) VALUES
  (1, 'UTC'), (2, 'Europe/Belgrade'), (3, 'Europe/Podgorica'), (4, 'Europe/Sarajevo'), (5, 'Europe/Zagreb'),
  (6, 'Europe/Ljubljana'), (7, 'Europe/Skopje'), (8, 'Europe/Berlin'), (9, 'Europe/Vienna'), (10, 'Europe/Zurich'),
  (11, 'Europe/Paris'), (12, 'Europe/Rome'), (13, 'Europe/Madrid'), (14, 'Europe/Lisbon'), (15, 'Europe/London'),
  (16, 'Europe/Dublin'), (17, 'Europe/Amsterdam'), (18, 'Europe/Brussels'), (19, 'Europe/Warsaw'), (20, 'Europe/Prague'),
  (21, 'Europe/Budapest'), (22, 'Europe/Bucharest'), (23, 'Europe/Sofia'), (24, 'Europe/Athens'), (25, 'Europe/Istanbul'),
  (26, 'Europe/Helsinki'), (27, 'Europe/Stockholm'), (28, 'Europe/Oslo'), (29, 'Europe/Copenhagen'), (30, 'Europe/Tallinn'),
  (31, 'Europe/Riga'), (32, 'Europe/Vilnius'), (33, 'Europe/Kiev'), (34, 'Europe/Minsk'), (35, 'Europe/Moscow'),
  (36, 'Asia/Tbilisi'), (37, 'Asia/Yerevan'), (38, 'Asia/Almaty'), (39, 'Asia/Dubai'), (40, 'Asia/Nicosia'),
  (41, 'America/New_York'), (42, 'America/Chicago'), (43, 'America/Denver'), (44, 'America/Los_Angeles'), (45, 'Asia/Tokyo');
