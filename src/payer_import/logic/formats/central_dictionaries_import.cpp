// The payer's central dictionaries (CZS): the procedures of ICD-9, the competent institutions of other EU countries
// (also in the older message whose root type is INS_UE) and the countries, each complete or as an increment. The
// version held, the marking of a complete list and every item are one transaction: a refusal or an error leaves the
// dictionary and its version as they were.
#include "data/settings/installation.h"
#include "payer_import/logic/import_format_file.h"
#include "payer_import/logic/table_writer.h"
#include "platform/values/clock.h"
#include "settlement/logic/message_values.h"
#include "settlement/logic/warning_box.h"

namespace {

/// The root's attributes.
struct TKomunikat {
    // Everything is kept as the text of the message, and an attribute that is absent stays empty.
    // Conversion to a number or a date happens where the value is used.
    QString type, version, dictionaryCode, distributionKind, year, technicalVersion, symbol, publisherSurname,
        publisherFirstName, publicationDate, effectiveDate, generationDate;
};

/// A stored version of a dictionary in kfg_wart_param.
struct StoredVersion {
    // The key names the parameter, while the scope fills both r_obiektu and id_obiektu. Reading
    // and updating must use the same combination, or the version written would not be the one read
    // next time.
    const char* key;
    const char* scope;
};
// ICD-9 has no entry here: it is guarded by its publication date in ProcessKomunikat, not by a
// version number.
constexpr StoredVersion kInstitutionsVersion{"NFZIMP\\WERSJACZS_INS_UE", "X"};
constexpr StoredVersion kCountriesVersion{"NFZExpImp\\WersjaCZS_KRAJE", "Y"};

// Spaces around the number are ignored, and a text that isn't a whole number counts as 0: " 12 "
// gives 12, while "1.5" and an empty text give 0.
int ReadVersion(const StoredVersion& stored)
{
    bool number = false;
    const int value = db::Scalar<QString>(R"sql(SELECT wartosc FROM kfg_wart_param
                                                WHERE kod_systemu = :0 AND sekcja_kfg = :1 AND kod_par_kfg = :2
                                                  AND r_obiektu = :3 AND id_obiektu = :4)sql",
                                          "QOLT", "SYSTEM", stored.key, stored.scope, stored.scope)
                          .trimmed()
                          .toInt(&number);
    return number ? value : 0;
}

// The same rule as for the stored version, so that both sides of a comparison treat unusual text
// alike.
int AsIntegerOrZero(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

/// Items written by one statement.
constexpr int kBatch = 1000;

} // namespace

// The root is read and judged first, before any item. Each later hook calls Begin, which does its
// work on the first call, so the version is settled before an item is written. Procedures and
// countries are gathered in column lists and written in batches, with the rest at the end of the
// document; institutions are written one by one, because each needs a look-up to choose between
// update and insert.
class TRN_ImportCZS : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        // Both data_gen and czas_gen fill generationTime, so a message may use either name.
        return {
            .registeringElement = "komunikat",
            .header = {{"komunikat", "typ", &MessageHeader::type},
                       {"komunikat", "wersja", &MessageHeader::version, true},
                       {"komunikat", "data_gen", &MessageHeader::generationTime},
                       {"komunikat", "czas_gen", &MessageHeader::generationTime}},
            // Every dictionary of the family is logged as CZS, under our branch and provider, generation 0.
            .adjust =
                [](MessageHeader& header) {
                    // The type that the root carried is lost to the header here. ReadKomunikat
                    // takes it from the file again, because in the older message it names the
                    // dictionary.
                    header.type = "CZS";
                    header.senderId = GetDepartmentCode();
                    header.recipientId = GetServiceProviderCode();
                    header.generationNo = "0";
                },
            .checks = {},
            .unit = "dane_poz",
            .elements = {{"dane_poz",
                          {{"kod"},
                           {"nazwa"},
                           {"wybieralna"},
                           {"poziom"},
                           {"id"},
                           {"kod_inst"},
                           {"miasto"},
                           {"ulica"},
                           {"kod_poczt"},
                           {"kraj"},
                           {"fax"},
                           {"telefon"},
                           {"email"},
                           {"status"},
                           {"data_mod"}}},
                         {"slow_nadrz", {{"kod_slownika"}, {"wer_tech"}}}},
            .withoutDuplicateTest = MessageDescription::Always,
        };
    }

    void DoStartDocument() override
    {
        // Has to come first, since the report and the decisions below all use komunikat_.
        ReadKomunikat();
        Report(ProgressKind::Information, "Kod słownika: " + komunikat_.dictionaryCode);
        // Any kind other than K is announced as an increment.
        Report(ProgressKind::Information,
               komunikat_.distributionKind == u"K" ? "    Dystrybucja kompletna" : "    Dystrybucja przyrostowa");
        Report(ProgressKind::Information, "    Wersja: " + komunikat_.technicalVersion);
        Report(ProgressKind::Information, "    Symbol: " + komunikat_.symbol);
        Report(ProgressKind::Information,
               "    Publikujący: " + komunikat_.publisherSurname + " " + komunikat_.publisherFirstName);
        Report(ProgressKind::Information, "    Data publikacji: " + komunikat_.publicationDate);
        Report(ProgressKind::Information, "    Data obowiązywania: " + komunikat_.effectiveDate);
        // Comes after the report lines, so the user has the version and dates in view if asked
        // about an older file.
        ProcessKomunikat();
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override
    {
        // Must precede the item: the marking of a complete list would otherwise switch off
        // institutions that had just been saved.
        Begin();
        const ElementRecord& item = unit.Head();
        // The last branch can take the countries without testing for them, because
        // ProcessKomunikat has already refused other codes.
        if (komunikat_.dictionaryCode == u"ICD9")
            AddProcedure(item);
        else if (komunikat_.dictionaryCode == u"INS_UE")
            SaveInstytucjaWlasciwa(item);
        else
            SaveKraj(item);
        return UnitOutcome::Good;
    }

    void DoElement(const ElementRecord& element) override
    {
        Begin();
        // The dictionary this one depends on; only the institutions' is checked.
        const QString required = element.Text("wer_tech");
        // With version 7 held, a message that requires 8 is refused and one that requires 7 goes
        // on. A requirement that isn't a number counts as 0.
        if (element.Text("kod_slownika") == u"INS_UE" && ReadVersion(kInstitutionsVersion) < AsIntegerOrZero(required))
            Refuse("Brak poprawnej wersji słownika instytucji właściwych, wymagana: " + required);
    }

    void DoEndDocument() override
    {
        // Needed here too: a message without items must still have its version checked and
        // recorded.
        Begin();
        // Writes what is left below a full batch; without it the last items would be lost.
        Flush();
    }

private:
    void ReadKomunikat()
    {
        // Reads the root from the file itself, as the message header holds just the few attributes
        // that Description maps.
        const ProbedMessage root = ProbeMessage(FileName);
        // Several names lead to one field, so the rest of the class needn't know which of them the
        // message used. Both wer_tech and nr_gen, for instance, give the technical version.
        const std::pair<const char*, QString TKomunikat::*> fields[] = {
            {"typ", &TKomunikat::type},
            {"wersja", &TKomunikat::version},
            {"kod_slow", &TKomunikat::dictionaryCode},
            {"rodz_dystr", &TKomunikat::distributionKind},
            {"rok", &TKomunikat::year},
            {"wer_tech", &TKomunikat::technicalVersion},
            {"nr_gen", &TKomunikat::technicalVersion},
            {"symbol", &TKomunikat::symbol},
            {"nazwisko", &TKomunikat::publisherSurname},
            {"instytucja", &TKomunikat::publisherSurname},
            {"imie", &TKomunikat::publisherFirstName},
            {"data_pub", &TKomunikat::publicationDate},
            {"czas_pub", &TKomunikat::publicationDate},
            {"data_obow", &TKomunikat::effectiveDate},
            {"data_gen", &TKomunikat::generationDate},
            {"czas_gen", &TKomunikat::generationDate},
        };
        // Starts from empty fields, so that nothing of an earlier reading can show through where
        // the root lacks an attribute.
        komunikat_ = {};
        // Of two names of one field, the later in the element wins.
        for (const XmlAttribute& attribute : root.root)
            for (const auto& [name, field] : fields)
                if (attribute.localName == QLatin1StringView(name))
                    komunikat_.*field = attribute.value;
        // The older message names its dictionary in its type.
        if (komunikat_.type != u"CZS") {
            // The type must be copied before the next line overwrites it. A root of type INS_UE
            // ends with dictionary code INS_UE and type CZS, and a code read from kod_slow is
            // replaced.
            komunikat_.dictionaryCode = komunikat_.type;
            komunikat_.type = "CZS";
        }
    }

    /// What can be decided before anything is written: the dictionary, and an older ICD-9 definition.
    void ProcessKomunikat()
    {
        const QString& code = komunikat_.dictionaryCode;
        if (code == u"ICD9") {
            // This import's own row, already written, is not an earlier one.
            const Variant oldest = db::Scalar(R"sql(SELECT COALESCE(min(czas_generacji), CAST('1999-01-01' AS DATE))
                                                      FROM ps_importy_log WHERE komunikat_typ = :0 AND id_importu <> :1)sql",
                                              komunikat_.type, ImportLogId);
            // With no earlier import the date to compare with is 1999-01-01, so a file published
            // in 2020 passes without a question. A publication date that has no value does lead to
            // the question, and an answer other than yes refuses the import.
            const Variant published = TRNFun::XmlDateTimeToVariant(komunikat_.publicationDate);
            if (oldest.HasValue() && (!published.HasValue() || oldest.AsTimestamp() >= published.AsTimestamp()) &&
                TRNFun::ShowWarningBox(TRNFun::WarningKind::YesNo,
                                       "Próbujesz zaimportować starszy plik z definicją.\r\nWykonać import ?") !=
                    Answer::Yes)
                Refuse("Stara wersja pliku importu: data publikacji " + komunikat_.publicationDate);
        } else if (code != u"INS_UE" && code != u"KRAJE") {
            Refuse("Import nieznanego typu słownika.");
        }
    }

    // Leaves by exception, so callers need no return after it, and the transaction of the message
    // is given up.
    [[noreturn]] void Refuse(const QString& text) { throw ImportRefused(text); }

    /// Inside the message's transaction, before the first item: the version held, and a complete list's marking.
    void Begin()
    {
        if (begun_)
            return;
        // Set before the work, so a second call does nothing, even when this one ends in a
        // refusal.
        begun_ = true;
        if (komunikat_.dictionaryCode == u"INS_UE") {
            GuardVersion(kInstitutionsVersion);
            // Everything is marked inactive first, and each item then brings back its own status.
            // An institution missing from the complete list therefore stays at N, as does one
            // skipped with a warning because several rows match it.
            if (komunikat_.distributionKind == u"K")
                db::Execute(R"sql(UPDATE rum_sl_inst_wlas SET status_akt = :0)sql", "N");
        } else if (komunikat_.dictionaryCode == u"KRAJE") {
            // Countries get no such marking: one that a complete list leaves out keeps its status.
            GuardVersion(kCountriesVersion);
        }
    }

    // With version 5 stored, an increment passes as 6 and is refused as 5 or 7, while a complete
    // list passes as 5 or 9 and is refused as 4. An increment without a readable version skips the
    // first test, but as 0 it still fails the second when a higher version is stored.
    void GuardVersion(const StoredVersion& key)
    {
        const int stored = ReadVersion(key);
        const int imported = AsIntegerOrZero(komunikat_.technicalVersion);
        if (komunikat_.distributionKind == u"P" && imported != 0 && imported != stored + 1)
            Refuse(QString("Import przyrostowy nie może być wykonany, niezgodność wersji, w systemie: %1, "
                           "importowana: %2")
                       .arg(stored)
                       .arg(komunikat_.technicalVersion));
        if (imported < stored)
            Refuse(QString("Import starczej wersji niż już wczytana, w systemie: %1, importowana: %2")
                       .arg(stored)
                       .arg(komunikat_.technicalVersion));
        // The arguments follow the numbers of the placeholders, not their place in the SQL, so the
        // new version comes last as :5. It is stored as the text of the message.
        db::Execute(R"sql(UPDATE kfg_wart_param SET wartosc = :5
                           WHERE kod_systemu = :0 AND sekcja_kfg = :1 AND kod_par_kfg = :2 AND r_obiektu = :3
                             AND id_obiektu = :4)sql",
                    "QOLT", "SYSTEM", key.key, key.scope, key.scope, komunikat_.technicalVersion);
    }

    void AddProcedure(const ElementRecord& item)
    {
        // A name that is empty or consists of # and spaces alone, such as "# #", is replaced by a
        // standard text.
        QString name = item.Text("nazwa").left(254);
        if (QString(name).remove(u'#').remove(u' ').isEmpty())
            name = "Procedura nie określona.";
        // A procedure that exists keeps its long description (txt_opis), which the ICD-9 dictionary gave it.
        const Variant row[] = {item.Text("kod"), name, AsIntegerOrZero(item.Text("poziom")),
                               item.Text("wybieralna") == u"T" ? "1" : "0", name.left(60)};
        // The values must stay in the order of the mapping's columns in Flush: code, name, level,
        // selectable flag, short name.
        for (size_t column = 0; column < std::size(row); ++column)
            procedures_[column].push_back(row[column]);
        // All column lists have the same length, so the first one tells how many items are
        // waiting.
        if (procedures_.front().size() >= kBatch)
            Flush();
    }

    void SaveKraj(const ElementRecord& item)
    {
        const Variant row[] = {item.Text("kod"), item.Text("nazwa"), item.Text("status"), Now()};
        // Same scheme as for the procedures: code, name, status and the time of import, one list
        // for each column of kCountries.
        for (size_t column = 0; column < std::size(row); ++column)
            countries_[column].push_back(row[column]);
        if (countries_.front().size() >= kBatch)
            Flush();
    }

    // Does nothing for a list that is empty, so it can be called at any point, and a message of
    // one dictionary leaves the other's list alone.
    void Flush()
    {
        // Seven columns but five lists: the two columns given as SQL literals, klasyf_proc and
        // czy_dopisany, take no list of values. A new column without a literal needs another list
        // in procedures_ and another value in AddProcedure.
        static const TableMapping kProcedures{
            .table = "kod_procmed",
            .columns = {{"klasyf_proc", ColumnUse::Key, "'ICD94'"},
                        {"kod_proc", ColumnUse::Key},
                        {"nazwa"},
                        {"poziom"},
                        {"czy_wlasciwy"},
                        {"czy_dopisany", ColumnUse::Written, "'0'"},
                        {"nazwa_lac"}},
        };
        static const TableMapping kCountries{
            .table = "rum_sl_kraje",
            .columns = {{"kod_kraju", ColumnUse::Key}, {"nazwa"}, {"status_akt"}, {"data_mod"}},
        };
        // The exchange hands the gathered lists over and leaves new empty ones with the same
        // number of columns, ready for the next batch.
        if (!procedures_.front().empty())
            TableWriter(kProcedures).Upsert(Deduplicated(std::exchange(procedures_, Columns(5))));
        if (!countries_.front().empty())
            TableWriter(kCountries).Upsert(Deduplicated(std::exchange(countries_, Columns(4))));
    }

    static std::vector<Variant::List> Columns(size_t count) { return std::vector<Variant::List>(count); }

    /// The last item of a code wins, as it would item by item.
    static std::vector<Variant::List> Deduplicated(std::vector<Variant::List> columns)
    {
        // The first column must be the code. A later occurrence overwrites the index of an earlier
        // one, so each code ends with its last position.
        std::map<QString, size_t> last;
        for (size_t at = 0; at < columns.front().size(); ++at)
            last[columns.front()[at].AsString()] = at;
        // As many codes as rows means that none repeats, and the lists go back as they are.
        if (last.size() == columns.front().size())
            return columns;
        std::vector<size_t> kept;
        for (const auto& [code, at] : last)
            kept.push_back(at);
        // The map yields codes in alphabetical order; sorting the positions restores the order of
        // the message. For codes A, B, A the map gives positions 2 and 1, sorted 1 and 2, so the
        // result is B followed by the second A.
        std::sort(kept.begin(), kept.end());
        std::vector<Variant::List> unique(columns.size());
        for (size_t column = 0; column < columns.size(); ++column)
            for (size_t at : kept)
                unique[column].push_back(columns[column][at]);
        return unique;
    }

    // Looks first for the country, id and code together, then for the country and id, and inserts
    // when neither is found. If DE, 10, A is stored, an item DE, 10, A updates it, DE, 10, B
    // updates the same row and changes its code, and DE, 11, A becomes a new row. Where several
    // rows match, a warning is given, nothing is written for the item, and the import goes on.
    void SaveInstytucjaWlasciwa(const ElementRecord& item)
    {
        const QString country = item.Text("kraj"), id = item.Text("id"), code = item.Text("kod_inst");
        // The order of the tuple defines placeholders :0 to :11 for all three statements below; a
        // change here must be made in each of them.
        const auto values = [&] {
            return std::tuple{country,
                              id,
                              code,
                              item.Text("nazwa"),
                              item.Text("miasto"),
                              item.Text("ulica"),
                              item.Text("kod_poczt"),
                              item.Text("telefon"),
                              item.Text("fax"),
                              item.Text("email"),
                              item.Text("status"),
                              TRNFun::XmlDateTimeToVariant(item.Text("data_mod"))};
        };
        // Spreads the tuple into separate arguments, so the statements share one list of values.
        const auto run = [&](const char* sql) {
            std::apply([&](const auto&... value) { db::Execute(sql, value...); }, values());
        };
        // The names cross over: the column kod_inst holds the message's id, and kod_inst_ue holds
        // its kod_inst.
        const int matching = db::Scalar<int>(R"sql(SELECT count(1) FROM rum_sl_inst_wlas
                                                    WHERE kod_kraju = :0 AND kod_inst = :1 AND kod_inst_ue = :2)sql",
                                             country, id, code);
        if (matching > 1) {
            Report(ProgressKind::Warning, QString("Występuje więcej niż jedna instytucja o danych: kraj - %1, kod - "
                                                  "%2, CWU - %3. Dane nie zostały zaktualizowane.")
                                              .arg(country, code, id));
            return;
        }
        if (matching == 1) {
            // The first three values serve just to find the row, since all of them already match.
            run(R"sql(UPDATE rum_sl_inst_wlas
                         SET nazwa_inst = :3, miasto = :4, ulica = :5, kod_poczt = :6, telefon = :7, fax = :8,
                             email = :9, status_akt = :10, data_mod = :11
                       WHERE kod_kraju = :0 AND kod_inst = :1 AND kod_inst_ue = :2)sql");
            return;
        }
        // Reached when no row has this code, so a single hit means an institution whose code has
        // changed.
        const int byId = db::Scalar<int>(
            R"sql(SELECT count(1) FROM rum_sl_inst_wlas WHERE kod_kraju = :0 AND kod_inst = :1)sql", country, id);
        if (byId > 1) {
            Report(ProgressKind::Warning, QString("Występuje więcej niż jedna instytucja o danych: kraj - %1, CWU - "
                                                  "%2. Dane nie zostały zaktualizowane.")
                                              .arg(country, id));
            return;
        }
        if (byId == 1) {
            // Unlike the update above, this one also writes the code, as that is what differs.
            run(R"sql(UPDATE rum_sl_inst_wlas
                         SET kod_inst_ue = :2, nazwa_inst = :3, miasto = :4, ulica = :5, kod_poczt = :6, telefon = :7,
                             fax = :8, email = :9, status_akt = :10, data_mod = :11
                       WHERE kod_kraju = :0 AND kod_inst = :1)sql");
            return;
        }
        // The row's own key comes from the database sequence and typ_inst is fixed at '0', so the
        // placeholders start at the second column.
        run(R"sql(INSERT INTO rum_sl_inst_wlas (id_inst_wlas, kod_kraju, kod_inst, kod_inst_ue, nazwa_inst, miasto, ulica,
                                               kod_poczt, telefon, fax, email, typ_inst, status_akt, data_mod)
                  VALUES (CAST(nextval('sysdbsequence') AS varchar), :0, :1, :2, :3, :4, :5, :6, :7, :8, :9, '0', :10,
                          :11))sql");
    }

    // Filled by ReadKomunikat at the start of the document; the later steps choose the dictionary
    // and its rules by it.
    TKomunikat komunikat_;
    bool begun_ = false;
    // The numbers of columns must agree with the row arrays in AddProcedure and SaveKraj and with
    // the fresh lists made in Flush.
    std::vector<Variant::List> procedures_ = Columns(5), countries_ = Columns(4);
};

// Instantiated here because the class is visible in this source file alone.
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportCZS>();
