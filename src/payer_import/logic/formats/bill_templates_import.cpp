// The templates of the bills that the payer lets the provider issue for each contract after settling a month
// (R_UMX): per template its period and kinds, per plan position a value to be paid or a quantity with its price,
// and the settlement positions taken into that quantity. The templates are stored for the bills, and the positions
// taken are accepted ('Z'). A template is imported once: its id is the payer's. The whole message is one
// transaction.

#include "payer_import/logic/formats/payer_answers.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

namespace {

using namespace payer_answers;

/// Runs a write whose refusal by the server fails the import with the message's own text.
template <class Write>
void Refused(const QString& text, Write&& write)
{
    // Handlers are tried in order, so a lost connection passes through unchanged before the
    // general handler could turn it into a text about a refused row.
    try {
        write();
    } catch (const db::ConnectionError&) {
        throw;
    } catch (const db::DatabaseError&) {
        throw Error(text);
    }
}

std::vector<HeaderAttribute> BillTemplatesHeader()
{
    // Starts from the attributes common to the payer's messages and adds the two that this format
    // needs.
    std::vector<HeaderAttribute> header = StandardHeader();
    // The provider that the templates are for is the recipient.
    header.push_back({"swiadczeniodawca", "id-swd", &MessageHeader::recipientId});
    // Read by the first check in Description, which turns down kind 1.
    header.push_back({"komunikat", "rodz-nalicz", &MessageHeader::calculationKind});
    return header;
}

} // namespace

// The contract number and the generation time are kept as state between calls. DoElement must have
// seen the contract before its templates reach DoUnit, because both the template row and the
// search of the plan use contract_.
class TRN_ImportR_UMX : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .header = BillTemplatesHeader(),
            .checks = {[](const MessageHeader& header) -> std::optional<QString> {
                           // A returned text is the objection to the message; nullopt means that
                           // this check has none.
                           if (header.calculationKind == u"1")
                               return "Rodzaj naliczenia \"ZPOSP\" nie jest obsługiwany, skontaktuj się z producentem "
                                      "oprogramowania.";
                           return std::nullopt;
                       },
                       header_checks::Branch(), header_checks::Recipient(), header_checks::ReceivingSystem(true)},
            .unit = "szablon-rach",
            .elements = {{"umowa", {{"nr-umowy"}}},
                         {"szablon-rach",
                          {{"id-szablonu", AttributeKind::Integer, true},
                           {"id-szablonu-kor", AttributeKind::Integer},
                           {"typ-rach"},
                           {"typ-dok"},
                           {"rok", AttributeKind::Integer},
                           {"miesiac", AttributeKind::Integer}}},
                         {"poz-umowy", {{"zakres-swiadcz"}, {"wyroznik"}}},
                         {"poz-umowy-wart", {{"oplata-plat"}}},
                         {"poz-umowy-ilosc", {{"cena-stawka"}, {"lb-jedn-rozlicz"}, {"oplata-plat"}}},
                         {"poz-swiad",
                          {{"id-inst"},
                           {"id-poz-rozl", AttributeKind::Integer},
                           {"nr-wersji-pr", AttributeKind::Integer},
                           {"przyczyna-korekty"},
                           {"lb-jedn-rozlicz"}}}},
        };
    }

    void DoStartDocument() override
    {
        Report(ProgressKind::Information, "Identyfikator procesu naliczania: " + Header().generationNo);
        // Converted once for the whole message and handed to ConfirmPositions with each template's
        // accepted positions.
        received_ = TRNFun::XmlDateTimeToVariant(Header().generationTime);
    }

    void DoElement(const ElementRecord& contract) override
    {
        // The comparison is by content, since Element() gives a C string. Elements other than the
        // contract need nothing here.
        if (qstrcmp(contract.Element(), "umowa") != 0)
            return;
        // Stays in force until the next contract element replaces it.
        contract_ = contract.Text("nr-umowy");
        Report(ProgressKind::Information, "Import szablonów rachunków dla umowy: " + contract_);
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override;

private:
    /// The plan position of the product and distinguisher in the template's month; a month that the plan lacks is
    /// copied, with no quantity, from the latest earlier month.
    Variant PlanPosition(const ElementRecord& templateRecord, const ElementRecord& position) const;

    QString contract_;
    Variant received_;
};

// Writes the template's own row, then walks its elements once in document order, collecting value
// rows and the positions taken. The values are written next; then the positions are matched with
// local ids in one call, written, and those found here are confirmed. An error thrown at any step
// fails the import.
UnitOutcome TRN_ImportR_UMX::DoUnit(const ImportUnit& unit)
{
    const ElementRecord& head = unit.Head();
    const QString templateId = head.Text("id-szablonu");
    // There is no look-up beforehand: a template that is already stored shows itself by the server
    // refusing this insert.
    Refused("Szablon rachunku nr: " + templateId + " juz istnieje lub nie posiada wystarczających danych.", [&] {
        db::Execute(R"sql(
            INSERT INTO ps_szablon_rach (id_szablonu, okres_rok, okres_nr, id_szablonu_kor, typ_dok, podtyp_dok,
                                         okres_typ, typ_rach, umowa_nr)
            VALUES (:0, :1, :2, :3, :4, '0', 'M', :5, :6))sql",
                    head["id-szablonu"], head["rok"], head["miesiac"], head["id-szablonu-kor"], head["typ-dok"],
                    head["typ-rach"], contract_);
    });

    // The seven parallel arrays become rows through unnest, so all values of a template go in one
    // statement. The order of the arrays must match both the column list and the values.Add call
    // below.
    NamedRows values(R"sql(
        INSERT INTO ps_szablon_rach_wart (id_szablonu, kod_pozycji, prod_kontr, wyroznik, cena_stawka, lb_jedn_rozlicz,
                                          oplata_plat)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::integer[], :4::numeric[], :5::numeric[],
                             :6::numeric[]))sql",
                     7, [&](size_t) {
                         return "Wartość pozycji rachunku nr: " + templateId +
                                " juz istnieje lub nie posiada wystarczających danych.";
                     });
    // What a position taken into a quantity writes, and its price: that of the quantity above it.
    struct Taken {
        // Points at a record of the unit instead of copying it, so these entries must not be used
        // once the unit's records are gone.
        const ElementRecord* record;
        Variant planPosition, product, distinguisher;
        const ElementRecord* quantity;
    };
    std::vector<Taken> taken;
    // Each element's own texts are its own; those of the elements above it carry down.
    const ElementRecord* position = nullptr;
    // Null means that no quantity is open, either because none has come yet or because a later
    // element closed it.
    const ElementRecord* quantity = nullptr;
    Variant planPosition;
    for (const ElementRecord& record : unit.Elements()) {
        const QLatin1StringView name(record.Element());
        if (name == u"poz-umowy") {
            position = &record;
            // A new plan position closes the quantity of the one before, so a settlement position
            // can't take a price from another plan position.
            quantity = nullptr;
            // The call may add a row to the plan, so it is made once here and the result is reused
            // for the elements below.
            planPosition = PlanPosition(head, record);
        } else if (name == u"poz-umowy-wart" || name == u"poz-umowy-ilosc") {
            const bool counted = name == u"poz-umowy-ilosc";
            // A plain value closes the open quantity as well: a settlement position that follows
            // it has no price to carry.
            quantity = counted ? &record : nullptr;
            // PostgreSQL's numeric type accepts NaN as a value, so the server can't be relied on
            // to refuse it.
            if (record.Text("oplata-plat") == u"NaN")
                throw Error("Nieprawidłowa wartość w atrybucie poz-umowy-ilosc@oplata-plat.");
            // A plain value has neither price nor count. For example, a plan position with a value
            // of 500 and a quantity of 10 units at 12.50 gives two rows: the first with nulls for
            // price and count, the second with 12.50 and 10.
            values.Add({head["id-szablonu"], planPosition, position ? (*position)["zakres-swiadcz"] : Variant::Null(),
                        position ? (*position)["wyroznik"] : Variant::Null(),
                        counted ? record["cena-stawka"] : Variant::Null(),
                        counted ? record["lb-jedn-rozlicz"] : Variant::Null(), record["oplata-plat"]});
        } else if (name == u"poz-swiad") {
            // Kept for later instead of written, because the local ids are looked up for all
            // positions together. The plan position, product and distinguisher are copied now,
            // since the next poz-umowy will change them.
            taken.push_back({&record, planPosition, position ? (*position)["zakres-swiadcz"] : Variant::Null(),
                             position ? (*position)["wyroznik"] : Variant::Null(), quantity});
        }
    }
    values.Write();
    // A template of plain values ends here, with nothing to look up or confirm.
    if (taken.empty())
        return UnitOutcome::Good;

    // Built in the order of taken; the loop below relies on this when it pairs ids[index] with
    // taken[index].
    std::vector<NamedPosition> named;
    for (const Taken& one : taken)
        named.push_back({one.record->Text("id-inst"), (*one.record)["id-poz-rozl"]});
    const std::vector<Variant> ids = LocalPositionIds(named, Header().providerInstId);
    // Ten arrays this time, again in the order of the column list and of positions.Add.
    NamedRows positions(R"sql(
        INSERT INTO ps_szablon_rach_poz (id_szablonu, kod_pozycji, kod_prod, wyroznik, id_rozliczenia, lb_jedn_rozlicz,
                                         umowa_cena, nr_wersji, przyczyna_korekty, nr_inst_rum)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::integer[], :4::integer[], :5::numeric[],
                             :6::numeric[], :7::integer[], :8::text[], :9::text[]))sql",
                        10, [&](size_t row) {
                            // The row number serves as an index into taken, which holds because
                            // the loop adds exactly one row for each entry, in the same order. The
                            // lambda refers to taken itself, so the list must stay unchanged until
                            // Write.
                            return "Pozycja " + taken[row].record->Text("id-poz-rozl") + ", szablon nr: " + templateId +
                                   " juz istnieje lub nie posiada wystarczających danych.";
                        });
    Variant::List accepted, versions;
    for (size_t index = 0; index < taken.size(); ++index) {
        const ElementRecord& record = *taken[index].record;
        const Variant& id = ids[index];
        // A position that carries an id but has none here is reported and still stored, with a
        // null local id. It is left out of the confirmation below.
        if (!record["id-poz-rozl"].IsNull() && id.IsNull())
            Report(ProgressKind::Information,
                   QString("Pozycja szablonu została zaewidencjonowana na innej instalacji (Nr instalacji: %1 Id "
                           "rozliczenia: %2).")
                       .arg(record.Text("id-inst"), record.Text("id-poz-rozl")));
        const Decimal units = NumberOf(record, "lb-jedn-rozlicz");
        // A position is taken into a quantity, whose price it carries.
        if (!taken[index].quantity)
            throw Error(QString("Brak wymaganego atrybutu cena-stawka elementu poz-umowy-ilosc (linia %1).")
                            .arg(record.Line()));
        // The units are the position's own and the price is that of its quantity. For example, a
        // position of 4 units under a quantity of 10 units at 12.50 is stored with 4 and 12.50.
        positions.Add({head["id-szablonu"], taken[index].planPosition, taken[index].product, taken[index].distinguisher,
                       id, units, NumberOf(*taken[index].quantity, "cena-stawka"), record["nr-wersji-pr"],
                       record["przyczyna-korekty"], record["id-inst"]});
        if (!id.IsNull()) {
            // Both lists grow together, so an id and its version share an index. Positions without
            // a local id enter neither.
            accepted.push_back(id);
            versions.push_back(record["nr-wersji-pr"]);
        }
    }
    positions.Write();
    ConfirmPositions(std::move(accepted), std::move(versions), "U:" + Header().version, received_);
    return UnitOutcome::Good;
}

// The second step inserts when the first finds nothing, and takes the nearest earlier month. With
// months 1 and 3 in the plan, a template for month 5 copies month 3 with a quantity of 0, while
// one for month 2 copies month 1. With no earlier month the query yields no row.
Variant TRN_ImportR_UMX::PlanPosition(const ElementRecord& templateRecord, const ElementRecord& position) const
{
    // In PostgreSQL the parts of one WITH statement share a snapshot, so the row just copied isn't
    // visible to the search; its code comes back through RETURNING and the UNION.
    return db::Scalar<Variant>(R"sql(
        WITH found AS (
            SELECT kod_pozycji FROM ps_plan_umow
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND kod_prod = :2 AND wyroznik = :3 AND miesiac = :4),
        copied AS (
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                      umowa_liczba, umowa_cena, status_akt, nr_importu, okres_rozl, okres_spraw,
                                      schemat_rozl, proc_przen, umowa_wsp_cena, kod_grupy, rtm_kod_rejonu)
            SELECT umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, CAST(:4 AS integer), id_pakietu, 0,
                   umowa_cena, status_akt, nr_importu, okres_rozl, okres_spraw, schemat_rozl, proc_przen,
                   umowa_wsp_cena, kod_grupy, rtm_kod_rejonu
              FROM ps_plan_umow
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND kod_prod = :2 AND wyroznik = :3 AND miesiac < :4
               AND CAST(:4 AS integer) > 0 AND NOT EXISTS (SELECT 1 FROM found)
             ORDER BY miesiac DESC LIMIT 1
            RETURNING kod_pozycji)
        SELECT kod_pozycji FROM found UNION ALL SELECT kod_pozycji FROM copied LIMIT 1)sql",
                               templateRecord["rok"], contract_, position["zakres-swiadcz"], position["wyroznik"],
                               templateRecord["miesiac"]);
}

// The class is defined in this source file alone, so the factory has to be instantiated here for
// other code to link to it.
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportR_UMX>();
