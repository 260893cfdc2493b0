/*
 * Turns the attributes of one message row into columns and values that the import can put into
 * SQL. A table's start looks its name up in a fixed catalogue and keeps its key columns; after
 * that each row clears the buffer, sets its operation and adds its fields one by one, with every
 * value converted on the way in. The importer then reads the buffer to build its statement. Table
 * and keys outlive a row, while operation, columns and values do not, so the table has to be
 * started before its rows.
 */
#include "payer_import/logic/formats/dictionaries/drug_dictionary_rows.h"

// An exact, case-sensitive match. The importer splices column names into the statement's text,
// where they cannot be bound as parameters, so an attribute that is not listed here is left out of
// the row.
bool PharmTable::HasColumn(const QString& column) const
{
    for (const char* own : columns)
        if (column == QLatin1StringView(own))
            return true;
    return false;
}

const std::vector<PharmTable>& PharmCatalogue()
{
    // Built once and never changed, so the pointers that FindPharmTable gives out stay valid. The
    // importer compares the number of entries with the number of tables found in the database: an
    // entry without its table, or one listed twice (33 entries, 32 tables), refuses every import.
    static const std::vector<PharmTable> catalogue{
        {"active_sub", {"active_sub_id", "active_sub_name", "sort"}},
        {"active_substance_molecule", {"activesubstanceid", "activesubstancename", "moleculeid"}},
        {"atc", {"atc_code", "atc_code_2", "atc_desc"}},
        {"company", {"company_id", "company_name", "adres", "tel", "www", "email", "otc_desc"}},
        {"description",
         {"productline_id", "productline_name", "active_sub", "producer", "producer_id", "atc_code", "packages",
          "reg_nr", "sklad", "dzial", "wskaz", "przec", "niepo", "inter", "dawko", "uwagi", "ciaza", "ostro"}},
        {"drug_active_sub", {"productline_id", "active_sub_id"}},
        {"drug_atc", {"productline_id", "atc_code"}},
        {"drug_class_int_precaution", {"precautionid", "druginteractclassid1", "druginteractclassid2", "orderid"}},
        {"drug_class_interaction",
         {"druginteractclassid1", "druginteractclassid2", "forwardobservationid", "reverseobservationid", "severityid",
          "likelihoodid", "druginteractionnotesen", "drugconsumertexten", "datetextmodified", "releasestatusid"}},
        {"drug_interact_class_l",
         {"druginteractclassid", "languagecode", "druginteractclassdesc", "druginteractclassdescription",
          "datetextmodified"}},
        {"drug_interaction_l",
         {"druginteractclassid1", "druginteractclassid2", "languagecode", "interactionnotes", "consumertext",
          "datetextmodified"}},
        {"drug_interaction_reference",
         {"druginteractionreferenceid", "druginteractclassid1", "druginteractclassid2", "reference"}},
        {"drug_molecule_route_interact", {"moleculeid", "druginteractclassid", "dsmrouteid"}},
        {"drugs",
         {"productline_id", "product_id", "product_name", "producer_id", "producer_name", "form_dose", "otc",
          "drug_sort"}},
        {"illness", {"id_illness", "shortname", "fullname"}},
        {"illness_icd", {"id_illness", "icd_code"}},
        {"illness_names", {"id_illness", "description", "type"}},
        {"illness_payments", {"id_illness_payment", "shortname", "fullname"}},
        {"likelihood_l",
         {"likelihoodid", "languagecode", "likelihooddesc", "likelihooddescription", "datetextmodified"}},
        {"local_molecule_name", {"moleculeid", "countrycode", "moleculenameid"}},
        {"molecule_name_l", {"moleculenameid", "moleculeid", "languagecode", "moleculename", "namesourcecode"}},
        {"observation_l", {"observationid", "languagecode", "observationnotes", "observationtext", "datetextmodified"}},
        {"package",
         {"package_id", "product_id", "form", "dosage", "package", "regnr", "id_presc", "id_payment",
          "single_prescription", "is_reimbursed", "price_full", "price_limit"}},
        {"package_active_substance", {"productline_id", "product_id", "package_id", "activesubstanceid"}},
        {"package_illness", {"package_id", "id_illness", "id_illness_payment", "price_patient"}},
        {"package_prices",
         {"package_id", "id_illness_1", "id_illness_payment_1", "id_illness_2", "id_illness_payment_2", "id_illness_3",
          "id_illness_payment_3", "price_full", "price_limit", "price_presc", "price_illness_1", "price_illness_2",
          "price_illness_3"}},
        {"payments", {"id_payment", "shortname", "fullname"}},
        {"precaution_l", {"precautionid", "languagecode", "precautionnotes", "precautiontext", "datetextmodified"}},
        {"prescriptions", {"id_presc", "shortname", "fullname"}},
        {"producer", {"producer_id", "company_id", "producer_name", "producer_name_2"}},
        {"severity", {"severityid", "severitydescen", "severityranking", "datetextmodified", "severitytypeid"}},
        {"severity_l", {"severityid", "languagecode", "severitydesc", "severitydescription", "datetextmodified"}},
    };
    return catalogue;
}

const PharmTable* FindPharmTable(const QString& name)
{
    for (const PharmTable& table : PharmCatalogue())
        if (name == QLatin1StringView(table.name))
            return &table;
    // With null the importer neither empties a table nor writes the rows that follow.
    return nullptr;
}

void TUBMTable::StartTable(const QString& name, const QString& keys)
{
    name_ = name;
    table_ = FindPharmTable(name);
    // A key is a whole name of the list: "atc_code" does not make "atc_code_2" a key.
    keys_.clear();
    // "package_id, id_illness," gives two keys: blanks around a name and empty parts are dropped.
    // An empty list leaves no key, and the importer then refuses updates and deletions.
    for (const QString& key : keys.split(u','))
        if (!key.trimmed().isEmpty())
            keys_ << key.trimmed();
    Clear();
}

void TUBMTable::Clear()
{
    operation_ = Operation::Insert;
    columns_.clear();
    values_.clear();
}

void TUBMTable::SetOperation(const QString& letter)
{
    operation_ = letter == u"U" ? Operation::Update : letter == u"D" ? Operation::Delete : Operation::Insert;
}

int TUBMTable::AddField(const QString& column, const QString& value)
{
    columns_ << column;
    // The list is rewritten before the general conversion, so an empty one stays empty and becomes
    // null. Columns and values grow together, because the importer pairs them by position.
    values_.push_back(PharmValue(column == u"icd_code" && name_ == u"illness_icd" ? IcdCodeArray(value) : value));
    return static_cast<int>(columns_.size()) - 1;
}

// One key column is enough; the importer's condition names just the keys that the row carries.
bool TUBMTable::HasKeyColumn() const
{
    for (const QString& column : columns_)
        if (IsKey(column))
            return true;
    return false;
}

Variant PharmValue(const QString& text)
{
    if (text.isEmpty())
        return Variant::Null();
    QString value = text;
    // The pairs are applied in this order, each to the result of the one before: "&#38;#181;"
    // first becomes "&#181;" and then "&micro;".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&#34;", "\""},       {"&#38;", "&"},       {"#lt#", "&lt;"},      {"#gt#", "&gt;"},
        {"&#181;", "&micro;"}, {"&#160;", "&nbsp;"}, {"&#224;", "&alpha;"}, {"&#223;", "&beta;"},
    };
    for (const auto& [written, stored] : kEntities)
        value.replace(QLatin1StringView(written), QLatin1StringView(stored));
    return value;
}

QString IcdCodeArray(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The outer two characters go, whatever they are: "[A%,B%]" leaves "A%,B%", and the quoted
    // commas make it {"A%","B%"}, PostgreSQL's notation for an array.
    QString inner = text.mid(1, text.size() - 2);
    inner.replace(QStringLiteral(","), QStringLiteral("\",\""));
    return "{\"" + inner + "\"}";
}
