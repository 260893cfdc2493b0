/*
 * Holds a copied visit in six in-memory tables, turns them into six texts and back, and reads or
 * deletes the templates that store such texts in schematy_wizyt. The constructor declares the
 * fields and then opens the tables empty; the copy counts as empty until texts are loaded or the
 * caller marks it filled. The order of the six texts is shared by ToTexts, FromTexts and the row
 * mapping in LoadVisitTemplates, so these three must change together. POZ services and name styles
 * each have a writer and a parser that must agree on their format.
 */
#include "settlement/logic/visits/visit_copy.h"

#include "core/app_context.h"
#include "data/datasets/dataset_routines.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"

#include <QRegularExpression>

namespace VisitCompletion {

namespace {

struct CopyField {
    // Not owned; the lists below point it at string literals.
    const char* name;
    FieldType type;
};

// The stored format of the templates: never reorder these lists; a new field goes at the end.
const std::vector<CopyField> kBasicFields = {
    {"RodzajDanychItemIndex", FieldType::Integer},
    {"tryb_przyj_skier", FieldType::String},
    {"ROZP", FieldType::String},
    {"ROZP_WSP1", FieldType::String},
    {"ROZP_WSP2", FieldType::String},
    {"ROZP_WSP3", FieldType::String},
    {"id_lek_prow", FieldType::Integer},
    {"dt_od", FieldType::DateTime},
    {"dt_opi_do", FieldType::DateTime},
    {"r_wizyty", FieldType::String},
    {"idk_jos", FieldType::String},
    {"kod_swiadcz", FieldType::String},
    {"kod_swiadcz_podtyp", FieldType::String},
    {"kod_swiadcz_wersja", FieldType::String},
    {"uprawnienia_po", FieldType::String},
    {"uprawnienie_po", FieldType::String},
    {"id_dok_inne", FieldType::Integer},
    {"umowa_nr_nfz", FieldType::String},
    {"tryb_przyj_amb", FieldType::String},
    {"id_sesja", FieldType::Integer},
    {"czy_rat_zycie", FieldType::Boolean},
    {"TYP_ZLEC", FieldType::String},
    {"INST_ZLEC", FieldType::Integer},
    {"ZLECAJACY", FieldType::Integer},
    {"KODRES8", FieldType::String},
    {"KODRES7", FieldType::String},
    {"DATA_ZLEC", FieldType::Date},
};

const std::vector<CopyField> kProcedureFields = {
    {"kod_proc", FieldType::String},
    {"krotnosc", FieldType::Integer},
    {"dt_wykon", FieldType::DateTime},
    {"dt_zakoncz", FieldType::DateTime},
    {"klasyf_proc", FieldType::String},
};

const std::vector<CopyField> kTestFields = {
    {"kod_badania", FieldType::String},
    {"nazwa_badania", FieldType::String},
    {"kod_nfz", FieldType::String},
    {"kod_mz", FieldType::String},
};

const std::vector<CopyField> kAmbulanceFields = {
    {"idk_ks_rat", FieldType::String},
    {"ks_rat_rok", FieldType::Integer},
    {"ks_rat_nr_rozsz", FieldType::Integer},
    {"rat_przycz_wyjazdu", FieldType::String},
    {"rat_zgon", FieldType::String},
    {"rat_nr_ksiegi", FieldType::String},
    {"rat_nr_powiadomienia", FieldType::String},
    {"rat_kod_zespolu", FieldType::String},
    {"rat_dt_przekaz_dysp", FieldType::DateTime},
    {"rat_dt_wyjazdu", FieldType::DateTime},
    {"rat_dt_przybycia", FieldType::DateTime},
    {"rat_dt_powiadomienia", FieldType::DateTime},
    {"rat_przyjecie", FieldType::String},
    {"rat_dt_zakoncz", FieldType::DateTime},
};

// Adds the fields in list order, which makes the list order the column order of the table.
void Declare(Dataset& table, const std::vector<CopyField>& fields)
{
    for (const CopyField& field : fields)
        table.AddField(field.name, field.type);
}

// Position fields are all declared as strings, including dates and amounts such as data_od and
// wartosc, so whoever fills or pastes them has to convert.
void DeclareTexts(Dataset& table, const std::vector<const char*>& fields)
{
    for (const char* field : fields)
        table.AddField(field, FieldType::String);
}

} // namespace

// The list also names fields that PositionFieldsNotPasted excludes, such as id_rozliczenia. They
// keep their place in the stored format and are left out only when pasting.
const std::vector<const char*>& CopiedPositionFields()
{
    static const std::vector<const char*> fields = {
        "id_rozliczenia", "nr_wersji", "fl_korekta", "id_rozl_kor", "id_opi", "idk_jos", "umowa_nr", "umowa_rok",
        "miesiac", "kod_pozycji", "kod_prod", "wyroznik", "kod_jedn", "id_tabeli_proc", "kod_proc", "data_od",
        "data_do", "status_potw", "ue_dok_osoba_st", "umiejsc_uslug", "dok_ue_podst_re", "status_osob",
        "kod_podstawy_real", "sygn_pisma_zgody", "czy_eksport", "czy_usuniete", "id_schematu", "dzien_podania",
        "typ_param", "wartosc_param", "nr_korekty", "czy_rat_zycie", "nr_generacji", "status_rozl", "podane_do_domu",
        "krotn_fakt", "koszt", "kwalif_uzy", "dawka", "spec_rozl", "waga_efekt", "umowa_cena", "krotnosc_schemat",
        "miesiac_schemat", "rok_rozl", "miesiac_rozl", "nr_inst_rum", "podst_ubezp", "id_dec", "id_rozliczenia_ps",
        "umiejsc_pow", "id_oper_akt_dok", "dializ_pac_typ", "dializ_wart_hem", "dializ_id_leku", "dializ_jed_miary",
        "dializ_ilosc_leku", "opieka_srod_barthel", "opieka_srod_zakw", "opieka_srod_opieka_do", "nfz_oc_status",
        "nfz_oc_nr_pisma", "krotnosc", "chem_masa", "chem_pow", "chem_liczba_dni", "kod_efekt", "nr_wersji_grupera",
        "doplata_pac", "kod_kasa_ch", "uzy_wprow", "uzy_mod", "dt_wprow", "dt_mod", "id_dok", "taryfa", "taryfa_dod",
        "wartosc", "kod_efekt_1", "kod_efekt_2", "v_status", "dokumenty_dod", "spo_skala_barthel",
        "spo_skala_glasgow", "kod_prod_handl", "ean", "fakt_zak",
    };
    return fields;
}

// Three of these names, nr_wersji_eksp, wer_kom_zatw and data_odb, are not in
// CopiedPositionFields, so code that uses this list must accept names that the copy does not have.
const std::vector<const char*>& PositionFieldsNotPasted()
{
    static const std::vector<const char*> fields = {
        "id_rozliczenia", "status_rozl", "rok_rozl", "miesiac_rozl", "nr_korekty", "nr_generacji", "nr_wersji",
        "nr_wersji_eksp", "wer_kom_zatw", "data_odb", "uzy_wprow", "dt_wprow", "uzy_mod", "dt_mod", "v_status",
    };
    return fields;
}

VisitCopy::VisitCopy()
{
    // Fields have to be declared before Clear, which opens the tables.
    Declare(basic, kBasicFields);
    Declare(procedures, kProcedureFields);
    DeclareTexts(positions, CopiedPositionFields());
    // The size covers the whole joined list and not a single service: at ten characters an entry,
    // 51 entries take 510 of the 512.
    pozServices.AddField("swiadcz_dod_poz", FieldType::String, 512);
    Declare(tests, kTestFields);
    Declare(ambulance, kAmbulanceFields);
    Clear();
}

// The empty flag is not consulted, so an empty copy is turned into texts as well.
VisitCopy::Texts VisitCopy::ToTexts()
{
    return {MemTableToText(basic),       MemTableToText(procedures), MemTableToText(positions),
            MemTableToText(pozServices), MemTableToText(tests),      MemTableToText(ambulance)};
}

void VisitCopy::FromTexts(const Texts& texts)
{
    // Text i is loaded into table i. The loop runs to the size of Texts, so enlarging that array
    // without adding a pointer here would read past the end.
    Dataset* tables[] = {&basic, &procedures, &positions, &pozServices, &tests, &ambulance};
    for (size_t i = 0; i < texts.size(); ++i)
        MemTableFromText(*tables[i], texts[i]);
    // Set even when all six texts are blank: IsEmpty tells whether something was loaded or marked
    // as filled, not whether the tables have rows.
    empty_ = false;
}

// Also the last step of the constructor, so the tables are open from the start and callers need
// not open them.
void VisitCopy::Clear()
{
    for (Dataset* table : {&basic, &procedures, &positions, &pozServices, &tests, &ambulance}) {
        table->Open();
        table->EmptyDataset();
    }
    empty_ = true;
}

// Services A, 5, 2 and B, 1, 1 become "A$5$2,B$1$1,". Nothing is escaped, so the values must not
// contain a dollar sign or a comma.
QString PozServicesText(const std::vector<PozServiceCount>& services)
{
    QString text;
    for (const PozServiceCount& service : services)
        text += service.type + "$" + service.code + "$" + service.count + ",";
    return text;
}

std::vector<PozServiceCount> ParsePozServices(const QString& text)
{
    std::vector<PozServiceCount> services;
    for (const QString& entry : text.split(',')) {
        // The writer ends each entry with a comma, so splitting leaves an empty last piece, which
        // is skipped here.
        if (entry.trimmed().isEmpty())
            continue;
        // QStringList::value gives an empty string for a missing part: "A$5" yields type A, code 5
        // and an empty count. The parts are not trimmed.
        const QStringList parts = entry.split('$');
        services.push_back({parts.value(0), parts.value(1), parts.value(2)});
    }
    return services;
}

std::vector<VisitTemplate> LoadVisitTemplates(int user)
{
    std::vector<VisitTemplate> templates;
    // A template marked T is listed only for its owner and one marked N for everybody; a row with
    // another value or null in czy_prywatny is not listed. The six text columns are put into the
    // array by position, in the order of ToTexts.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT id_schematu, nazwa, nazwa_html, dane_podstawowe, dane_procedury, dane_rozliczenia, dane_swiadcz_poz,
               dane_badania_poz, dane_ratownictwo, pomijaj_puste
          FROM schematy_wizyt
         WHERE (czy_prywatny = 'T' AND id_uzytkownika = :0) OR czy_prywatny = 'N'
         ORDER BY upper(nazwa))sql",
                                        user))
        templates.push_back({.id = row["id_schematu"].AsInt(),
                             .name = row["nazwa"].AsString(),
                             .styledName = row["nazwa_html"].AsString(),
                             .texts = {row["dane_podstawowe"].AsString(), row["dane_procedury"].AsString(),
                                       row["dane_rozliczenia"].AsString(), row["dane_swiadcz_poz"].AsString(),
                                       row["dane_badania_poz"].AsString(), row["dane_ratownictwo"].AsString()},
                             .skipEmpty = row["pomijaj_puste"] == "T"});
    return templates;
}

// Ids below 1 return false without a query; this covers 0, which stands for no default template.
bool DeleteVisitTemplate(int id)
{
    return id >= 1 && db::Execute(R"sql(DELETE FROM schematy_wizyt WHERE id_schematu = :0)sql", id) > 0;
}

QString StyledTemplateName(const QString& name, const TemplateStyle& style)
{
    // Each step wraps the result of the one before it, so the order of the conditions is the
    // nesting order.
    QString styled = name;
    if (style.bold)
        styled = QString("<B>%1</B>").arg(styled);
    if (style.italic)
        styled = QString("<I>%1</I>").arg(styled);
    if (style.underline)
        styled = QString("<U>%1</U>").arg(styled);
    // Both attributes are written even if only one colour is set, and the unset one reads back as
    // an empty string. Passing all three arguments in one call fills the placeholders at once, so
    // a percent marker inside the name is not replaced in turn.
    if (!style.textColour.isEmpty() || !style.backColour.isEmpty())
        styled = QString("<FONT bgcolor=\"%1\" color=\"%2\">%3</FONT>").arg(style.backColour, style.textColour, styled);
    return styled;
}

TemplateStyle ReadTemplateStyle(const QString& styledName)
{
    // The whitespace required before the attribute name keeps a search for color from matching
    // inside bgcolor. Without a match the capture is empty, which is the default colour.
    const auto attribute = [&](const char* name) {
        const QRegularExpression pattern(QString("<FONT[^>]*\\s%1=\"([^\"]*)\"").arg(name),
                                         QRegularExpression::CaseInsensitiveOption);
        return pattern.match(styledName).captured(1);
    };
    // A pair counts wherever it stands in the text, so the nesting order does not matter when
    // reading.
    const auto pair = [&](const char* tag) {
        return QRegularExpression(QString("<%1>.*</%1>").arg(tag), QRegularExpression::CaseInsensitiveOption)
            .match(styledName)
            .hasMatch();
    };
    return {.bold = pair("B"),
            .italic = pair("I"),
            .underline = pair("U"),
            .textColour = attribute("color"),
            .backColour = attribute("bgcolor")};
}

int GetDefaultVisitSchemeId()
{
    return TPF_SysAdmin_FunDod::GetDefaultVisitSchemeId();
}

void SetDefaultVisitSchemeId(int id)
{
    // Despite its name, the qualified GetDefaultVisitSchemeId is a setting object: calling it
    // reads the value and Save stores it. The qualification also keeps it apart from this
    // namespace's function of the same name.
    TPF_SysAdmin_FunDod::GetDefaultVisitSchemeId.Save(id);
}

} // namespace VisitCompletion
