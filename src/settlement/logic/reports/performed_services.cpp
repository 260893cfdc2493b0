/*
 * Builds the SQL of the performed-services report from its parameter record and carries the
 * finished statement in a record as well. ConditionsOf gathers predicates together with the values
 * they bind, and OrderOf gives the sort columns; both use the aliases pr, o and p that kPositions
 * declares, so these have to change together. Their texts belong at the two marks of kPositions.
 * PutStatement stores text and values under two names, and StatementOf reads the same two names
 * back.
 */
#include "settlement/logic/reports/performed_services.h"

#include "core/rights.h"
#include "core/structured_data.h"

namespace performed_services {

// The inner joins drop a position without a unit, product, visit or patient entry, while the LEFT
// JOIN keeps one without a jos row. WHERE true keeps the text valid as long as the mark is only an
// SQL comment. A price of 10, a krotnosc of 2, a waga_efekt of 1 and null tariffs give 10 * 2 * 1
// * (1 + 0) = 20.0000.
const char* const kPositions = R"sql(
    SELECT pr.v_status, pr.nr_generacji, pr.fl_korekta, pr.status_potw, pr.id_rozliczenia, pr.umowa_nr, pr.umowa_rok,
           pr.miesiac, pr.miesiac_rozl, pr.kod_prod, pr.wyroznik, pr.krotnosc, pr.kod_jedn, pr.data_od, pr.data_do,
           pr.id_schematu, pr.dawka, j.nazwa AS nazwa_jedn, k.nazwa AS nazwa_prod, p.pesel, pr.wartosc_param, pr.id_opi,
           p.id_pac, p.nazwisko, p.imiona, p.miasto, p.nr_karty_ubezp, s.nazwa AS nazwa_jos, pr.idk_jos,
           o.dt_od AS opieka_od, o.dt_do AS opieka_do, o.id_lek_prow, pr.kod_pozycji, p.kod_kasa_ch, pr.umowa_cena,
           ROUND(pr.umowa_cena * pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)), 4)
               AS wartosc,
           pr.waga_efekt,
           ROUND(pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) * pr.krotnosc, 4) AS liczba,
           pr.id_rozl_kor, pr.czy_usuniete
      FROM v_ps_rozliczenia_new pr
      JOIN ps_sl_prod_jedn j ON j.rok = pr.umowa_rok AND j.kod_jedn = pr.kod_jedn
      JOIN ps_sl_prod_kontr k ON k.rok = pr.umowa_rok AND k.kod_prod = pr.kod_prod
      JOIN opieka o ON o.id_opi = pr.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
      LEFT JOIN jos s ON s.idk_jos = pr.idk_jos
     WHERE true --WHERE_COND
     --ORDER_PHRASE)sql";

namespace {

QString Text(const TStructuredData& params, const char* name)
{
    return params.ValueAt(name).AsString().trimmed();
}

} // namespace

Conditions ConditionsOf(const TStructuredData& params, const DataScope& scope, int userId)
{
    QStringList parts;
    Conditions conditions;
    const auto bind = [&](const QString& name, const Variant& value) { conditions.params.Set(name, value); };

    // A status that is a multiple of ten stands for its whole group.
    if (const QString status = Text(params, "STATUS_POTW"); !status.isEmpty()) {
        bool number = false;
        // toInt gives 0 for text that is no number, and 0 would select the group 0 to 9, so such
        // text becomes -1 and selects only -1. A status of 20 selects 20 to 29, and 23 only 23.
        int from = status.toInt(&number);
        if (!number)
            from = -1;
        parts << "pr.v_status BETWEEN CAST(:rws_status_od AS integer) AND CAST(:rws_status_do AS integer)";
        bind("rws_status_od", from);
        bind("rws_status_do", from % 10 == 0 ? from + 9 : from);
    }

    // Without COALESCE a null unit or product compared with a filled list gives null, and the row
    // would be lost. An empty list excludes nothing.
    parts << "COALESCE(o.idk_jos, '') <> ALL (CAST(:rws_jednostki AS text[]))"
          << "COALESCE(pr.kod_prod, '') <> ALL (CAST(:rws_produkty AS text[]))";
    bind("rws_jednostki", Variant(scope.excludedUnits));
    bind("rws_produkty", Variant(scope.barredProducts));
    if (scope.executorOnly) {
        parts << "o.id_lek_prow = CAST(:rws_realizujacy AS integer)";
        bind("rws_realizujacy", userId);
    }

    if (!params.ValueAt("POKAZ_KOREKTY").AsBool())
        parts << "pr.czy_usuniete = '0'";

    if (Text(params, "FL_ZGODA") == u"T") {
        // A blank reference becomes %, which takes every position that has a reference and drops
        // those with null. In a typed one, % and _ work as wildcards.
        const QString reference = Text(params, "NR_ZGODY");
        parts << "pr.sygn_pisma_zgody LIKE :rws_zgoda";
        bind("rws_zgoda", reference.isEmpty() ? QString("%") : reference);
    }
    if (Text(params, "FL_DECYZJA") == u"T") {
        const QString number = Text(params, "NR_DECYZJI");
        if (number.isEmpty()) {
            parts << "pr.id_dec IS NOT NULL";
        } else {
            // strpos takes the typed text literally, so a percent sign is no wildcard here: 12/a
            // finds 112/A/3.
            parts << "EXISTS (SELECT 1 FROM decyzja d WHERE d.id_dec = pr.id_dec"
                     " AND strpos(upper(d.numer), upper(:rws_decyzja)) > 0)";
            bind("rws_decyzja", number);
        }
    }
    if (Text(params, "FL_UE") == u"T") {
        const QString number = Text(params, "NR_UE");
        if (number.isEmpty()) {
            parts << "pr.dok_ue_podst_re IS NOT NULL";
        } else {
            parts << "EXISTS (SELECT 1 FROM dokument_ue d WHERE d.id_dok_ue = pr.dok_ue_podst_re"
                     " AND strpos(upper(d.form_nr), upper(:rws_ue)) > 0)";
            bind("rws_ue", number);
        }
    }
    if (const QString code = Text(params, "KOD_CH"); !code.isEmpty()) {
        // The code is compared whole, so C50 does not find C50.1. EXISTS keeps one row per
        // position even when the diagnosis was entered twice.
        parts << "EXISTS (SELECT 1 FROM chor_rozp c WHERE c.id_opi = pr.id_opi AND c.klasyf_ch = 'ICD10'"
                 " AND c.znacz_chor = 'ZAS' AND c.id_elecz = 'ROKON' AND c.kod_ch = :rws_kod_ch)";
        bind("rws_kod_ch", code);
    }
    conditions.text = parts.join(" AND ");
    return conditions;
}

QString OrderOf(const TStructuredData& params)
{
    QStringList order;
    if (params.ValueAt("GRUPUJ_LEKARZ").AsString() == u"1")
        order << "o.id_lek_prow";
    order << "pr.idk_jos" << "pr.umowa_rok" << "pr.miesiac" << "pr.umowa_nr" << "pr.kod_prod";
    if (params.ValueAt("SORTOWANIE").AsString() == u"1")
        order << "pr.data_od" << "pr.data_do" << "p.nazwisko" << "p.imiona" << "p.pesel";
    else
        order << "p.nazwisko" << "p.imiona" << "p.pesel" << "pr.data_od" << "pr.data_do";
    // The positions of one service of one day come in the order they were entered, whatever the server's plan.
    order << "pr.kod_jedn" << "pr.id_rozliczenia";
    return order.join(", ");
}

void PutStatement(TStructuredData& record, const db::Statement& statement)
{
    record.Put("MAIN_SELECT", statement.text);
    TStructuredData values = TStructuredData::CreateRecord("MAIN_SELECT_PARAMS");
    for (const db::Param& param : statement.params)
        values.AddChild(TStructuredData(param.name, param.value));
    // Values left by an earlier call are overwritten, so that no old set stays beside the new one.
    if (TStructuredData* old = record.FindPath("MAIN_SELECT_PARAMS"))
        *old = values;
    else
        record.AddChild(values);
}

db::Statement StatementOf(const TStructuredData& record)
{
    db::Statement statement(record.FieldByName("MAIN_SELECT").GetValue().AsString());
    if (const TStructuredData* values = record.FindField("MAIN_SELECT_PARAMS"))
        for (const TStructuredData& value : values->Items())
            statement.params.Set(value.Name(), value.GetValue());
    return statement;
}

} // namespace performed_services
