// DEKL as data: the declaration's read, the elements with the descriptions of their fields, and the marks of the
// declarations and of the report, in each version as the one before with what changed.
#include "payer_export/logic/dekl/dekl_exporter.h"

#include "core/app_context.h"
#include "data/db.h"

namespace {

// Short names keep one field to a row in the tables below; R marks a value the message cannot go
// without, O one that may be left out.
constexpr Need R = Need::Required;
constexpr Need O = Need::Optional;

/// Everything that the writers of a declaration read, for a batch of them.
std::vector<BatchRead> Reads()
{
    // One read serves every version, since the later formats copy it unchanged. The `LEFT JOIN`s,
    // with their extra conditions in `ON` rather than `WHERE`, keep a declaration whose related
    // row is absent and leave those columns null. A null `kapitacja` gives 'T', as only '0' gives
    // 'N'; a null `podtyp_dekl` gives 'N'. The lateral join takes one unit code valid in the
    // month, so overlapping ranges do not double a declaration: in month 5, ranges 1-6 and 4-12
    // both match and 1-6 wins by its lower `miesiac_od`.
    return {{"deklaracje", R"sql(
        SELECT d.lid_dekl, d.nr_inst_rum, d.nr_wersji, d.d_podpisania, d.d_wycof, d.typ_dekl, d.st_deklar,
               d.podtyp_dekl, d.id_pers, d.d_urodz, d.ms_typ_szkoly, d.pesel, d.status_nr_pesel, d.plec, d.imie,
               d.imie_2, d.nazwisko, d.nazwisko_cz2, d.ms_czy_prof_fluor, d.typ_podopiecz,
               CASE WHEN d.kapitacja = '0' THEN 'N' ELSE 'T' END AS kapitacja,
               CASE WHEN d.podtyp_dekl IN ('P', 'W') THEN 'T' ELSE 'N' END AS dekl_zsw,
               upper(l.imie) AS lek_imie, upper(l.nazwisko) AS lek_nazwisko, l.nr_prawa_zawodu AS lek_nr_prawa_zawodu,
               l.pesel AS lek_pesel, l.r_personelu AS lek_r_personelu,
               p.kod_poczt AS pac_kod_poczt, p.miasto AS pac_miasto, p.ulica AS pac_ulica, p.nr_domu AS pac_nr_domu,
               p.nr_lokalu AS pac_nr_lokalu, p.kod_teryt AS pac_kod_teryt,
               p.opiekun_pesel, p.nr_dowosob, p.nr_pac_ue, p.nr_paszport,
               dz.adr_kod_poczt AS zamr_adr_kod_poczt, dz.adr_miejsc AS zamr_adr_miejsc,
               dz.adr_ulica AS zamr_adr_ulica, dz.adr_nr_domu AS zamr_adr_nr_domu,
               dz.adr_nr_lokalu AS zamr_adr_nr_lokalu, dz.adr_kod_gminy AS zamr_adr_kod_gminy,
               ue.form_nr AS ue_form_nr, i.umowa_nr AS inne_umowa_nr, sz.regon AS sz_regon,
               tp.kod_dod AS podop_kod_dod, j.kod_res_7 AS kod_resort57, j.kod_nfz
          FROM poz_deklaracja d
          LEFT JOIN lekarz l ON l.id_lekarza = d.id_pers
          LEFT JOIN pacjent p ON p.id_pac = d.id_pac_podop
          LEFT JOIN poz_dekl_zamr dz ON dz.lid_dekl = d.lid_dekl
          LEFT JOIN dokument_ue ue ON ue.dok_rodzaj = 'P' AND ue.id_dok_ue = d.id_dok_ue
          LEFT JOIN inne_ubezp i ON i.id_ubezp = d.id_ubezp
          LEFT JOIN ms_szkola sz ON sz.id_szkoly = d.ms_id_szkoly
          LEFT JOIN poz_typ_podop tp ON tp.typ_podop = d.typ_podopiecz
          LEFT JOIN LATERAL (
                SELECT k.kod_res_7, k.kod_nfz FROM jos_kody_nfz k
                 WHERE k.idk_jos = d.idk_jos_zloz AND k.rok = :rok::integer
                   AND :miesiac::integer BETWEEN k.miesiac_od AND k.miesiac_do
                 ORDER BY k.miesiac_od, k.kod_nfz LIMIT 1) j ON true
         WHERE d.lid_dekl = ANY(:0))sql",
             "lid_dekl"}};
}

// The base table of elements, which the later versions patch by element and field name, so
// renaming an entry here also means changing the `With` and `Reshaped` calls below.
ElementTable Elements211()
{
    // A field that names a column, such as `id-dekl` with `lid_dekl`, is tied to the declaration's
    // read, so its alias there must match. Fields without one, such as `plec` or the whole of
    // `adres`, depend on a choice or a check and get their value from the writers. `id-pacj-dekl`
    // has no fields, only error texts: a general one under the empty key and one for a newborn.
    return {{
        {"spraw-rozlicz-dekl-poz",
         {{"nfz:umowa", 0, R, "", "identyfikatora umowy z płatnikiem"},
          {"rok", 0, R, "", "roku, którego dotyczy sprawozdanie"},
          {"miesiac", 0, R, "", "miesiąca, którego dotyczy sprawozdanie"},
          {"nfz:kategoria-spr"},
          {"wersja", 0, R, "", "numeru wersji danych"},
          {"nfz:zakres-dekl"}}},
        {
            "dekl-poz",
            {{"id-inst", 0, O, "", nullptr, "nr_inst_rum"},
             {"id-dekl", 0, R, "", "identyfikatora deklaracji", "lid_dekl"},
             {"wersja", 0, R, "", "numeru wersji danych deklaracji", "nr_wersji"},
             {"data-zloz", 0, R, "", "daty złożenia deklaracji wyboru", "d_podpisania", ValueKind::Date},
             {"nfz:data-wycof", 0, O, "", nullptr, "d_wycof", ValueKind::Date},
             {"typ-dekl", 0, R, "", "typu deklaracji", "typ_dekl"},
             {"nfz:dekl-zsw", 0, O, "", nullptr, "dekl_zsw"},
             {"nfz:kapitacja", 0, O, "", "Czy deklaracja jest podstawa płatności (kapitacyjna metoda finansowania)S",
              "kapitacja"}},
        },
        {"personel-dekl", {{"typ"}, {"wartosc"}}},
        {"pacjent-dekl"},
        {"id-pacj-dekl",
         {},
         nullptr,
         {{"", "identyfikatora pacjenta (PESEL, potwierdzenie formularza typu E lub numer umowy o inne ubezpieczenie)"},
          {"noworodek", "niezgodny status numeru PESEL z numerem PESEL u noworodka"}}},
        {"noworodek"},
        {"pesel", {{"pesel"}}},
        {"posw-druku-e", {{"posw-druku-e"}}},
        {"umowa-ubezp-ind", {{"nr-umowy"}}},
        {"pacjent-stat",
         {{"data-urodz", 0, R, "", "daty urodzenia pacjenta", "d_urodz", ValueKind::Date},
          {"plec", 0, R, "", "płci pacjenta"}}},
        {"dane-osob",
         {{"imie", 0, R, "", "imienia pacjenta", "imie"},
          {"imie2", 0, O, "", nullptr, "imie_2"},
          {"nazwisko", 0, R, "", "nazwiska pacjenta", "nazwisko"},
          {"nazwisko2", 0, O, "", nullptr, "nazwisko_cz2"}}},
        {"adres",
         {{"kod-pocztowy"},
          {"miejscowosc", 0, O, "", "miejscowości w adresie zamieszkania"},
          {"ulica"},
          {"nr-domu", 0, O, "", "numeru domu w adresie zamieszkania"},
          {"nr-lok"},
          {"nfz:teryt"}}},
        {"nfz:med-szkolna",
         {{"prof-fluor", 0, O, "", "informacji o objęciu ucznia profilaktyką fluorkową"},
          {"typ-szkoly-plat", 0, O, "", "kategorii podopiecznego dla medycyny szkolnej"},
          {"regon", 0, O, "", "numeru REGON szkoły"},
          {"rodzaj-szkoly", 0, O, "", "rodzaju szkoły"}}},
        {"nfz:dane-dod-dekl", {{"typ-podopiecz", 0, O, "", "typu podopiecznego"}}},
        {"nfz:pozycja-umowy",
         {{"prod-kontr", 0, O, "", "kodu zakresu świadczeń wg słownika płatnika"},
          {"prod-jedn", 0, O, "", "kodu świadczenia wg katalogu płatnika"}}},
    }};
}

// The marks hold for every version, as no later format replaces them. In their SQL `t` is the
// table's row and `m` the values handed over with its key.
std::vector<MarkSpec> Marks()
{
    // `m_exp` takes the moment handed in as `chwila`, while `m_mod` takes the database's own
    // clock, which in PostgreSQL stands still within a transaction. The two can therefore differ
    // on the same declaration.
    return {
        // The declarations come signed by the statement, which looks the account up once for all of them.
        {"poz_deklaracja",
         "poz_deklaracja",
         "lid_dekl",
         {{"chwila", "timestamp"}},
         {{"st_exp", "'W'"},
          {"m_exp", "m.chwila"},
          {"m_mod", "localtimestamp"},
          {"uzy_mod", "(SELECT get_dbap_user())"}},
         "",
         "t.st_exp = 'W'",
         true},
        // The report's version is the one that the message carries.
        {"sprawozdanie",
         "poz_sprawozdania",
         "lid_sprawozdania",
         {{"wersja", "integer"}},
         {{"st_exp", "'W'"}, {"dt_exp", "current_date"}, {"nr_wersji", "m.wersja"}},
         "",
         "t.st_exp = 'W'"},
    };
}

/// The contract's number, typed or chosen among the contracts of the working year.
FilterSpec ContractFilter()
{
    // The working year is read inside a lambda because the formats are static and built once; read
    // directly, it would stay at the year of the first use even after the user moved to another
    // one.
    return {.code = "NR_UMOWY",
            .caption = "Nr umowy",
            .control = FilterControl::Chosen,
            .dictionary = "QOLT&PS_UMOWY^POZAOS",
            .dictionaryParameter = [] { return QString::number(AppCtxGeneral().GetWorkYear()); },
            .maxLength = 24,
            .chosen = TEksportDEKL_base::OnContractChosen,
            .label = "Umowa nr"};
}

// Returns a fresh value on each call, so 3;1.2 can start from its own copy and change it without
// touching the format of 2;1.1.
ExportFormat Describe211()
{
    // `lid_dekl` is the unit's key here, the key column of the read and the key of the
    // declaration's mark, and the three must stay the same. The choices of `ZAK_DEKL` are ordered:
    // the position chosen, 0 to 3 with 0 at the start, is the index that `GetScopeCode` turns into
    // a code, so a new choice must not be put between them.
    return {
        .type = "DEKL",
        .version = "2",
        .subVersion = "1.1",
        .packageExtension = ".pdx",
        .mailKey = "SYSTEM.NFZMail\\AdresRozl_POZ",
        .nfzSchema = {"SYSTEM.NFZxsd\\DEKL_NFZ", "SX"},
        .messageSchema = {"SYSTEM.NFZxsd\\DEKL", "SX"},
        .fileName = "{branch}R_{provider}_{year}{month2}_{list}_{number}",
        .filters = {ContractFilter(),
                    MonthFilter(),
                    {"ZAK_DEKL",
                     "Zakres deklaracji",
                     FilterControl::Choice,
                     [] { return Variant(0); },
                     {"sprawozdanie całościowe", "sprawozdanie przyrostowe", "eksportuj niepotwierdzone",
                      "sprawozdanie całościowe oprócz potwierdzonych wycofanych deklaracji"}},
                    {"LIST_DEKL", "Listy aktywne", FilterControl::Checks,
                     [] {
                         // Starts with every list checked: codes A and B give "A,B". `string_agg`
                         // over an empty table yields null, which `coalesce` turns into an empty
                         // text. The query sits in a lambda so that it runs when the value is
                         // asked for, not once when the static format is built.
                         return Variant(db::Scalar<QString>(R"sql(
                             SELECT coalesce(string_agg(kod_listy, ',' ORDER BY kod_listy), '') FROM poz_typ_dekl)sql"));
                     },
                     {}, "QOLT&POZ_TYP_DEKL"}},
        .unitKey = "lid_dekl",
        .reads = Reads(),
        .elements = Elements211(),
        .marks = Marks(),
        // A declaration is a small unit: a larger batch keeps the statements below one for a hundred of them.
        .batchSize = 1000,
        // The frame is checked before anything is written, whatever the validation option.
        .frameCheck = FrameCheck::Always,
        .counts = {.noun = "deklaracji", .none = "", .selected = false},
        .markingNotice = "Trwa aktualizacja deklaracji...",
        .closingNotice = "Trwa zapisywanie deklaracji...",
    };
}

} // namespace

const ExportFormat& TEksportDEKL_base::Format211()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // C++ guarantees that the initialisation runs once even when threads meet here.
    static const ExportFormat format = Describe211();
    return format;
}

const ExportFormat& TEksportDEKL_3_1_2::Format312()
{
    static const ExportFormat format = [] {
        ExportFormat format = Describe211();
        format.version = "3";
        format.subVersion = "1.2";
        // Undoes the base's `Always`. 4;1.4 and 5;1.5 are copied from this format and inherit this
        // setting, as well as `whole`, so a change here reaches them too.
        format.frameCheck = FrameCheck::Never;
        format.whole = true;
        // Always the whole report of every list: the scope has no say, and the lists are all of them.
        std::erase_if(format.filters,
                      [](const FilterSpec& filter) { return filter.code == std::string_view("ZAK_DEKL"); });
        // The filter loses only its control and is not erased like the scope, because its starting
        // value still supplies the codes of all the lists.
        for (FilterSpec& filter : format.filters)
            if (filter.code == std::string_view("LIST_DEKL"))
                filter.control = FilterControl::None;
        // The root element keeps `nfz:umowa`, `rok`, `miesiac` and `wersja` in that order; the
        // other elements are carried over as they are.
        format.elements = format.elements.With(
            {Reshaped(format.elements["spraw-rozlicz-dekl-poz"], {}, {"nfz:kategoria-spr", "nfz:zakres-dekl"})});
        return format;
    }();
    return format;
}

const ExportFormat& TEksportDEKL_4_1_4::Format414()
{
    // Works on a copy of 3;1.2, so whatever is not assigned below, such as the read, the marks and
    // the batch size, comes from there.
    static const ExportFormat format = [] {
        ExportFormat format = TEksportDEKL_3_1_2::Format312();
        format.version = "4";
        format.subVersion = "1.4";
        format.recipientSystemId = false;
        format.counts.selected = true;
        format.fileName = "{branch}R_{provider}_{year}{month2}_{list}_{number}";
        // The filters are replaced as a whole: the inherited list filter has no control and stands
        // for all the lists, while this version needs exactly one chosen. It has no starting
        // value, so the user must pick it.
        format.filters = {ContractFilter(),
                          {"LIST_DEKL", "Lista aktywna", FilterControl::Choice, {}, {}, "QOLT&POZ_TYP_DEKL"},
                          MonthFilter()};
        // The outer group comes first. One list with two staff members and five declarations gives
        // one `deklaracje`, two `personel-dekl` inside it and five `dekl-poz` shared between them.
        // This is why `WriteStaff` is empty in this version.
        format.groups = {{"deklaracje", "typ_dekl"}, {"personel-dekl", "id_pers"}};
        // An element named here takes the place of its namesake, and a new one such as
        // `deklaracje` is added. The root is written out in full because its order changes too.
        // `pers_pesel` and `pers_npwz` are not columns of the batch read, so the selection must
        // return them under these names. In `adres`, `teryt` follows `nr-lok` in place of
        // `nfz:teryt`. The old table is still intact while `Reshaped` reads it, since the
        // assignment comes last.
        format.elements = format.elements.With({
            {"spraw-rozlicz-dekl-poz",
             {{"nfz:id-inst"},
              {"id-spraw", 0, R, "", "identyfikatora sprawozdania"},
              {"wersja", 0, R, "", "numeru wersji danych"},
              {"rok", 0, R, "", "roku, którego dotyczy sprawozdanie"},
              {"miesiac", 0, R, "", "miesiąca, którego dotyczy sprawozdanie"},
              {"nfz:umowa", 0, R, "", "identyfikatora umowy z płatnikiem"}}},
            {"deklaracje", {{"typ-dekl", 0, R, "", "typu deklaracji", "typ_dekl"}}},
            // The staff member's numbers as the list wants them, chosen by the selection.
            {"personel-dekl", {{"pesel", 0, O, "", nullptr, "pers_pesel"}, {"npwz", 0, O, "", nullptr, "pers_npwz"}}},
            {
                "dekl-poz",
                {{"id-dekl", 0, R, "", "identyfikatora deklaracji", "lid_dekl"},
                 {"data-zloz", 0, R, "", "daty złożenia deklaracji wyboru", "d_podpisania", ValueKind::Date},
                 {"id-kom-org", 0, O, "000", "identyfikatora korórki organizacyjnej, w której złożono deklarację",
                  "kod_resort57"}},
            },
            {"noworodek", {{"typ-id"}, {"id-osoby", 0, O, "", "identyfikatora rodzica albo opiekuna dla noworodka"}}},
            Reshaped(format.elements["adres"], {{"nr-lok", {"teryt"}}}, {"nfz:teryt"}),
        });
        return format;
    }();
    return format;
}

const ExportFormat& TEksportDEKL_4_1_4::Format515()
{
    // Starts from 4;1.4, so a correction made there also applies here unless the element is
    // reshaped below.
    static const ExportFormat format = [] {
        ExportFormat format = TEksportDEKL_4_1_4::Format414();
        format.version = "5";
        format.subVersion = "1.5";
        // Only an alias of the table being replaced: it serves the calls on the right-hand side,
        // and after the assignment it shows the new table, not the earlier one.
        const ElementTable& before = format.elements;
        // `dekl-poz` becomes `id-dekl`, `data-zloz`, `nfz:id-tech-kom-org`. The new field is
        // required where `id-kom-org` was optional, so a declaration whose unit has no code for
        // the month, acceptable in 4;1.4, lacks a required value here. The surname is limited to
        // 60 and stands after `imie2`.
        format.elements = before.With({
            Reshaped(before["dekl-poz"],
                     {{"data-zloz",
                       {"nfz:id-tech-kom-org", 0, R, "", "identyfikatora technicznego komórki organizacyjnej",
                        "kod_nfz"}}},
                     {"id-kom-org"}),
            // A shorter surname, and no second part of it.
            Reshaped(before["dane-osob"], {{"imie2", {"nazwisko", 60, R, "", "nazwiska pacjenta", "nazwisko"}}},
                     {"nazwisko", "nazwisko2"}),
        });
        return format;
    }();
    return format;
}
