// The payer's receipt of one of our messages (P_ODB): it marks the export's log row as received, with or without a
// problem, and for a waiting-list message received whole it completes the deletion of the entries it sent as deleted.

#include "core/app_context.h"
#include "data/settings/installation.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/values/clock.h"
#include "settlement/logic/message_values.h"

class TRN_ImportP_ODB : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            // Any provider accepts a receipt addressed to "0", and one that names no receiving system.
            .checks = header_checks::Standard("0", true),
            .unit = "potw-komun",
            .elements = {{"potw-komun", {{"typ"}, {"wersja"}, {"id-nad"}, {"nr-gen"}, {"czas-gen"}}},
                         // A later problem replaces an earlier one.
                         {"problem-kom", {{"waga"}, {"kod"}, {"opis"}}, Occurrence::Last}},
        };
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override
    {
        const ElementRecord& confirmed = unit.Head();
        // A receipt of another provider's message with the same number must not mark ours.
        const QString sender = confirmed.Text("id-nad");
        if (!sender.isEmpty() && sender != u"0" && sender != GetServiceProviderCode())
            throw Error("Niewłaściwy kod odbiorcy komunikatu.");

        const ElementRecord* found = unit.Find("problem-kom");
        const ImportProblem problem = found ? ProblemOf(*found) : ImportProblem{};
        db::Execute(R"sql(
            UPDATE ps_eksporty
               SET potw_status = :0, kod_bledu = CASE WHEN :0 = '1' THEN :1 ELSE kod_bledu END,
                   opis_bledu = CASE WHEN :0 = '1' THEN :2 ELSE opis_bledu END,
                   potw_dt_gen = CAST(:3 AS timestamp), potw_dt_imp = CAST(:4 AS timestamp), oper_potw = :5
             WHERE nr_eksportu = :6 AND komunikat_typ = :7 AND komunikat_wersja = :8)sql",
                    found ? "1" : "0", problem.code, problem.text.left(250),
                    TRNFun::XmlDateTimeToVariant(confirmed.Text("czas-gen")), Now(), AppCtxGeneral().GetUserId(),
                    confirmed["nr-gen"], confirmed["typ"], confirmed["wersja"]);
        if (found) {
            Report(ProgressKind::Information, "Dane komunikatu:");
            Report(ProgressKind::Error, "\tTyp:\t" + confirmed.Text("typ"));
            Report(ProgressKind::Error, "\tWersja:\t" + confirmed.Text("wersja"));
            Report(ProgressKind::Error, "\tNr generacji:\t" + confirmed.Text("nr-gen"));
            Report(ProgressKind::Error, "\tCzas generacji:\t" + confirmed.Text("czas-gen").replace(u'T', u' '));
            ReportProblem(problem);
        } else if (confirmed.Text("typ") == u"LIOCZ") {
            db::Execute(R"sql(
                UPDATE kolejka SET czy_usuniete = :0
                 WHERE czy_usuniete = :1 AND nr_generacji = :2 AND akt_nr_wersji = eksp_nr_wersji)sql",
                        "U", "T", confirmed["nr-gen"]);
        }
        return found ? UnitOutcome::Bad : UnitOutcome::Good;
    }
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportP_ODB>();
