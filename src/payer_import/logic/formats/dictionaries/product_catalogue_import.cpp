// The payer's catalogue of commercial products (PRH): units of measure and substance groups as code lists
// (PRH_JEDN_MIARY, PRH_GR_SUBST), products with their EAN codes, and each product's tariffs by catalogue and period.
// A `taryfa` belongs to the product read last and to the catalogue named last, at any depth.

#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"

#include <QHash>

namespace {

using dictionary_message::Number;

} // namespace

// Reads the elements in document order and writes each row as it comes. Units and substance groups
// go to the code lists and are also kept in memory, because a product that names no unit gets one
// through its group. A product and a catalogue leave their codes behind as state, and the tariffs
// that follow are stored under both. So units and groups must precede the products that rely on
// them, and a product and its catalogue must precede their tariffs.
class TRN_ImportPRH : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        MessageDescription message = dictionary_message::Described(dictionary_message::LogYear::Working);
        // The catalogue carries no generation of its own.
        std::erase_if(message.header,
                      [](const HeaderAttribute& attribute) { return attribute.field == &MessageHeader::generationNo; });
        // The group of a product is not among the attributes listed for `pozycja`; Product finds
        // it by going through the attributes given.
        message.elements = {
            {"jednostka-miary", {{"kod"}, {"nazwa"}, {"status"}}},
            {"grupa-substancji", {{"kod"}, {"nazwa"}, {"jednostka"}, {"status"}}},
            {"pozycja",
             {{"kod"},
              {"ean"},
              {"symbol"},
              {"nazwa"},
              {"postac"},
              {"dawka"},
              {"opak"},
              {"podm-odp"},
              {"ilosc-subst"},
              {"jedn-subst"},
              {"lb-sztuk"},
              {"status"}},
             Occurrence::Each,
             true},
            {"katalog", {{"kod-katalogu"}}},
            {"taryfa", {{"data-od"}, {"data-do"}, {"taryfa-bazowa"}, {"lb-roz-jednostek"}}},
        };
        return message;
    }

    void DoStartDocument() override
    {
        // Codes left from an earlier document would win over those of the next one, since the
        // first value of a code is kept.
        units_.clear();
        groupUnits_.clear();
        product_.clear();
        catalogue_.clear();
        // Taken once, so all products of one document carry the same modification time.
        modified_ = Now();
    }

    void DoElement(const ElementRecord& record) override
    {
        // A catalogue writes no row of its own, it changes the state used by later tariffs. An
        // element with another name is passed over.
        const QByteArrayView element(record.Element());
        if (element == "jednostka-miary")
            CodeListItem(record, "PRH_JEDN_MIARY", {}, units_, record.Text("nazwa"));
        else if (element == "grupa-substancji")
            CodeListItem(record, "PRH_GR_SUBST", record["jednostka"], groupUnits_, record.Text("jednostka"));
        else if (element == "pozycja")
            Product(record);
        else if (element == "katalog")
            catalogue_ = record.Text("kod-katalogu");
        else if (element == "taryfa")
            Tariff(record);
    }

private:
    /// A unit or a group, kept for the products that follow: its code to `value`, the first of a code holding.
    void CodeListItem(const ElementRecord& record, const char* list, const Variant& unit, QHash<QString, QString>& kept,
                      const QString& value)
    {
        // An item without a status is stored as A.
        const QString status = record.Text("status").isEmpty() ? QString("A") : record.Text("status");
        // Units pass no additional value, so on conflict the CASE leaves the one already stored in
        // a list other than PRH_GR_SUBST. The validity dates are set on insert and not touched by
        // an update.
        db::Execute(R"sql(
            INSERT INTO wart_kodowa (slownik, kod, nazwa, status, dt_od, dt_do, dane_dod1)
            VALUES (:0, :1, :2, :3, '1900-01-01', '2100-01-01', :4)
            ON CONFLICT (slownik, kod) DO UPDATE
               SET nazwa = excluded.nazwa, status = excluded.status,
                   dane_dod1 = CASE WHEN :0 = 'PRH_GR_SUBST' THEN excluded.dane_dod1 ELSE wart_kodowa.dane_dod1 END)sql",
                    list, record["kod"], record["nazwa"], status, unit);
        // Lower case here and in the lookups of Product makes codes match whatever their case. The
        // row above takes the last item of a repeated code, the map keeps the first.
        const QString code = record.Text("kod").toLower();
        if (!kept.contains(code))
            kept.insert(code, value);
    }

    void Product(const ElementRecord& record)
    {
        // Set before the checks below, as the error text and the tariffs that follow both use it.
        product_ = record.Text("kod");
        // Either name of the group; the later in the element holds.
        QString group;
        for (const XmlAttribute& attribute : record.Given())
            if (attribute.localName == u"grupa-substancji" || attribute.localName == u"grupa-substancji-kod")
                group = attribute.value;
        QString unit = record.Text("jedn-subst");
        // Two steps: group to unit code, unit code to unit name. With unit 01 named mg and group
        // G7 of unit 01, a product of group g7 gets mg. An unknown code at either step yields an
        // empty text and so ends in the error below.
        if (unit.isEmpty())
            unit = units_.value(groupUnits_.value(group.toLower()).toLower());
        // Thrown before the insert, so a product without a unit leaves no row.
        if (unit.isEmpty())
            throw Error("[Błąd krytyczny] Nie można wyznaczyć jednostki dla pozycji: " + product_);
        db::Execute(R"sql(
            INSERT INTO ps_sl_prod_handl (kod_leku, data_mod, dawka, grupa_substancji, ilosc_subst, jedn_subst,
                                          liczba_sztuk, nazwa, nazwa_podm, opakowanie, postac, status_akt, symbol, ean)
            VALUES (:0, :1, :2, :3, CAST(:4 AS numeric), :5, CAST(:6 AS numeric), :7, :8, :9, :10, :11, :12, :13)
            ON CONFLICT (kod_leku) DO UPDATE
               SET data_mod = excluded.data_mod, dawka = excluded.dawka, grupa_substancji = excluded.grupa_substancji,
                   ilosc_subst = excluded.ilosc_subst, jedn_subst = excluded.jedn_subst,
                   liczba_sztuk = excluded.liczba_sztuk, nazwa = excluded.nazwa, nazwa_podm = excluded.nazwa_podm,
                   opakowanie = excluded.opakowanie, postac = excluded.postac, status_akt = excluded.status_akt,
                   symbol = excluded.symbol, ean = excluded.ean)sql",
                    record["kod"], modified_, record["dawka"], group, Number(record.Text("ilosc-subst"), false), unit,
                    Number(record.Text("lb-sztuk"), false), record["nazwa"], record["podm-odp"], record["opak"],
                    record["postac"], record["status"], record["symbol"], record["ean"]);
    }

    /// A period that starts where a stored one starts replaces it; a new one ends, on the day before it, the period
    /// that it follows (one with no end, or one that runs past its start), and leaves later periods alone.
    void Tariff(const ElementRecord& record)
    {
        // One statement does all three steps. PostgreSQL runs a modifying WITH part to its end
        // even when nothing reads it, as with `earlier`; both other steps look at the rows
        // returned by `same`, so a replaced period neither closes another nor is inserted twice.
        // If the stored period starts 2020-01-01 with no end and the new one starts 2021-01-01,
        // the stored one ends 2020-12-31. IS NOT DISTINCT FROM lets a missing catalogue or start
        // match a missing one.
        db::Execute(R"sql(
            WITH same AS (
                UPDATE ps_sl_prod_handl_taryfa
                   SET data_do = CAST(:3 AS date), taryfa_bazowa = CAST(:4 AS numeric),
                       lb_roz_jednostek = CAST(:5 AS numeric)
                 WHERE kod_leku = CAST(:0 AS integer) AND kod_katalogu IS NOT DISTINCT FROM CAST(:1 AS text)
                   AND data_od IS NOT DISTINCT FROM CAST(:2 AS date)
                RETURNING 1),
            earlier AS (
                UPDATE ps_sl_prod_handl_taryfa SET data_do = CAST(:2 AS date) - 1
                 WHERE kod_leku = CAST(:0 AS integer) AND kod_katalogu IS NOT DISTINCT FROM CAST(:1 AS text)
                   AND CAST(:2 AS date) IS NOT NULL AND (data_od IS NULL OR data_od < CAST(:2 AS date))
                   AND (data_do IS NULL OR data_do >= CAST(:2 AS date))
                   AND NOT EXISTS (SELECT FROM same))
            INSERT INTO ps_sl_prod_handl_taryfa (kod_leku, kod_katalogu, data_od, data_do, taryfa_bazowa,
                                                 lb_roz_jednostek)
            SELECT CAST(:0 AS integer), :1, CAST(:2 AS date), CAST(:3 AS date), CAST(:4 AS numeric),
                   CAST(:5 AS numeric)
             WHERE NOT EXISTS (SELECT FROM same))sql",
                    product_, catalogue_, record["data-od"], record["data-do"],
                    Number(record.Text("taryfa-bazowa"), true), Number(record.Text("lb-roz-jednostek"), true));
    }

    // Keys are lower-case codes. `units_` holds the name of a unit, `groupUnits_` the code of a
    // group's unit, which still has to be looked up in `units_`.
    QHash<QString, QString> units_, groupUnits_;
    QString product_, catalogue_;
    Variant modified_;
};

// Instantiated here because the class is defined in this source file; other units can link to the
// factory without seeing it. For that the class must stay outside the unnamed namespace.
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportPRH>();
