-- The numbers of the register books' entries, and of the coupons.

-- The entries of all four kinds of book.
CREATE VIEW v_wpisy_ksiag (idk_ksiegi, rok, nr) AS
          SELECT idk_ks_przych, ks_przych_rok, ks_przych_nr FROM ks_amb
UNION ALL SELECT idk_ks_glo, ks_glo_rok, ks_glo_nr FROM hospitalizacja
UNION ALL SELECT idk_ksiegi, ksiega_rok, ksiega_nr FROM zabiegi
UNION ALL SELECT idk_ks_rat, ks_rat_rok, ks_rat_nr FROM ksiega_rat_med;

-- In both functions the year counts only for a book that is numbered by years.
CREATE FUNCTION last_book_number(book text, year integer) RETURNS integer LANGUAGE sql STABLE
RETURN CASE WHEN (SELECT czy_numeracja_roczna FROM ksiega WHERE idk_ksiegi = book)
            THEN (SELECT max(nr) FROM v_wpisy_ksiag WHERE idk_ksiegi = book AND rok = year)
            ELSE (SELECT max(nr) FROM v_wpisy_ksiag WHERE idk_ksiegi = book) END;

CREATE FUNCTION book_number_is_used(book text, year integer, number integer) RETURNS boolean LANGUAGE sql STABLE
RETURN CASE WHEN (SELECT czy_numeracja_roczna FROM ksiega WHERE idk_ksiegi = book)
            THEN EXISTS (SELECT FROM v_wpisy_ksiag WHERE idk_ksiegi = book AND rok = year AND nr = number)
            ELSE EXISTS (SELECT FROM v_wpisy_ksiag WHERE idk_ksiegi = book AND nr = number) END;

-- The serial part of a free coupon's number.
CREATE SEQUENCE kupon_seq AS integer MAXVALUE 99999999;
