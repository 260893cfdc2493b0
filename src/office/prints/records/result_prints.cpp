/*
 * Prints one result of a diagnostic test, a laboratory test or a consultation on A4, A5 or in
 * prescription size. The kind picks the title, name heading and query in TraitsOf, and the format
 * picks paper and margins in SetupOf. Build runs the query with the result's id and lays out the
 * row, so all three queries have to return the same column names. The prescription format also
 * changes the printer kind and the head of the page.
 */
#include "office/prints/records/result_prints.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/logic/print_settings.h"
#include "patients/logic/address.h"

using namespace report;

namespace {

constexpr Switch IsPrescriptionLandscape = TPF_SysAdmin_FunDod::IsRxLandscape;

struct KindTraits {
    const char* title;
    const char* nameHeading;
    /// :0 is the result.
    const char* sql;
};

KindTraits TraitsOf(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Diagnostic:
        // The LEFT JOIN keeps a result whose test has no row in badania_diag; the name stored with
        // the result is then printed.
        return {"Wynik badania diagnostycznego", "Nazwa:", R"sql(
            SELECT p.kod_poczt, p.miasto, p.nr_domu, p.nr_lokalu, p.pesel, p.telefon, p.ulica,
                   CAST(concat_ws(' ', p.imie_1, p.imie_2, p.nazwisko) AS varchar(80)) AS pac_nii,
                   COALESCE(b.nazwa, w.nazwa) AS nazwa, w.data_wykonania, w.opis,
                   (SELECT CAST('Wydrukował: ' || u.nazwisko || ' ' || u.imiona AS varchar(80))
                      FROM dbap_uzytkownicy u WHERE u.kod = get_dbap_user()) AS uzytkownik
              FROM wyniki_badania_diag w
              JOIN pacjent p ON p.id_pac = w.id_pac
              LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
             WHERE w.id_wyniku = :0)sql"};
    case ResultKind::Laboratory:
        return {"Wynik badania laboratoryjnego", "Nazwa:", R"sql(
            SELECT p.kod_poczt, p.miasto, p.nr_domu, p.nr_lokalu, p.pesel, p.telefon, p.ulica,
                   CAST(concat_ws(' ', p.imie_1, p.imie_2, p.nazwisko) AS varchar(80)) AS pac_nii,
                   w.nazwa, w.data_wykonania, w.opis,
                   (SELECT CAST('Wydrukował: ' || u.nazwisko || ' ' || u.imiona AS varchar(80))
                      FROM dbap_uzytkownicy u WHERE u.kod = get_dbap_user()) AS uzytkownik
              FROM wyniki_badania_lab w JOIN pacjent p ON p.id_pac = w.id_pac
             WHERE w.id_wyniku = :0)sql"};
    case ResultKind::Consultation:
        break;
    }
    // The name looked up for kod_poradni comes first, and the one in the result row is used when
    // the lookup gives null.
    return {"Wynik konsultacji", "Poradnia:", R"sql(
        SELECT p.kod_poczt, p.miasto, p.nr_domu, p.nr_lokalu, p.pesel, p.telefon, p.ulica,
               CAST(concat_ws(' ', p.imie_1, p.imie_2, p.nazwisko) AS varchar(80)) AS pac_nii,
               COALESCE(slu_nazwa('QOLT', 'PORADNIA_SPEC', w.kod_poradni), w.nazwa) AS nazwa, w.data_wykonania, w.opis,
               (SELECT CAST('Wydrukował: ' || u.nazwisko || ' ' || u.imiona AS varchar(80))
                  FROM dbap_uzytkownicy u WHERE u.kod = get_dbap_user()) AS uzytkownik
          FROM wyniki_konsultacje w JOIN pacjent p ON p.id_pac = w.id_pac
         WHERE w.id_wyniku = :0)sql"};
}

PageSetup SetupOf(ResultFormat format)
{
    switch (format) {
    case ResultFormat::A4:
        return {.paper = kA4, .margins = 5};
    case ResultFormat::A5:
        return {.paper = kA5, .margins = 5};
    case ResultFormat::Prescription:
        break;
    }
    // The paper is turned before the margins are worked out, since PrescriptionPlacement measures
    // from the width and height it is given.
    const Paper paper = IsPrescriptionLandscape() ? Landscape(kA4) : kA4;
    return {.paper = paper, .margins = PrescriptionPlacement(paper)};
}

} // namespace

Margins PrescriptionPlacement(Paper paper)
{
    const PrescriptionDimensions dimensions = TPF_Gabinet_FunDod::GetPrescriptionPrintDimensions();
    const double width = dimensions.width.ToDouble();
    const double margin = dimensions.margin.ToDouble();
    // With a height of 200 and a margin of 5 on upright A4 this is 297 - 200 + 5 = 102, so the
    // body runs from 5 to 195, inside the prescription's own margins.
    const double bottom = paper.height - dimensions.Height().ToDouble() + margin;
    switch (dimensions.placement) {
    case PrescriptionDimensions::Placement::Right:
        // A width of 100 and a margin of 5 on a sheet 210 wide give 115 on the left and 5 on the
        // right, which leaves 90 to print on.
        return {paper.width - width + margin, margin, margin, bottom};
    case PrescriptionDimensions::Placement::Centre: {
        // Half of the unused width goes to each side: 5 + (210 - 100) / 2 = 60.
        const double side = margin + (paper.width - width) / 2;
        return {side, margin, side, bottom};
    }
    case PrescriptionDimensions::Placement::Left:
        break;
    }
    return {margin, margin, paper.width - width + margin, bottom};
}

TrWynikBadania::TrWynikBadania(ResultKind kind, int result, ResultFormat format)
    : TqrRapBase(TraitsOf(kind).title), kind_(kind), result_(result), format_(format)
{
    setup_ = SetupOf(format);
}

PrinterKind TrWynikBadania::GetPrinterKind() const
{
    return format_ == ResultFormat::Prescription ? PrinterKind::Prescription : TqrRapBase::GetPrinterKind();
}

void TrWynikBadania::BuildTop(Document& page)
{
    if (format_ != ResultFormat::Prescription)
        return TqrRapBase::BuildTop(page);
    // The stamp's first line leaves room for the stamp of the clinic that the form may carry.
    const QStringList stamp = StampRows();
    Band& head = page.Band().Padding(3);
    // With no stamp rows, value(0) gives an empty string and mid(1) an empty list, so neither
    // needs a check.
    head.Wrapped({0, 0, page.Width() - 16}, stamp.value(0), Arial(8) | kBold).Wrapped(stamp.mid(1).join(u'\n'));
    head.Wrapped({0, head.Bottom() + 2}, GetReportTitle(), Arial(11) | kBold | kCentre);
}

void TrWynikBadania::BuildBottom(Document& page)
{
    // The page number is left out: a result has one page as a rule, and the version line does for the rest.
    TqrRapBaseClear::BuildBottom(page);
}

void TrWynikBadania::Build(Document& page)
{
    const KindTraits traits = TraitsOf(kind_);
    const auto row = db::FirstRow(traits.sql, result_);
    // Without a row the body stays empty; the top and the bottom have their own methods and do not
    // depend on it.
    if (!row)
        return;
    const db::Row& r = *row;
    page.Band(5).Labelled({}, "Pacjent:", r["pac_nii"]);
    page.Band(5).Labelled({}, "Adres:", TPF_Pacjent_FunDod::FormatAddress(Address::Of(r)));
    Band& ids = page.Band(5).Labelled({0, 0, 50}, "PESEL:", r["pesel"]);
    // The telephone shares the band with the PESEL, starting 2 past its 50 wide column. When it is
    // blank, its label is dropped too.
    if (!r["telefon"].IsBlank())
        ids.Labelled({52}, "Telefon:", r["telefon"]);
    page.Band(3);
    page.Band(5).Labelled({}, traits.nameHeading, r["nazwa"]);
    page.Band(5).Labelled({}, "Data wykonania:", r["data_wykonania"]);
    page.Band(3);
    page.Band(5).Heading({}, "Opis:").Wrapped(r["opis"]);
    page.Band(12).Text({page.Width() / 2, 7, page.Width() / 2}, r["uzytkownik"]);
}

std::unique_ptr<TqrRapBaseClear> CreateResultReport(ResultKind kind, int format, int result)
{
    // The number is cast straight to ResultFormat, so this range follows the order of the enum: 0
    // is A4, 1 is A5, 2 is Prescription. Other numbers give null, which the caller has to check
    // for.
    if (format < 0 || format > 2)
        return nullptr;
    return std::make_unique<TrWynikBadania>(kind, result, ResultFormat(format));
}
