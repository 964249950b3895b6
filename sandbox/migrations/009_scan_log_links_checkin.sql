-- A scan that admitted a ticket names the check-in it created, so the history can show that
-- admission as reverted once it is undone, instead of as a success that no longer holds.
ALTER TABLE scan_log ADD COLUMN checkin_id INTEGER REFERENCES checkins(id) ON DELETE SET NULL;
-- Admissions logged before the link: a check-in is created at the time its scan is logged.
UPDATE scan_log SET checkin_id = (
  SELECT c.id FROM checkins c WHERE c.ticket_id = scan_log.ticket_id AND c.checked_in_at = scan_log.scanned_at
  ORDER BY c.id LIMIT 1)
WHERE result = 'success' AND ticket_id IS NOT NULL;
