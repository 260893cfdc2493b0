/*
 * Fills in a preprinted sick-note form in one of two editions. The constructor sets paper and
 * margins from the edition and the stored offsets and reads the note's row into note_; Build then
 * hands the sheet to the PlaceValues of the edition's class. Both take positions from a table and
 * fetch the texts through Value, which also holds back one field on the employer's copy.
 * DocumentKind and DocumentNumber work out the insured person's document from the same row.
 */
#include "office/prints/sick_notes/sick_note_printouts.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "office/forms/sick_notes/sick_note_rules.h"
#include "office/logic/print_settings.h"

using namespace report;

namespace {

constexpr Paper kSickNotePaper{210, 148};

/// The boxes are printed on the paper.
TQRDBTextExt Cells(double width)
{
    return {.boxWidth = width, .sides = Side::None};
}

// Top comes before left here, while the sheet takes left, top, width, so the loops swap them.
// Positions count from the margins, and a left of -0.5 starts just outside.
struct Boxes {
    const char* field;
    double top;
    double left;
    double width;
    double box; ///< 0: plain text
};

} // namespace

TrZwolnienieBase::TrZwolnienieBase(bool forEmployer, int note, int edition)
    : TqrRapBaseClear("Zwolnienie lekarskie"), edition_(edition)
{
    const SickLeaveOffsets offsets = TPF_Gabinet_FunDod::GetSickLeavePrintOffsets();
    const double left = offsets.left.ToDouble();
    const double top = offsets.top.ToDouble();
    // The offsets shift the whole print: in edition 2, a left offset of 2 and a top offset of -1
    // give margins of 17 and 31.
    setup_ = {.paper = kSickNotePaper,
              .margins = {15 + left, (edition == 2 ? 32 : 10) + top, edition == 1 ? 10.0 : 15.0, 10},
              .font = Tahoma(12)};
    versionLine_.reset();
    // Values come out ready for the boxes: dates as eight digits (5 March 2024 is 05032024), payer
    // and institution NIP without dashes, codes parted by spaces. The LEFT JOINs keep the note
    // when the doctor, the person cared for, the institution or the workplace is not found. The
    // workplace's NIP takes precedence only when wersja_form is '1'.
    note_ = db::FirstRow(R"sql(
        SELECT p.pesel, p.nazwisko, p.imie_1, p.ubezpieczony_w, p.nip, p.nr_dowosob, p.nr_paszport,
               to_char(p.data_ur, 'DDMMYYYY') AS data_ur_pac, p.kod_poczt, p.miasto, p.ulica, p.nr_domu, p.nr_lokalu,
               to_char(z.data_pocz, 'DDMMYYYY') AS data_pocz, to_char(z.data_konc, 'DDMMYYYY') AS data_konc,
               z.l_dni_zwol, z.l_dni_w_szpitalu, z.czy_moze_chodzic,
               replace(z.kod_niezd_do_pracy, ',', ' ') AS kod_niezdolnosci, z.nr_stat_choroby,
               o.opiekun_kod_pokrewienstwa, to_char(o.data_ur, 'DDMMYYYY') AS data_ur_podop,
               split_part(l.imie, ' ', 1) AS imie_lekarza, l.nazwisko AS nazwisko_lekarza, l.nr_prawa_zawodu,
               to_char(z.dt_wyst, 'DDMMYYYY') AS data_wyst, replace(i.nip, '-', '') AS nip_inst,
               replace(coalesce(CASE WHEN z.wersja_form = '1' THEN m.nip END, z.nip_platnika), '-', '')
                   AS nip_platnika,
               m.nazwa AS nazwa_platnika
          FROM zwol_lekar z
          JOIN pacjent p ON p.id_pac = z.id_pac
          LEFT JOIN lekarz l ON l.kod_uz_dbap = z.uzy_wyst
          LEFT JOIN pacjent o ON o.id_pac = z.id_pac_podop
          LEFT JOIN instytucja i ON i.id_inst = -1
          LEFT JOIN miejsca_pracy m ON m.id_miejsca_pracy = z.id_miejsca_pracy
         WHERE z.id_zwol_lekar = :0)sql",
                         note);
    forEmployer_ = forEmployer;
}

PrinterSettings TrZwolnienieBase::GetPrinterSettings() const
{
    // A tray setting that is not a number becomes 0 through toInt, and a negative one is raised to
    // 0.
    return {.printer = ReadSetting("SYSTEM.DRUKARKA\\ZWOLNIENIA", "USX"),
            .tray = std::max(0, ReadSetting("SYSTEM.DRUKARKA_ZAS\\ZWOLNIENIA", "US", "0").toInt()),
            .copies = copies};
}

QString TrZwolnienieBase::Value(const char* field) const
{
    // Without a row every field reads as empty. Both editions fetch nr_stat_choroby through here,
    // so this one test keeps it off the employer's copy.
    if (!note_ || (forEmployer_ && QLatin1StringView(field) == "nr_stat_choroby"))
        return {};
    return (*note_)[field].AsString();
}

QString TrZwolnienieBase::DocumentNumber() const
{
    // DocumentKind has to pass the same arguments, or the kind printed could belong to a different
    // document than the number.
    return SickNote::InsuredDocument(edition_, Value("pesel"), Value("nip"), Value("nr_dowosob"), Value("nr_paszport"))
        .number;
}

QString TrZwolnienieBase::DocumentKind() const
{
    return SickNote::InsuredDocument(edition_, Value("pesel"), Value("nip"), Value("nr_dowosob"), Value("nr_paszport"))
        .kind;
}

void TrZwolnienieBase::Build(Document& page)
{
    PlaceValues(page.Sheet().Font(Tahoma(12)));
}

void TrZwolnienieV1::PlaceValues(Band& sheet)
{
    static const Boxes kFields[] = {
        {"pesel", 3.7, -0.5, 60.3, 5.24},
        {"imie_1", 3.7, 68.8, 88.9, 5.24},
        {"nazwisko", 12.2, -0.5, 88.9, 5.21},
        {"ubezpieczony_w", 12.4, 173.6, 5.8, 5.82},
        {"data_pocz", 29.9, -0.5, 43.4, 5.24},
        {"data_konc", 29.6, 44.2, 44.5, 5.21},
        {"l_dni_zwol", 29.6, 93.7, 11.6, 5.24},
        {"l_dni_w_szpitalu", 29.6, 118.8, 11.6, 5.24},
        {"data_ur_pac", 29.6, 138.6, 55.0, 5.24},
        {"czy_moze_chodzic", 37.6, 13.8, 5.8, 5.64},
        {"kod_niezdolnosci", 37.6, 23.8, 47.1, 5.21},
        {"nr_stat_choroby", 37.6, 73.6, 11.6, 5.24},
        {"opiekun_kod_pokrewienstwa", 37.6, 108.2, 8.5, 5.82},
        {"data_ur_podop", 37.6, 138.6, 52.4, 5.24},
        {"imie_lekarza", 46.6, -0.8, 58.7, 5.24},
        {"nazwisko_lekarza", 55.6, -0.8, 145.5, 5.21},
        {"nr_prawa_zawodu", 64.3, -0.5, 52.7, 5.24},
        {"data_wyst", 64.3, 54.0, 41.0, 5.24},
        {"nip_inst", 64.3, 98.4, 60.3, 5.24},
        {"nip_platnika", 72.5, -1.1, 58.7, 5.29},
        {"nazwa_platnika", 72.5, 59.8, 96.6, 0},
        {"kod_poczt", 80.4, 0.3, 15.1, 0},
        {"miasto", 80.4, 24.9, 78.6, 0},
        {"ulica", 88.1, 0.5, 99.7, 0},
        {"nr_lokalu", 88.1, 136.0, 19.6, 0},
    };
    // A box of 0 prints running text; other widths space the characters to the form's boxes. The
    // eight digits of data_pocz take 8 * 5.24 = 41.9 of the 43.4 available.
    for (const Boxes& field : kFields)
        if (field.box > 0)
            sheet.Boxed({field.left, field.top, field.width}, Value(field.field), Cells(field.box));
        else
            sheet.Text({field.left, field.top, field.width}, Value(field.field));
    // Kept out of the table because it needs size 11, and the table has no column for a font.
    sheet.Text({110.6, 88.1, 19.6}, Value("nr_domu"), Size(11));
    sheet.Boxed({13.8, 21.2, 5.8}, DocumentKind(), Cells(5.82));
    sheet.Boxed({24.1, 21.2, 155.6}, DocumentNumber(), Cells(5.21));
}

void TrZwolnienieV2::PlaceValues(Band& sheet)
{
    static const Boxes kFields[] = {
        {"pesel", 3.7, 0.0, 55.0, 5.29},
        {"imie_1", 3.7, 70.1, 111.1, 5.27},
        {"nazwisko", 12.2, 0.3, 160.1, 5.27},
        {"ubezpieczony_w", 12.2, 174.6, 5.6, 5.82},
        {"data_ur_pac", 29.4, 0.0, 41.3, 5.27},
        {"miasto", 41.8, 29.9, 126.5, 5.27},
        {"ulica", 51.3, 0.0, 95.0, 5.27},
        {"nr_domu", 51.3, 100.0, 24.9, 5.27},
        {"nr_lokalu", 51.3, 129.9, 24.9, 5.27},
        {"data_pocz", 60.6, 0.0, 40.0, 5.27},
        {"data_konc", 60.6, 45.0, 40.0, 5.27},
        {"l_dni_w_szpitalu", 60.6, 90.0, 15.1, 5.27},
        {"czy_moze_chodzic", 60.6, 131.0, 5.6, 5.56},
        {"kod_niezdolnosci", 60.6, 145.0, 35.2, 5.27},
        {"nr_stat_choroby", 69.3, 12.4, 15.1, 5.27},
        {"opiekun_kod_pokrewienstwa", 69.3, 47.6, 5.0, 5.29},
        {"data_ur_podop", 69.3, 57.4, 40.0, 5.27},
        {"nip_platnika", 78.6, 0.0, 49.7, 5.27},
        {"nr_prawa_zawodu", 87.6, 0.0, 50.0, 5.27},
        {"data_wyst", 87.6, 55.0, 40.0, 5.27},
    };
    // Each row above has a box width over 0, so there is no plain-text branch; a row with 0 would
    // need the one from TrZwolnienieV1.
    for (const Boxes& field : kFields)
        sheet.Boxed({field.left, field.top, field.width}, Value(field.field), Cells(field.box));
    // The dash would take up a box of its own, so 00-950 is printed as 00950. The table prints
    // values unchanged, hence the separate call.
    sheet.Boxed({0.3, 41.8, 24.9}, Value("kod_poczt").remove(u'-'), Cells(5.27));
    sheet.Boxed({14.8, 20.9, 5.3}, DocumentKind(), Cells(5.82));
    sheet.Boxed({25.1, 20.9, 158.0}, DocumentNumber(), Cells(5.27));
}
