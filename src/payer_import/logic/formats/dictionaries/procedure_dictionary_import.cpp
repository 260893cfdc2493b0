// An edition of the ICD-9 procedure classification (ICD9): its codes into kod_procmed under the classification that
// the edition maps to (KLASYF_PROC), their long descriptions into txt, and then the level of every code of that
// classification, from its parent's. Items are written by the batch.

#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"

#include <map>

namespace {

constexpr int kItemsPerBatch = 1000;

const std::vector<RecordAttribute> kItem{{"kod"},        {"nazwa"},  {"wlaczenia"}, {"wylaczenia"},
                                         {"wybieralna"}, {"status"}, {"opis"}};

/// The level that the code itself tells, before its parents are known.
int InitialLevel(const QString& code)
{
    if (const qsizetype dot = code.indexOf(u'.'); dot >= 0) {
        const qsizetype suffix = code.size() - dot - 1;
        return 1 + static_cast<int>(code.left(dot) == u"23" ? suffix / 2 : suffix);
    }
    return code.size() >= 2 && !code[0].isDigit() ? 2 : 1;
}

} // namespace

class TRN_ImportICD9 : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        MessageDescription message = dictionary_message::Described(
            dictionary_message::LogYear::Header, {{"komunikat", "czas-pub", &MessageHeader::year},
                                                  {"komunikat", "czas_pub", &MessageHeader::year},
                                                  {"komunikat", "nr_gen", &MessageHeader::generationNo},
                                                  {"komunikat", "czas_gen", &MessageHeader::generationTime}});
        message.elements = {{"pozycja-slownika", kItem}, {"pozycja_slownika", kItem}};
        return message;
    }

    void DoStartDocument() override
    {
        items_.clear();
        const auto root = [this](const char* name) { return AttributeByLocalName(Header().registering, name); };
        if (Header().version != u"1.0")
            throw Error("Zła wersja pliku importu: " + Header().version);
        const QString edition = root("edycja");
        classification_ =
            db::Scalar<QString>(R"sql(SELECT kod FROM wart_kodowa WHERE slownik = :0 AND kod_mnem = :1)sql",
                                "KLASYF_PROC", "ICD9" + edition);
        if (classification_.isEmpty())
            throw Error("Nie można określić klasyfikacji słownika ICD9 (" + edition + ")");
        Report(ProgressKind::Information, "Symbol danej wersji słownika: " + root("symbol"));
        Report(ProgressKind::Information, "Kod edycji słownika: " + edition);
        Report(ProgressKind::Information, "Instytucja publikująca: " + root("instytucja"));
        Report(ProgressKind::Information, "Data i czas publikacji: " + Header().year);
    }

    /// Items are gathered by their code, so that a code that comes twice is written as it came last.
    void DoElement(const ElementRecord& item) override
    {
        const QString code = item.Text("kod");
        Item& kept = items_[code];
        const Variant description = kept.description;
        kept = {item.Text("nazwa").left(254), item["nazwa"], InitialLevel(code),
                item.Text("wybieralna") == u"T" ? "1" : "0", item.Text("status") == u"A" ? "1" : "0", item["wlaczenia"],
                item["wylaczenia"],
                // An empty description leaves the one given before it, as it leaves the stored one.
                item.Text("opis").isEmpty() ? description : item["opis"]};
        if (items_.size() >= static_cast<size_t>(kItemsPerBatch))
            Write();
    }

    /// Each code below the top is one level under its parent: the code without its last character or, when there is
    /// none, without its last two. Repeated until nothing changes, so that a level reaches every descendant.
    void DoEndDocument() override
    {
        Write();
        while (db::Execute(R"sql(
                   UPDATE kod_procmed k SET poziom = parent.poziom + 1
                     FROM (SELECT c.kod_proc, coalesce(p1.poziom, p2.poziom) AS poziom
                             FROM kod_procmed c
                             LEFT JOIN kod_procmed p1 ON p1.klasyf_proc = c.klasyf_proc
                                                     AND p1.kod_proc = left(c.kod_proc, -1)
                             LEFT JOIN kod_procmed p2 ON p2.klasyf_proc = c.klasyf_proc
                                                     AND p2.kod_proc = left(c.kod_proc, -2)
                            WHERE c.klasyf_proc = :0 AND c.poziom IS DISTINCT FROM 1) parent
                    WHERE k.klasyf_proc = :0 AND k.kod_proc = parent.kod_proc AND parent.poziom IS NOT NULL
                      AND k.poziom IS DISTINCT FROM parent.poziom + 1)sql",
                           classification_) > 0) {
        }
    }

private:
    struct Item {
        QString name;
        Variant longName;
        int level;
        QString chosen, current;
        Variant included, excluded, description;
    };

    /// The batch by two statements: the codes, and their descriptions, each of which keeps its id when it changes.
    /// A procedure of the fourth edition starts where its predecessor in the fifth ended.
    void Write()
    {
        if (items_.empty())
            return;
        constexpr int kColumnsOfCodes = 9, kColumnsOfDescriptions = 3;
        db::RowBatch& codes = Rows(R"sql(
            INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, nazwa_dluga, poziom, czy_wlasciwy, czy_dopisany,
                                     czy_aktualna, wlaczenia, wylaczenia, data_od)
            SELECT u.klasyf, u.kod, u.nazwa, u.nazwa_dluga, u.poziom, u.czy_wlasciwy, '0', u.czy_aktualna,
                   u.wlaczenia, u.wylaczenia,
                   coalesce(CASE WHEN u.klasyf = 'ICD94' THEN
                                (SELECT max(p.data_do) + 1 FROM kod_procmed p
                                  WHERE substr(p.klasyf_proc, 1, 4) = 'ICX5' AND p.kod_proc = u.kod) END,
                            DATE '1900-01-01')
              FROM unnest(CAST(:0 AS text[]), CAST(:1 AS text[]), CAST(:2 AS text[]), CAST(:3 AS text[]),
                          CAST(:4 AS integer[]), CAST(:5 AS text[]), CAST(:6 AS text[]), CAST(:7 AS text[]),
                          CAST(:8 AS text[]))
                   AS u (klasyf, kod, nazwa, nazwa_dluga, poziom, czy_wlasciwy, czy_aktualna, wlaczenia, wylaczenia)
            ON CONFLICT (klasyf_proc, kod_proc) DO UPDATE
               SET nazwa = excluded.nazwa, nazwa_dluga = excluded.nazwa_dluga, poziom = excluded.poziom,
                   czy_wlasciwy = excluded.czy_wlasciwy, czy_dopisany = excluded.czy_dopisany,
                   czy_aktualna = excluded.czy_aktualna, wlaczenia = excluded.wlaczenia,
                   wylaczenia = excluded.wylaczenia, data_od = excluded.data_od)sql",
                                   kColumnsOfCodes, kItemsPerBatch);
        db::RowBatch& descriptions = Rows(R"sql(
            WITH stored AS (
                SELECT k.klasyf_proc, k.kod_proc, k.txt_opis, u.opis
                  FROM unnest(CAST(:0 AS text[]), CAST(:1 AS text[]), CAST(:2 AS text[])) AS u (klasyf, kod, opis)
                  JOIN kod_procmed k ON k.klasyf_proc = u.klasyf AND k.kod_proc = u.kod),
            changed AS (UPDATE txt t SET tresc = s.opis FROM stored s WHERE t.id_txt = s.txt_opis),
            added AS (SELECT klasyf_proc, kod_proc, opis, nextval('sysdbsequence') AS id_txt FROM stored
                       WHERE txt_opis IS NULL),
            inserted AS (INSERT INTO txt (id_txt, tresc) SELECT id_txt, opis FROM added)
            UPDATE kod_procmed k SET txt_opis = a.id_txt
              FROM added a WHERE k.klasyf_proc = a.klasyf_proc AND k.kod_proc = a.kod_proc)sql",
                                          kColumnsOfDescriptions, kItemsPerBatch);
        for (const auto& [code, item] : items_) {
            codes.Add({classification_, code, item.name, item.longName, item.level, item.chosen, item.current,
                       item.included, item.excluded});
            if (item.description.HasValue())
                descriptions.Add({classification_, code, item.description});
        }
        items_.clear();
        // A code comes once in a batch, which the statement of its conflict needs; its description follows it.
        codes.Flush();
        descriptions.Flush();
    }

    QString classification_;
    std::map<QString, Item> items_;
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportICD9>();
