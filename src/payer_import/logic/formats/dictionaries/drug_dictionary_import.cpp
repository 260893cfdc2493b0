// The Pharmindex drug dictionary (UBM): a complete distribution ("C") empties each table it carries and fills it
// again, an update applies its rows' changes and must follow the installed distribution number without a gap. The
// installed number and its publication time are in zainstal_skladnik ('UBM', 'BD_PHR').
//
// Everything of a distribution, the foreign keys' removal and return included, is one transaction: a refused, failed
// or stopped import leaves the tables, their keys and the installed number as they were. The keys are taken off only
// once the root has passed its checks, and put back one by one under savepoints at the end, so that a distribution
// whose references do not hold is kept without the key it breaks, as the vendor's own tools keep it.

#include "core/message_box.h"
#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/formats/dictionaries/drug_dictionary_rows.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

#include <QHash>

#include <map>

namespace {

/// The foreign keys between the tables, in the order in which they are put back.
const QStringList kForeignKeys{
    "fk_pharm_producer_pharm_company",
    "fk_pharm_drugs_pharm_description",
    "fk_pharm_description_pharm_producer",
    "fk_pharm_drug_active_sub_pharm_active_sub",
    "fk_pharm_drug_active_sub_pharm_description",
    "fk_pharm_drug_atc_pharm_atc",
    "fk_pharm_drug_atc_pharm_description",
};

const QString kRepeated = "Importowana wersja slownika została już wczytana w aplikacji.";
const QString kAskAgain = "Czy chcesz wczytać go ponownie?";

constexpr int kRowsPerStatement = 1000;

} // namespace

class TRN_ImportUBM : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        MessageDescription message = dictionary_message::Described(dictionary_message::LogYear::Generated);
        message.elements = {{"table", {{"name"}, {"keys"}}},
                            {.element = "elem", .attributes = {{"oper"}}, .allAttributes = true}};
        message.precondition = [] { return StructureRefusal(); };
        return message;
    }

    void DoStartDocument() override
    {
        started_ = false;
        inserts_.clear();
        types_.clear();
        row_ = {};
        complete_ = AttributeByLocalName(Header().registering, "rodzaj") == u"C";
        number_ = dictionary_message::WholeNumber(Header().generationNo);
        const QString& version = Header().version;
        if (version != u"1.2")
            throw Error("Zła wersja pliku importu: " + version);

        // A dictionary whose drugs are gone counts as never installed.
        int installed = 0;
        if (db::Exists(R"sql(SELECT 1 FROM pharm_drugs LIMIT 1)sql"))
            installed = dictionary_message::WholeNumber(db::Scalar<QString>(R"sql(
                SELECT wer_sys FROM zainstal_skladnik WHERE kod_systemu = 'UBM' AND kod_skladn_inst = 'BD_PHR')sql"));
        if (number_ < installed)
            throw Error("Importowana wersja slownika jest starsza niż obecnie wczytana w aplikacji.");
        if (number_ == installed) {
            const bool again = TMessageBox::Question(kRepeated + "\n\r" + kAskAgain, "Tavrel");
            Report(ProgressKind::Information, kRepeated);
            Report(ProgressKind::Information, again ? "Czy chcesz wczytać go ponownie? ........... TAK"
                                                    : "Czy chcesz wczytać go ponownie? ........... NIE");
            if (!again)
                throw ImportDeclined(kRepeated);
        }
        if (!complete_ && number_ > installed + 1)
            throw Error(QString("Nie zaimportowano wcześniejszej wersji słownika numer %1.").arg(number_ - 1));

        Report(ProgressKind::Information, "Wersja struktury słownika: " + version);
        Report(ProgressKind::Information, complete_ ? "Typ importu: całościowy" : "Typ importu: aktualizacja");
        Report(ProgressKind::Information, "Numer: " + QString::number(number_));
        QString published = Header().generationTime;
        published.replace(QChar(u'T'), QChar(u' '), Qt::CaseInsensitive);
        Report(ProgressKind::Information, "Data i czas publikacji: " + published);
    }

    void DoElement(const ElementRecord& record) override
    {
        Start();
        if (qstrcmp(record.Element(), "table") == 0) {
            row_.StartTable(record.Text("name"), record.Text("keys"));
            if (complete_ && row_.Table()) {
                // Rows read before the table's emptying belong before it.
                FlushRows();
                db::Run(db::Statement(R"frag(TRUNCATE TABLE pharm_)frag" + QString(row_.Table()->name)));
            }
            return;
        }
        row_.Clear();
        for (const XmlAttribute& attribute : record.Given()) {
            if (attribute.namespaceDeclaration)
                continue;
            if (attribute.localName == u"oper")
                row_.SetOperation(attribute.value);
            else if (row_.Table() && row_.Table()->HasColumn(attribute.localName))
                row_.AddField(attribute.localName, attribute.value);
        }
        Execute(record.Line());
    }

    void DoEndDocument() override
    {
        Start();
        FlushRows();
        db::Execute(R"sql(
            INSERT INTO zainstal_skladnik (kod_systemu, kod_skladn_inst, wer_sys, dt_inst)
            VALUES ('UBM', 'BD_PHR', :0, CAST(:1 AS timestamp))
            ON CONFLICT (kod_systemu, kod_skladn_inst) DO UPDATE SET wer_sys = excluded.wer_sys,
                                                                     dt_inst = excluded.dt_inst)sql",
                    QString::number(number_), TRNFun::XmlDateTimeToVariant(Header().generationTime));
        for (const QString& key : kForeignKeys) {
            try {
                db::UnderSavepoint([&] { db::Execute(R"sql(SELECT pharm_foreign_key(:0, true))sql", key); });
            } catch (const db::ConnectionError&) {
                throw;
            } catch (const std::exception&) {
                Report(ProgressKind::Error, "Błąd spójności danych bazy leków Pharmindex");
                break;
            }
        }
    }

private:
    static std::optional<QString> StructureRefusal()
    {
        Variant::List names;
        for (const PharmTable& table : PharmCatalogue())
            names.push_back(table.TableName());
        const int present = db::Scalar<int>(R"sql(
            SELECT count(*) FROM pg_class
             WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace AND relname = ANY(CAST(:0 AS text[])))sql",
                                            Variant(names));
        if (present == static_cast<int>(names.size()))
            return std::nullopt;
        return "Brak struktury tabel bazy leków Pharmindex. Proszę wywołać opcję \"Napraw\" instalatora aplikacji "
               "Tavrel";
    }

    /// Once the distribution has been accepted, inside its transaction: the keys come off, and the types of the
    /// columns are read for the statements that insert many rows.
    void Start()
    {
        if (started_)
            return;
        started_ = true;
        db::Execute(R"sql(SELECT pharm_foreign_key(key, false) FROM unnest(CAST(:0 AS text[])) key)sql",
                    Variant(Variant::List(kForeignKeys.begin(), kForeignKeys.end())));
        for (const db::Row& row : db::Rows(R"sql(
                SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod)
                  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
                 WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' AND c.relname LIKE 'pharm\_%'
                   AND a.attnum > 0 AND NOT a.attisdropped)sql"))
            types_[row[0].AsString() + "." + row[1].AsString()] = row[2].AsString();
    }

    void Execute(int line)
    {
        if (!row_.Table() || row_.Columns().isEmpty())
            return;
        const QString table = row_.Table()->TableName();
        if (complete_ || row_.GetOperation() == TUBMTable::Operation::Insert) {
            Insert(table);
            return;
        }
        if (!row_.HasKeyColumn())
            throw Error(QString("Wiersz tabeli %1 bez kolumny klucza (linia %2): zmiana ani usunięcie nie może objąć "
                                "całej tabeli.")
                            .arg(table)
                            .arg(line));
        // A change follows the rows inserted before it.
        FlushRows();
        db::Statement statement;
        const QStringList& columns = row_.Columns();
        const std::vector<Variant>& values = row_.Values();
        if (row_.GetOperation() == TUBMTable::Operation::Update) {
            QStringList set;
            for (qsizetype at = 0; at < columns.size(); ++at)
                if (!row_.IsKey(columns[at]))
                    set << columns[at] + " = :" + QString::number(set.size());
            if (set.isEmpty())
                return;
            statement.text = R"frag(UPDATE )frag" + table + " SET " + set.join(", ");
            for (qsizetype at = 0; at < columns.size(); ++at)
                if (!row_.IsKey(columns[at]))
                    statement.params.Add(values[at]);
        } else {
            statement.text = R"frag(DELETE FROM )frag" + table;
        }
        QStringList where;
        for (qsizetype at = 0; at < columns.size(); ++at)
            if (row_.IsKey(columns[at])) {
                where << columns[at] + " = :" + QString::number(statement.params.NumberedCount());
                statement.params.Add(values[at]);
            }
        statement.text += " WHERE " + where.join(" AND ");
        db::Run(statement);
    }

    void Insert(const QString& table)
    {
        const QStringList& columns = row_.Columns();
        QString& statement = inserts_[table + "(" + columns.join(",") + ")"];
        if (statement.isEmpty()) {
            QStringList arrays, casts, names;
            for (qsizetype at = 0; at < columns.size(); ++at) {
                arrays << ":" + QString::number(at) + "::text[]";
                casts << "CAST(r.c" + QString::number(at) + " AS " + types_.value(table + "." + columns[at], "text") +
                             ")";
                names << "c" + QString::number(at);
            }
            statement = R"frag(INSERT INTO )frag" + table + " (" + columns.join(", ") + ") SELECT " + casts.join(", ") +
                        " FROM unnest(" + arrays.join(", ") + ") AS r(" + names.join(", ") + ")";
        }
        Rows(statement, static_cast<int>(columns.size()), kRowsPerStatement).Add(row_.Values());
    }

    bool complete_ = false;
    bool started_ = false;
    int number_ = 0;
    TUBMTable row_;
    /// The statement that inserts the rows of a table with a set of columns, by "table(column,column)".
    std::map<QString, QString> inserts_;
    /// "pharm_table.column" to the column's type.
    QHash<QString, QString> types_;
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportUBM>();
