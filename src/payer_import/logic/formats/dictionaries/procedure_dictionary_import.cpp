// An edition of the ICD-9 procedure classification (ICD9): its codes into kod_procmed under the classification that
// the edition maps to (KLASYF_PROC), their long descriptions into txt, and then the level of every code of that
// classification, from its parent's.

#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/import_formats.h"
#include "platform/postgres/db.h"

#include <QDate>

namespace {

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

    void DoElement(const ElementRecord& item) override
    {
        const QString code = item.Text("kod");
        // A procedure of the fourth edition goes on from where its predecessor in the fifth ended.
        Variant from = QDate(1900, 1, 1);
        if (classification_ == u"ICD94")
            if (const Variant next = db::Scalar<Variant>(R"sql(
                    SELECT max(data_do) + 1 FROM kod_procmed WHERE substr(klasyf_proc, 1, 4) = 'ICX5' AND kod_proc = :0)sql",
                                                         code);
                next.HasValue())
                from = next;
        db::Execute(R"sql(
            INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, nazwa_dluga, poziom, czy_wlasciwy, czy_dopisany,
                                     czy_aktualna, wlaczenia, wylaczenia, data_od)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, CAST(:10 AS date))
            ON CONFLICT (klasyf_proc, kod_proc) DO UPDATE
               SET nazwa = excluded.nazwa, nazwa_dluga = excluded.nazwa_dluga, poziom = excluded.poziom,
                   czy_wlasciwy = excluded.czy_wlasciwy, czy_dopisany = excluded.czy_dopisany,
                   czy_aktualna = excluded.czy_aktualna, wlaczenia = excluded.wlaczenia,
                   wylaczenia = excluded.wylaczenia, data_od = excluded.data_od)sql",
                    classification_, code, item.Text("nazwa").left(254), item["nazwa"], InitialLevel(code),
                    item.Text("wybieralna") == u"T" ? "1" : "0", "0", item.Text("status") == u"A" ? "1" : "0",
                    item["wlaczenia"], item["wylaczenia"], from);
        // The description keeps its id when it changes; an empty one leaves it as it is.
        if (!item.Text("opis").isEmpty())
            db::Execute(R"sql(
                WITH code AS (SELECT txt_opis FROM kod_procmed WHERE klasyf_proc = :0 AND kod_proc = :1),
                     changed AS (UPDATE txt SET tresc = :2 WHERE id_txt = (SELECT txt_opis FROM code) RETURNING id_txt),
                     added AS (INSERT INTO txt (id_txt, tresc) SELECT nextval('sysdbsequence'), :2
                                WHERE NOT EXISTS (SELECT FROM changed) RETURNING id_txt)
                UPDATE kod_procmed SET txt_opis = (SELECT id_txt FROM added)
                 WHERE klasyf_proc = :0 AND kod_proc = :1 AND EXISTS (SELECT FROM added))sql",
                        classification_, code, item["opis"]);
    }

    /// Each code below the top is one level under its parent: the code without its last character or, when there is
    /// none, without its last two. Repeated until nothing changes, so that a level reaches every descendant.
    void DoEndDocument() override
    {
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
    QString classification_;
};

const ImporterRegistration registration{"TRN_ImportICD9", [] { return std::make_unique<TRN_ImportICD9>(); }};

} // namespace
