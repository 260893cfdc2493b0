// The payer's confirmation of the drug purchase invoices that the provider reported (FZZ): it changes no table, and
// lists in the report each invoice accepted or refused and the problems of the message and of the invoices' lines.
// Its older header names the branch and the provider on the root; an answer may be read any number of times.

#include "payer_import/logic/import_format_file.h"

class TRN_ImportFZZ : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .registeringElement = "komunikat",
            .header = OlderRootHeader(),
            .checks = {header_checks::Branch(), header_checks::Recipient()},
            .elements = {{"problem-kom", {{"kod"}, {"opis"}}},
                         {"faktura", {{"nr-faktury"}, {"nip"}, {"status"}, {"kod"}, {"opis"}}},
                         {"poz-faktury", {{"nr-poz"}, {"opis"}}}},
            .withoutDuplicateTest = MessageDescription::Always,
        };
    }

    // Each element's attributes are read whole before its lines are made, whatever their order in the file.
    void DoElement(const ElementRecord& record) override
    {
        const QLatin1StringView name(record.Element());
        if (name == u"problem-kom") {
            if (!record["opis"].IsNull())
                Report(ProgressKind::Plain,
                       "[Problem komunikatu] " + record.Text("opis") + " Kod: " + record.Text("kod"));
        } else if (name == u"faktura") {
            const QString invoice = record.Text("nr-faktury") + " NIP sprzedającego: " + record.Text("nip");
            if (record.Text("status") == u"0")
                Report(ProgressKind::Plain, "[Potwierdzenie poprawne] Faktura nr: " + invoice);
            if (!record["opis"].IsNull())
                Report(ProgressKind::Plain, "[Potwierdzenie błędne] Faktura nr: " + invoice + " " +
                                                record.Text("opis") + " Kod: " + record.Text("kod"));
        } else if (name == u"poz-faktury" && !record["opis"].IsNull()) {
            Report(ProgressKind::Plain,
                   "  [Problem pozycji faktury] Nr: " + record.Text("nr-poz") + " " + record.Text("opis"));
        }
    }
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportFZZ>();
