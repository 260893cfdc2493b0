-- The indexes that were set aside at the beginning.

SELECT definition FROM dropped_index \gexec
