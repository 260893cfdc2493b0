/*
 * Prints an order for nursing procedures at prescription size. Build turns five flag and
 * description pairs into OrderedProcedure items, and ProcedureKindsText joins those ordered into
 * one text for the page. The patient block and the signature come from the base class.
 */
#include "referrals/prints/nurse_order_print.h"

#include "data/db.h"

using namespace report;

namespace TPF_Skierowania_FunDod {

QString ProcedureKindsText(const std::vector<OrderedProcedure>& procedures)
{
    QString text;
    // Descriptions of kinds not ordered are ignored. A vaccination described as "A" and the
    // unlabelled other kind described as "B" give "szczepienie", "A", an empty line and "B":
    // without a label the description follows with no line break before it.
    for (const OrderedProcedure& procedure : procedures) {
        if (!procedure.ordered)
            continue;
        if (!text.isEmpty())
            text += "\r\n\r\n";
        text += procedure.label;
        if (!procedure.description.isEmpty())
            text += (procedure.label.isEmpty() ? "" : "\r\n") + procedure.description;
    }
    return text;
}

} // namespace TPF_Skierowania_FunDod

TrSkierowaniePielegniarka::TrSkierowaniePielegniarka(int referral)
    : TrSkierowanieBaseA4("Zlecenie na zabiegi dokonywane\r\nprzez felczerów - pielęgniarki", referral,
                          ReferralPaper::Prescription)
{
}

void TrSkierowaniePielegniarka::Build(Document& page)
{
    const auto data = db::FirstRow(R"sql(
        SELECT n.czy_szczepienie, n.czy_podanie_leku, n.czy_pobranie_materialu, n.czy_opatrunek, n.czy_inny,
               n.liczba_zabiegow, n.miejsce_zabiegu,
               skier_tekst(n.id_skier, 'ZSZ') AS opis_szczepienie,
               skier_tekst(n.id_skier, 'ZLE') AS opis_podanie_leku,
               skier_tekst(n.id_skier, 'ZMA') AS opis_pobranie_materialu,
               skier_tekst(n.id_skier, 'ZOP') AS opis_opatrunek,
               skier_tekst(n.id_skier, 'ZIN') AS opis_inny
          FROM skier_pielegniarka n
         WHERE n.id_skier = :0)sql",
                                   referral_);
    // With no row each value is an empty Variant, so the form still prints with its labels instead
    // of stopping early.
    const auto value = [&](const char* column) { return data ? (*data)[column] : Variant(); };
    const auto procedure = [&](const char* flag, const char* label, const char* description) {
        return TPF_Skierowania_FunDod::OrderedProcedure{value(flag).AsBool(), label, value(description).AsString()};
    };
    // The order here is the order on paper. The last kind has no label because its description
    // alone says what is to be done.
    const QString kinds = TPF_Skierowania_FunDod::ProcedureKindsText({
        procedure("czy_szczepienie", "szczepienie", "opis_szczepienie"),
        procedure("czy_podanie_leku", "podanie leku", "opis_podanie_leku"),
        procedure("czy_pobranie_materialu", "pobranie materiału", "opis_pobranie_materialu"),
        procedure("czy_opatrunek", "opatrunek", "opis_opatrunek"),
        procedure("czy_inny", "", "opis_inny"),
    });
    // Only G and D have a wording; for another value the label is printed with nothing after it.
    const QString place = value("miejsce_zabiegu") == "G"   ? "w gabinecie"
                          : value("miejsce_zabiegu") == "D" ? "w domu chorego"
                                                            : "";
    const double width = page.Width();
    PatientBlock(page, PatientBlockStyle::Short);
    Band& where = page.Band(8.7).Labelled({0, 5, 38}, "Miejsce:", place);
    // The count shares the band with the place, which ends at 38, and is left out when blank.
    if (!value("liczba_zabiegow").IsBlank())
        where.Labelled({40, 5}, "Liczba zabiegów:", value("liczba_zabiegow"));
    page.Band(12.4).Heading({0, 5, width}, "Rodzaj zabiegu:").Wrapped(kinds);
    DoctorAndSignature(page, false);
}
