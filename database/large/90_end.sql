-- The indexes that were set aside at the beginning.

SELECT definition FROM dropped_index \gexec

-- The sums of the positions, which their triggers would have kept.
CALL setup.sum_all_positions();
