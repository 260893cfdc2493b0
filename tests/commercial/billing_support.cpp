/*
 * Writes the rows of a commercial visit straight into the database, without the forms. The
 * constructor turns an existing booking into today's commercial visit of the chosen patient, and
 * AddService adds services to it from the price list. Payments, refunds and bills each insert
 * their document first, then link the given services to its id. A payment sets the services'
 * status to Z and a refund to U; a bill leaves the status alone but sums the Z rows as paid, so
 * pay before billing if the bill should show it.
 */
#include "billing.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"

CommercialVisit::CommercialVisit(int patientId) : patient(patientId)
{
    // At least one booking in unit 1 must exist, as the result is dereferenced unchecked. The
    // lowest id is taken each time, so a second CommercialVisit in the same test gets the same
    // booking and gives it to its own patient.
    const db::Row chosen = *db::FirstRow(R"(
        SELECT w.id_wydarzenia, w.id_opi FROM ter_wydarzenie w JOIN opieka o USING (id_opi)
         WHERE o.idk_jos = '1' ORDER BY w.id_wydarzenia LIMIT 1)");
    booking = chosen["id_wydarzenia"].AsInt();
    visit = chosen["id_opi"].AsInt();
    // Moves the visit to today and keeps its times: 10:30 stays 10:30. The end is also measured
    // from midnight of the old starting day, so a visit running past midnight still does. Both
    // expressions see the old dt_od, because UPDATE reads the row as it was.
    db::Execute("UPDATE opieka SET id_pac = :1, czy_komercyjna = true, dt_od = CAST(current_date AS timestamp) + "
                "(dt_od - date_trunc('day', dt_od)), dt_do = CAST(current_date AS timestamp) + (dt_do - date_trunc('day', dt_od)) "
                "WHERE id_opi = :0",
                visit, patient);
    db::Execute("UPDATE ter_wydarzenie SET id_pac = :1 WHERE id_wydarzenia = :0", booking, patient);
}

// Amounts are per unit: a price of 120 with 10% gives a discount of 12.00 and 108.00 to pay, while
// the quantity goes to krotnosc unmultiplied. Without a discount both discount columns stay null,
// and coalesce keeps the amount to pay at the full price. The code must have a price valid today,
// or the SELECT yields no row to insert.
int CommercialVisit::AddService(const QString& code, const QString& status, int quantity,
                                const Decimal& discountPercent) const
{
    return db::Scalar<int>(R"(
        INSERT INTO opieka_wyk_uslugi (id_wyk_uslugi, id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, rabat_pac_pr,
                                       rabat_pac_zl, oplata_pac, krotnosc, stawka_ptu, status_platnosci_pac)
        SELECT nextval('wyk_uslugi_seq'), :0, u.id_uslugi, 'P', p.cena, p.cena, :3, discount, p.cena - coalesce(discount, 0), :2,
               p.stawka_ptu, :4
          FROM kom_uslugi u JOIN price_list_on(current_date) p USING (id_uslugi),
               round(p.cena * CAST(:3 AS numeric) / 100, 2) discount
         WHERE u.kod = :1
        RETURNING id_wyk_uslugi)",
                           visit, code, quantity, discountPercent.IsZero() ? Variant::Null() : Variant(discountPercent),
                           status);
}

QString CommercialVisit::Status(int serviceRow) const
{
    return db::Scalar<QString>("SELECT status_platnosci_pac FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :0",
                               serviceRow);
}

namespace {

// Lets a whole list of rows travel as one parameter, which the statements cast to integer[]. An
// empty list matches no service.
Variant::List Ids(const std::vector<int>& rows)
{
    return {rows.begin(), rows.end()};
}

} // namespace

// Takes the next free number among all payments, starting from 1 when there are none. A contractor
// of 0 means none and is stored as null.
int CommercialVisit::Pay(const std::vector<int>& serviceRows, int contractor) const
{
    const int id = db::Scalar<int>(R"(
        INSERT INTO opieka_platnosci (id_opi, nr_w_roku, numer, sposob_zaplaty, id_kontr)
        SELECT :0, n, 'KP/' || n || '/' || extract(YEAR FROM current_date), 'G', :1
          FROM (SELECT coalesce(max(nr_w_roku), 0) + 1 AS n FROM opieka_platnosci) next
        RETURNING id_platnosci)",
                                   visit, Variant(contractor).NullIfZero());
    Settle(serviceRows, id);
    return id;
}

// The number and the printer are constants, so every receipt made here carries the same ones.
int CommercialVisit::PayByReceipt(const std::vector<int>& serviceRows) const
{
    const int id = db::Scalar<int>(R"(
        INSERT INTO opieka_platnosci (id_opi, czy_paragon, numer, nr_drukarki, sposob_zaplaty)
        VALUES (:0, true, '20261228090000', 'XXX00000000', 'G') RETURNING id_platnosci)",
                                   visit);
    Settle(serviceRows, id);
    return id;
}

void CommercialVisit::Settle(const std::vector<int>& serviceRows, int id)
{
    db::Execute("UPDATE opieka_wyk_uslugi SET id_platnosci = :0, status_platnosci_pac = 'Z' "
                "WHERE id_wyk_uslugi = ANY(CAST(:1 AS integer[]))",
                id, Ids(serviceRows));
}

// The number is fixed at 1, and the recipient's name comes from the visit's patient, whose row
// must exist. The services keep their id_platnosci, so a refunded one still leads to its payment.
int CommercialVisit::Refund(const std::vector<int>& serviceRows, const QString& reason) const
{
    const int id = db::Scalar<int>(R"(
        INSERT INTO opieka_zwroty (id_opi, nr_w_roku, numer, odbierajacy, przyczyna)
        SELECT :0, 1, 'KW/1/' || extract(YEAR FROM current_date), concat_ws(' ', nazwisko, imiona), :1
          FROM pacjent WHERE id_pac = :2
        RETURNING id_zwrotu)",
                                   visit, reason, patient);
    db::Execute("UPDATE opieka_wyk_uslugi SET id_zwrotu = :0, status_platnosci_pac = 'U' "
                "WHERE id_wyk_uslugi = ANY(CAST(:1 AS integer[]))",
                id, Ids(serviceRows));
    return id;
}

// For services at 120 and 50 the sum due is 170; if the first is already paid, 120 of it counts as
// paid. The sums have no GROUP BY, so an empty list still makes one bill, with a null sum due and
// 0 paid. The number is 1 of the current year each time.
int CommercialVisit::Bill(const std::vector<int>& serviceRows, int contractor) const
{
    const int id = db::Scalar<int>(R"(
        INSERT INTO opieka_rachunki (id_opi, id_kontr, data_wystawienia, nr_w_roku, numer, kwota_naleznosci,
                                     kwota_zaplacona, sposob_zaplaty, termin_zaplaty, opis_dod)
        SELECT :0, :1, current_date, 1, '1/' || extract(YEAR FROM current_date), sum(krotnosc * oplata_pac),
               coalesce(sum(krotnosc * oplata_pac) FILTER (WHERE status_platnosci_pac = 'Z'), 0), 'P', 14,
               'art. 43 ust. 1 pkt 18 ustawy o VAT'
          FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = ANY(CAST(:2 AS integer[]))
        RETURNING id_rachunku)",
                                   visit, Variant(contractor).NullIfZero(), Ids(serviceRows));
    db::Execute("UPDATE opieka_wyk_uslugi SET id_rachunku_pac = :0 WHERE id_wyk_uslugi = ANY(CAST(:1 AS integer[]))",
                id, Ids(serviceRows));
    return id;
}

// Hands the printer over to SetFiscalDevice and keeps nothing itself, so the object must live as
// long as the test needs the device; its destructor releases it.
WithFiscalPrinter::WithFiscalPrinter(std::unique_ptr<IFiscal> printer)
{
    SetFiscalDevice(std::move(printer));
}

WithFiscalPrinter::~WithFiscalPrinter()
{
    ReleaseFiscalDevice();
}

// Only writes the settings and opens nothing. The line is stored under port number 1, in the form
// "1=" followed by its name.
void ConnectFiscalDevice(const char* type, const char* model, const QString& line, const char* timeout)
{
    WriteSetting("SYSTEM.FISCAL\\ACTIVE", 'X', "1");
    WriteSetting("SYSTEM.FISCAL\\TYPE", 'X', type);
    WriteSetting("SYSTEM.FISCAL\\MODEL", 'X', model);
    WriteSetting("SYSTEM.FISCAL\\PORTY", 'X', "1=" + line);
    WriteSetting("SYSTEM.FISCAL\\PARZYSTOSC", 'X', "0");
    WriteSetting("SYSTEM.FISCAL\\TIMEOUT", 'X', timeout);
}

// Takes the year from Today(), while the documents above take theirs from the server's
// current_date; the two must agree for the numbers to match.
QString ThisYear()
{
    return QString::number(Today().year());
}

int Contractor()
{
    return db::Scalar<int>("SELECT min(id_kontr) FROM kom_kontrahenci");
}

GridDriver GridWithColumn(const FormDriver& form, const QString& title)
{
    // The loop ends only when a grid is found, so the form must have one with such a column. Part
    // of a title is enough, and the first grid that fits wins.
    for (int index = 0;; ++index) {
        GridDriver grid = form.Grid(index);
        if (grid.Titles().join("|").contains(title))
            return grid;
    }
}
