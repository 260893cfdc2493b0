/*
 * Tests the form in which a contractor's own codes and names are given to the catalogue's
 * services. It follows one mapping from its creation, through an attempt to create a second one
 * for the same contractor, to an edit that removes an entry.
 */
#include "billing.h"
#include "commercial/forms/recoding/service_recoding.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/messages.h"
#include "support/screens/logged_on.h"

namespace {

class ServiceRecoding : public DemoTest {
protected:
    static QString Mapping()
    {
        // Gives the whole mapping as one line, such as "EKG=b1 Badanie A", in the order of the
        // catalogue's codes.
        return db::Scalar<QString>(R"(
            SELECT string_agg(u.kod || '=' || p.kod || ' ' || p.nazwa, ', ' ORDER BY u.kod)
              FROM kom_kontrahent_kody_uslug p JOIN kom_uslugi u USING (id_uslugi))");
    }

    LoggedOnUser user{{TPF_Komercja}};
};

} // namespace

TEST_F(ServiceRecoding, AContractorsCodesAreUniqueAndAClearedCodeLeavesTheMapping)
{
    auto form = OpenForm<TfKomUslugiKontrahenta>({.start = Op::New, .allow = Op::Refresh | Op::Edit});
    ExpectMessage("Brak kontrahenta.");
    form.Press("F9");
    const int contractor = Contractor();
    form.Fill("Kontrahent:", QString::number(contractor));
    GridDriver services = form.Grid();
    services.Select("EKG").Fill("Kod wg kontr.", "b1");
    ExpectMessage("Brak nazwy usługi.");
    form.Press("F9");
    services.Fill("Nazwa wg kontr.", "Badanie A");
    // "B1" collides with the "b1" of EKG, as the case is ignored.
    services.Select("PORADA").Fill("Kod wg kontr.", "B1").Fill("Nazwa wg kontr.", "Porada");
    ExpectMessage("Kod 'B1' już został użyty w przekodowaniu.");
    form.Press("F9");
    services.Fill("Kod wg kontr.", "B2").Fill("Nazwa wg kontr.", "badanie a");
    // A repeated name, unlike a repeated code, only raises a question, and Yes lets the save go
    // on.
    ExpectMessage("Nazwa 'badanie a' już została użyta w przekodowaniu.\r\n\r\nKontynuować?", Answer::Yes);
    form.Press("F9");
    // Codes and names are stored as typed, though they are compared without regard to case.
    EXPECT_EQ(Mapping(), "EKG=b1 Badanie A, PORADA=B2 badanie a");

    auto again = OpenForm<TfKomUslugiKontrahenta>({.start = Op::New, .allow = Op::Refresh | Op::Edit});
    again.Fill("Kontrahent:", QString::number(contractor));
    ExpectMessage("Przekodowanie usług dla podanego kontrahenta już istnieje.");
    again.Press("F9");

    auto edit =
        OpenForm<TfKomUslugiKontrahenta>({.keys = {contractor}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit});
    // Both cells are emptied, since a code without a name is refused.
    edit.Grid().Select("PORADA").Fill("Kod wg kontr.", "").Fill("Nazwa wg kontr.", "");
    edit.Press("F9");
    EXPECT_EQ(Mapping(), "EKG=b1 Badanie A");
}
