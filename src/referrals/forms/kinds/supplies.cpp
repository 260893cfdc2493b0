/*
 * Implements two orders for medical supplies, one for a single issue and one for chosen months of
 * the year. Both read the same query, show the same common block and take the same basic defaults,
 * and both keep their details in skier_zaopatrzenie. The single order adds the kind of
 * dysfunction, the side and the lens values. The monthly order adds twelve boxes, which are stored
 * as one array and therefore need their own saving step after the ordinary columns.
 */
#include "referrals/forms/kinds/supplies.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/logic/diagnoses.h"
#include "referrals/prints/supplies_print.h"

using namespace ui;

namespace {

// Detail columns common to both orders. Each is also selected by kOrderQuery and edited in Common,
// so a new one has to be added in all three places.
const QStringList kItemColumns = {"id_przedm", "liczba_sztuk", "dokument_upraw", "nr_ewidencyjny"};

// Builds the lens column names from their parts, in the pattern the lens rows of Build use too.
// Two distances, each with two eyes of four values and one pupil distance, give 2 * (2 * 4 + 1) =
// 18 names, from socz_dal_prawe_sfera to socz_bliz_odl_zrenic.
QStringList LensFields()
{
    QStringList fields;
    for (const char* distance : {"dal", "bliz"}) {
        for (const char* eye : {"prawe", "lewe"})
            for (const char* value : {"sfera", "cylinder", "os", "pryzma"})
                fields << QString("socz_%1_%2_%3").arg(distance, eye, value);
        // Outside the eye loop, because the pupil distance belongs to the pair of eyes and is
        // stored once for each distance.
        fields << QString("socz_%1_odl_zrenic").arg(distance);
    }
    return fields;
}

/// What both orders show above their own part.
Element Common(const QString& itemCaption, const QString& dictionary, int visit)
{
    // The names dtData, edRozpoznanie, edPrzedmiot and edLiczba are the ones both ValidateKind
    // methods point to, so renaming a control here affects both orders.
    return Column{
        Form{
            {"Data zlecenia:", Date{"dt_wystawienia"}.Named("dtData")},
            {"Nazwa i numer dokumentu potwierdzającego\nprawo do świadczeń / dodatkowe uprawnienia:",
             Text{"dokument_upraw"}.MaxLength(100)},
            {"Numer ewidencyjny:", Text{"nr_ewidencyjny"}.MaxLength(20).Width(22)},
            {"Rozpoznanie:", Lookup{"kod_ch", "QOLT&KOD_CHOR^OPI"}.Params(QString::number(visit), "1").Named("edRozpoznanie")},
            {itemCaption, Lookup{"id_przedm", dictionary}.Named("edPrzedmiot")},
            {"Liczba sztuk:", Number{"liczba_sztuk"}.Min(1).Max(999).Width(5).Named("edLiczba")},
            {"Dodatkowe\ninformacje:", Memo{"tresc"}.Lines(3)},
        },
    };
}

// The left join keeps the referral's row even when it has no detail row yet. The temporary
// dysfunction is not stored but computed as the negation of the permanent one. PostgreSQL arrays
// count from 1, so miesiace[1] is January; coalesce turns a missing array or element into an
// unticked box.
const char* const kOrderQuery = R"sql(
    SELECT s.dt_wystawienia, s.id_skier, s.kod_ch, s.nr_umowy, s.status,
           skier_tekst(s.id_skier, 'ZID') AS tresc,
           z.id_przedm, z.liczba_sztuk, z.dokument_upraw, z.nr_ewidencyjny, z.czy_dysfunkcja_trwala,
           NOT z.czy_dysfunkcja_trwala AS czy_dysf_czasowa, z.czy_zaopatrz_prawostronne, z.czy_zaopatrz_lewostronne,
           z.socz_dal_prawe_sfera, z.socz_dal_prawe_cylinder, z.socz_dal_prawe_os, z.socz_dal_prawe_pryzma,
           z.socz_dal_lewe_sfera, z.socz_dal_lewe_cylinder, z.socz_dal_lewe_os, z.socz_dal_lewe_pryzma,
           z.socz_dal_odl_zrenic, z.socz_bliz_prawe_sfera, z.socz_bliz_prawe_cylinder, z.socz_bliz_prawe_os,
           z.socz_bliz_prawe_pryzma, z.socz_bliz_lewe_sfera, z.socz_bliz_lewe_cylinder, z.socz_bliz_lewe_os,
           z.socz_bliz_lewe_pryzma, z.socz_bliz_odl_zrenic,
           coalesce(z.miesiace[1], false) AS czy_styczen, coalesce(z.miesiace[2], false) AS czy_luty,
           coalesce(z.miesiace[3], false) AS czy_marzec, coalesce(z.miesiace[4], false) AS czy_kwiecien,
           coalesce(z.miesiace[5], false) AS czy_maj, coalesce(z.miesiace[6], false) AS czy_czerwiec,
           coalesce(z.miesiace[7], false) AS czy_lipiec, coalesce(z.miesiace[8], false) AS czy_sierpien,
           coalesce(z.miesiace[9], false) AS czy_wrzesien, coalesce(z.miesiace[10], false) AS czy_pazdziernik,
           coalesce(z.miesiace[11], false) AS czy_listopad, coalesce(z.miesiace[12], false) AS czy_grudzien
      FROM skierowanie s
      LEFT JOIN skier_zaopatrzenie z ON z.id_skier = s.id_skier
     WHERE s.id_skier = :idskier)sql";

void OrderDefaults(TfSkierowanieBase& form, int visit)
{
    // The order is dated by the start of the visit, not by the day of typing, so an order written
    // up later still carries the visit's date.
    form.Field("dt_wystawienia") = db::Scalar<QDate>(R"sql(SELECT dt_od::date FROM opieka WHERE id_opi = :0)sql", visit);
    const QString code = TPF_Gabinet_FunDod::GetDiagnosisCode(visit);
    // Without a diagnosis in the visit the field is left untouched, and ValidateKind then asks for
    // one.
    if (!code.isEmpty())
        form.Field("kod_ch") = code;
    form.Field("liczba_sztuk") = 1;
}

} // namespace

namespace TPF_Skierowania_FunDod {

// The order is part of the contract: the captions in Build, the array written by SaveKindRows and
// the indices in kOrderQuery all count months by position.
const QStringList& MonthFields()
{
    static const QStringList fields = {"czy_styczen", "czy_luty", "czy_marzec", "czy_kwiecien", "czy_maj",
                                       "czy_czerwiec", "czy_lipiec", "czy_sierpien", "czy_wrzesien",
                                       "czy_pazdziernik", "czy_listopad", "czy_grudzien"};
    return fields;
}

QString MonthList(const std::vector<bool>& months)
{
    static const QStringList names = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec",
                                      "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    QStringList ticked;
    // Stops at the shorter of the vector and twelve, so a short or empty vector is fine and
    // surplus elements are ignored. For {true, false, true} the result is "styczeń, marzec".
    for (size_t month = 0; month < months.size() && month < 12; ++month)
        if (months[month])
            ticked << names[int(month)];
    return ticked.join(", ");
}

} // namespace TPF_Skierowania_FunDod

// --- Once

TfSkierowanieZaopatrzenie::TfSkierowanieZaopatrzenie() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZAOPA")) {}

void TfSkierowanieZaopatrzenie::Build()
{
    Query(kOrderQuery).Link("idskier", Key{0});
    // czy_dysf_czasowa is left out of the saved columns on purpose: the query derives it from
    // czy_dysfunkcja_trwala, so storing the latter is enough.
    record = {
        .name = "Zlecenie na zaopatrzenie w wyroby medyczne będące przedmiotami ortopedycznymi i środki pomocnicze "
                "(z wyłączeniem środków pomocniczych przysługujących comiesięcznie)",
        .columns = {"dt_wystawienia", "kod_ch"},
        .texts = {{"tresc", "ZID"}},
        .detailTable = "skier_zaopatrzenie",
        .detailColumns = kItemColumns + QStringList{"czy_dysfunkcja_trwala", "czy_zaopatrz_prawostronne",
                                                    "czy_zaopatrz_lewostronne"} + LensFields(),
    };
    // The two boxes of the dysfunction say one thing.
    const auto opposite = [this](const char* from, const char* to) {
        // Writing the other field can fire that field's own handler, which would write back here.
        // The flag breaks the circle: ticking "Trwała" sets "Czasowa" to false, and the nested
        // call finds the flag already true and returns. The outer call clears it afterwards.
        return [this, from, to] {
            if (std::exchange(settingDysfunction_, true))
                return;
            Field(to) = !Field(from).AsBool();
            settingDysfunction_ = false;
        };
    };
    Field("czy_dysfunkcja_trwala").onChange = opposite("czy_dysfunkcja_trwala", "czy_dysf_czasowa");
    Field("czy_dysf_czasowa").onChange = opposite("czy_dysf_czasowa", "czy_dysfunkcja_trwala");

    const auto lens = [](const QString& distance, const QString& eye, const QString& caption) {
        Elements cells{Label{caption}.Width(6)};
        for (const char* value : {"sfera", "cylinder", "os", "pryzma"})
            cells.push_back(Text{QString("socz_%1_%2_%3").arg(distance, eye, value)}.MaxLength(10).Width(7));
        // The pupil distance sits at the end of the right eye's row; the left eye's row gets a
        // spacer instead, so the field is not shown twice. The cell widths repeat those of the
        // heading row below to keep the columns aligned.
        cells.push_back(eye == u"prawe" ? Element(Text{QString("socz_%1_odl_zrenic").arg(distance)}.MaxLength(10).Width(7))
                                        : Element(Spacer{}));
        return Row(cells);
    };
    SetContent(Column{
        GeneralPart(),
        Common("Kod PO/SP:", "QOLT&ZAOPATRZ_PRZEDM", GetVisitId()),
        Form{
            {"Dysfunkcja:", Row{Check{"czy_dysfunkcja_trwala", "Trwała"}, Check{"czy_dysf_czasowa", "Czasowa"}}},
            {"Zaopatrzenie:", Row{Check{"czy_zaopatrz_prawostronne", "Prawostronne"},
                                  Check{"czy_zaopatrz_lewostronne", "Lewostronne"}}},
        },
        Group{"Soczewki okularowe korekcyjne",
              Column{
                  Row{Label{""}.Width(6), Label{"Sfera"}.Width(7), Label{"Cylinder"}.Width(7), Label{"Oś"}.Width(7),
                      Label{"Pryzma"}.Width(7), Label{"Odległość źrenic (mm)"}},
                  Label{"<B>Do dali</B>"},
                  lens("dal", "prawe", "OP"),
                  lens("dal", "lewe", "OL"),
                  Label{"<B>Do bliży</B>"},
                  lens("bliz", "prawe", "OP"),
                  lens("bliz", "lewe", "OL"),
              }},
    });
}

void TfSkierowanieZaopatrzenie::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    OrderDefaults(*this, GetVisitId());
    // The two values must stay opposite. The handlers set in Build may answer each assignment, and
    // with true here and false below they arrive at the same pair.
    Field("czy_dysfunkcja_trwala") = true;
    Field("czy_dysf_czasowa") = false;
    Field("czy_zaopatrz_prawostronne") = false;
    Field("czy_zaopatrz_lewostronne") = false;
}

void TfSkierowanieZaopatrzenie::ValidateKind()
{
    Refuse(Field("dt_wystawienia").IsBlank(), "dtData", "Brak daty zlecenia.");
    Refuse(Field("kod_ch").IsBlank(), "edRozpoznanie", "Brak rozpoznania.");
    Refuse(Field("id_przedm").IsBlank(), "edPrzedmiot", "Brak kodu przedmiotu ortopedycznego lub środka pomocniczego.");
    Refuse(Field("liczba_sztuk").IsBlank(), "edLiczba", "Brak liczby sztuk.");
    // Covers a zero or negative count, which the check for a blank field lets through.
    Refuse(Field("liczba_sztuk").AsInt() < 1, "edLiczba", "Liczba sztuk musi być dodatnia.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieZaopatrzenie::CreatePrintout(PrintFormat format)
{
    // Exists for A4 alone; for another format the result is null, which the caller has to expect.
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieZaopatrzenieA4>(GetReferralId()) : nullptr;
}

// --- Every month

TfSkierowanieZaopatrzenieMies::TfSkierowanieZaopatrzenieMies()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZAOPAMIES"))
{
}

void TfSkierowanieZaopatrzenieMies::Build()
{
    Query(kOrderQuery).Link("idskier", Key{0});
    // The months are not among these columns, as twelve boxes share one array column; SaveKindRows
    // writes them.
    record = {
        .name = "Zlecenie na zaopatrzenie w środki pomocnicze przysługujące comiesięcznie",
        .columns = {"dt_wystawienia", "kod_ch"},
        .texts = {{"tresc", "ZID"}},
        .detailTable = "skier_zaopatrzenie",
        .detailColumns = kItemColumns,
    };
    static const char* const captions[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",         "Czerwiec",
                                           "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    Elements first;
    Elements second;
    // Months 0 to 5 go to the first row and 6 to 11 to the second. Each box is named after its
    // field, which lets ValidateKind point to czy_styczen.
    for (int month = 0; month < 12; ++month)
        (month < 6 ? first : second)
            .push_back(Check{TPF_Skierowania_FunDod::MonthFields()[month], captions[month]}.Named(
                TPF_Skierowania_FunDod::MonthFields()[month]));
    SetContent(Column{
        GeneralPart(),
        Common("Kod SP:", "QOLT&ZAOPATRZ_PRZEDM^SP", GetVisitId()),
        Group{"Zaopatrzenie:", Column{Row(first), Row(second)}},
    });
}

void TfSkierowanieZaopatrzenieMies::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    OrderDefaults(*this, GetVisitId());
    // Sets each month to an explicit false, so a new order starts with nothing ticked and the user
    // has to choose.
    for (const QString& month : TPF_Skierowania_FunDod::MonthFields())
        Field(month) = false;
}

void TfSkierowanieZaopatrzenieMies::ValidateKind()
{
    Refuse(Field("dt_wystawienia").IsBlank(), "dtData", "Brak daty zlecenia.");
    Refuse(Field("kod_ch").IsBlank(), "edRozpoznanie", "Brak rozpoznania.");
    Refuse(Field("id_przedm").IsBlank(), "edPrzedmiot", "Brak środka pomocniczego.");
    Refuse(Field("liczba_sztuk").IsBlank(), "edLiczba", "Brak liczby sztuk.");
    Refuse(Field("liczba_sztuk").AsInt() < 1, "edLiczba", "Liczba sztuk musi być dodatnia.");
    const QStringList& months = TPF_Skierowania_FunDod::MonthFields();
    // One ticked month is enough. The message is tied to January's box, the first of the group,
    // since no single box is at fault.
    Refuse(std::none_of(months.begin(), months.end(), [this](const QString& month) { return Field(month).AsBool(); }),
           "czy_styczen", "Brak wybranego miesiąca zaopatrzenia.");
}

// Updates the row in skier_zaopatrzenie and does not insert one, so that row must exist by the
// time this runs; otherwise the statement changes nothing. New and edited orders are treated
// alike, which is why the second parameter is ignored.
void TfSkierowanieZaopatrzenieMies::SaveKindRows(int referral, bool /*inserted*/)
{
    std::vector<int> months;
    for (const QString& month : TPF_Skierowania_FunDod::MonthFields())
        months.push_back(Field(month).AsBool() ? 1 : 0);
    // The flags travel as integers and become booleans through m = 1. WITH ORDINALITY numbers them
    // and ORDER BY n keeps that order in the new array. With March and November ticked, the list
    // 0,0,1,0,0,0,0,0,0,0,1,0 makes elements 3 and 11 true, which kOrderQuery reads back as
    // czy_marzec and czy_listopad.
    db::Execute(R"sql(
        UPDATE skier_zaopatrzenie SET miesiace = (SELECT array_agg(m = 1 ORDER BY n) FROM unnest(:1::integer[])
                                                      WITH ORDINALITY AS t(m, n))
         WHERE id_skier = :0)sql",
                referral, months);
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieZaopatrzenieMies::CreatePrintout(PrintFormat format)
{
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieZaopatrzenieMiesA4>(GetReferralId()) : nullptr;
}
