-- Failed sign-ins are counted in the service's memory (per e-mail and client address, and
-- per client address); the table that counted them per e-mail alone is no longer read.
DROP TABLE IF EXISTS login_failures;
