-- Codes are typed by hand at the door as often as they are read from a QR code, so a code
-- matches whatever the letter case (NOCASE folds ASCII letters; codes are ASCII). The index
-- serves that lookup, and being unique it keeps two codes from differing in case only, so a
-- lookup never finds two tickets.
CREATE UNIQUE INDEX tickets_code_nocase ON tickets(code COLLATE NOCASE);
