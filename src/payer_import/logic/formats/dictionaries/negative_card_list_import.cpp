// The payer's negative list of insurance cards (LKZ): the cards that may no longer be honoured, in uniew_karty_ub,
// where the patient registry looks a card up. A complete list ("C") replaces the table, an incremental one ("P")
// applies its changes and must follow the version loaded last exactly, a periodic one ("O") applies its changes
// with no check. The version is the setting NFZIMP\WERSJALKZ. The whole list is one transaction; its cards are
// written by the batch, each card's last word in the batch holding.

#include "data/settings/setting.h"
#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"

#include <map>

namespace {

const QString kVersionKey = "SYSTEM.NFZIMP\\WERSJALKZ";
constexpr size_t kCardsPerBatch = 1000;

struct Card {
    bool listed = false;
    Variant number, duplicate, kind, reason, validTo, withdrawn;
};

} // namespace

class TRN_ImportLKZ : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        MessageDescription message = dictionary_message::Described(
            dictionary_message::LogYear::Generated, {{"komunikat", "oddz-nfz", &MessageHeader::senderId}});
        message.elements = {
            {"lista-negatywna", {{"zakres-danych"}, {"wersja-sprawozdania"}, {"rok"}, {"miesiac"}}},
            {"karta-odrzucona",
             {{"typ-operacji"},
              {"nr-karty"},
              {"nr-duplikatu"},
              {"rodzaj-karty"},
              {"przyczyna"},
              {"data-waznosci"},
              {"data-wycofania"}}},
        };
        return message;
    }

    void DoStartDocument() override
    {
        cards_.clear();
        Report(ProgressKind::Information, "Czas generacji: " + Header().generationTime);
        Report(ProgressKind::Information, "Numer generacji: " + Header().generationNo);
    }

    void DoElement(const ElementRecord& record) override
    {
        if (qstrcmp(record.Element(), "lista-negatywna") == 0)
            List(record);
        else
            Add(record);
    }

    void DoEndDocument() override { Write(); }

private:
    void List(const ElementRecord& list)
    {
        Write();
        const QString scope = list.Text("zakres-danych");
        static const std::map<QChar, QString> kScopes{{u'C', "całościowa"}, {u'O', "okresowa"}, {u'P', "przyrostowa"}};
        const auto named = scope.isEmpty() ? kScopes.end() : kScopes.find(scope[0]);
        Report(ProgressKind::Information,
               "Zakres danych: Lista " + (named == kScopes.end() ? QString() : named->second));
        const QString version = list.Text("wersja-sprawozdania");
        for (const auto& [label, value] : {std::pair<QString, QString>{"Wersja sprawozdania: ", version},
                                           {"Rok: ", list.Text("rok")},
                                           {"Miesiąc: ", list.Text("miesiac")}})
            if (!value.isEmpty())
                Report(ProgressKind::Information, label + value);

        if (scope == u"P") {
            const int stored = dictionary_message::WholeNumber(ReadSetting(kVersionKey));
            bool number = false;
            const int next = version.trimmed().toInt(&number);
            if (!number)
                throw Error("Błąd konwersji (" + version + ")");
            if (next != stored + 1)
                throw Error(next > stored ? "Nie wczytano poprzedniej wersji listy LKZ"
                                          : "Lista negatywna już wczytana");
            WriteSetting(kVersionKey, 'X', version.trimmed());
        } else if (scope == u"C") {
            // Users may not truncate the table; inside the list's transaction a deletion does the same.
            db::Execute(R"sql(DELETE FROM uniew_karty_ub)sql");
            WriteSetting(kVersionKey, 'X', version.trimmed());
        }
    }

    /// A card is removed, and listed again for the operations "D" (add) and "M" (modify).
    void Add(const ElementRecord& record)
    {
        const QString operation = record.Text("typ-operacji");
        // One card however its numbers are written, so that its later operation replaces the earlier one.
        const auto written = [&](const char* attribute) {
            const QString text = record.Text(attribute).trimmed();
            bool whole = false;
            const qlonglong value = text.toLongLong(&whole);
            return whole ? QString::number(value) : text;
        };
        const QString key = written("nr-karty") + "/" + written("nr-duplikatu");
        cards_[key] = {.listed = operation.isEmpty() || operation.startsWith(u'D') || operation.startsWith(u'M'),
                       .number = record["nr-karty"],
                       .duplicate = record["nr-duplikatu"],
                       .kind = record["rodzaj-karty"],
                       .reason = record["przyczyna"],
                       .validTo = record["data-waznosci"],
                       .withdrawn = record["data-wycofania"]};
        if (cards_.size() >= kCardsPerBatch)
            Write();
    }

    void Write()
    {
        if (cards_.empty())
            return;
        Variant::List numbers, duplicates, listedNumbers, listedDuplicates, kinds, reasons, validTo, withdrawn;
        for (const auto& [key, card] : cards_) {
            numbers.push_back(card.number);
            duplicates.push_back(card.duplicate);
            if (!card.listed)
                continue;
            listedNumbers.push_back(card.number);
            listedDuplicates.push_back(card.duplicate);
            kinds.push_back(card.kind);
            reasons.push_back(card.reason);
            validTo.push_back(card.validTo);
            withdrawn.push_back(card.withdrawn);
        }
        cards_.clear();
        db::Execute(R"sql(
            DELETE FROM uniew_karty_ub u
             USING unnest(CAST(:0 AS bigint[]), CAST(:1 AS smallint[])) AS c (nr_karty_ub, nr_dupl_karty)
             WHERE u.nr_karty_ub = c.nr_karty_ub AND u.nr_dupl_karty = c.nr_dupl_karty)sql",
                    Variant(std::move(numbers)), Variant(std::move(duplicates)));
        if (listedNumbers.empty())
            return;
        db::Execute(R"sql(
            INSERT INTO uniew_karty_ub (nr_karty_ub, nr_dupl_karty, rodzaj_karty, przycz_uniew, d_wazn, d_uniew)
            SELECT * FROM unnest(CAST(:0 AS bigint[]), CAST(:1 AS smallint[]), CAST(:2 AS varchar(1)[]),
                                 CAST(:3 AS varchar(1)[]), CAST(:4 AS date[]), CAST(:5 AS date[])))sql",
                    Variant(std::move(listedNumbers)), Variant(std::move(listedDuplicates)), Variant(std::move(kinds)),
                    Variant(std::move(reasons)), Variant(std::move(validTo)), Variant(std::move(withdrawn)));
    }

    /// The cards of the open batch, by their number and duplicate.
    std::map<QString, Card> cards_;
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportLKZ>();
