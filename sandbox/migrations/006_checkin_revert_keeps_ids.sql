-- Reverting a check-in marks it instead of deleting it: a deleted row's id could be handed
-- to the next check-in, and a late undo of the old one would then remove the new one.
ALTER TABLE checkins ADD COLUMN reverted_at INTEGER;
DROP INDEX checkins_one_per_ticket;
CREATE UNIQUE INDEX checkins_one_active_per_ticket ON checkins(ticket_id) WHERE reverted_at IS NULL;
CREATE INDEX checkins_ticket ON checkins(ticket_id);
