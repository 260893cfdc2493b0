/*
 * Edits an order for a nurse, in which each kind of procedure has a box and a description. The
 * table kProcedures drives the controls, the defaults and the check for at least one kind. The
 * descriptions are saved as texts of the referral through record, while the flags, the place and
 * the number live in skier_pielegniarka and are written by SaveKindRows.
 */
#include "referrals/forms/kinds/nurse_order.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "referrals/prints/nurse_order_print.h"

using namespace ui;

namespace {

/// Each kind of procedure: its box, the field of its description and the code of that text.
struct ProcedureKind {
    // Serves both as the name of the field and as the name of its control.
    const char* flag;
    const char* caption;
    // Field and control name of the description. The code of the text is not kept here but in the
    // query and in record.
    const char* description;
};

// A new entry alone is not enough. Its flag and description must also appear in the query, the
// text in record, and the flag in the statement of SaveKindRows.
constexpr ProcedureKind kProcedures[] = {
    {"czy_szczepienie", "Szczepienie", "opis_szczepienie"},
    {"czy_podanie_leku", "Podanie leku", "opis_podanie_leku"},
    {"czy_pobranie_materialu", "Pobranie materiału", "opis_pobranie_materialu"},
    {"czy_opatrunek", "Opatrunek", "opis_opatrunek"},
    {"czy_inny", "Inny", "opis_inny"},
};

} // namespace

TfSkierowaniePielegniarka::TfSkierowaniePielegniarka()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("SKPIE"))
{
}

void TfSkierowaniePielegniarka::Build()
{
    // The outer join keeps a referral that has no row in skier_pielegniarka yet. Its flags, place
    // and number then come as NULL.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, n.czy_szczepienie, n.czy_podanie_leku, n.czy_pobranie_materialu,
               n.czy_opatrunek, n.czy_inny, n.liczba_zabiegow, n.miejsce_zabiegu,
               skier_tekst(s.id_skier, 'ZSZ') AS opis_szczepienie,
               skier_tekst(s.id_skier, 'ZLE') AS opis_podanie_leku,
               skier_tekst(s.id_skier, 'ZMA') AS opis_pobranie_materialu,
               skier_tekst(s.id_skier, 'ZOP') AS opis_opatrunek,
               skier_tekst(s.id_skier, 'ZIN') AS opis_inny
          FROM skierowanie s
          LEFT JOIN skier_pielegniarka n ON n.id_skier = s.id_skier
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // No columns are listed, because the other values of this form are not kept in skierowanie.
    record = {
        .name = "Zlecenie do pielęgniarki/położnej",
        .texts = {{"opis_inny", "ZIN"}, {"opis_opatrunek", "ZOP"}, {"opis_pobranie_materialu", "ZMA"},
                  {"opis_podanie_leku", "ZLE"}, {"opis_szczepienie", "ZSZ"}},
    };
    std::vector<FormLine> lines;
    for (const ProcedureKind& kind : kProcedures) {
        const QString flag = kind.flag;
        const QString description = kind.description;
        // Unticking a box empties its description, or a text in a disabled memo would still be
        // saved. The names are captured by value, since the handler outlives the loop.
        Field(flag).onChange = [this, flag, description] {
            if (!Field(flag).AsBool())
                Field(description) = Variant();
        };
        lines.push_back({Check{flag, kind.caption}.Named(flag),
                         Memo{description}.Lines(2).Named(description).EnabledWhen(
                             [this, flag] { return Field(flag).AsBool(); })});
    }
    SetContent(Column{
        GeneralPart(),
        Group{"Rodzaje zabiegów", Form(lines)},
        Form{
            {"Miejsce zabiegu:", Radio{"miejsce_zabiegu", {{"W gabinecie", "G"}, {"W domu chorego", "D"}}}.Columns(2)},
            {"Liczba zabiegów:", Number{"liczba_zabiegow"}.Max(999).Width(5)},
        },
    });
}

void TfSkierowaniePielegniarka::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    Field("miejsce_zabiegu") = "G";
    // A new order starts with no kind chosen, so ValidateKind refuses it until a box is ticked.
    for (const ProcedureKind& kind : kProcedures)
        Field(kind.flag) = false;
}

void TfSkierowaniePielegniarka::ValidateKind()
{
    // One ticked box is enough. When there is none, the message points at the first box of the
    // group.
    Refuse(std::none_of(std::begin(kProcedures), std::end(kProcedures),
                        [this](const ProcedureKind& kind) { return Field(kind.flag).AsBool(); }),
           "czy_szczepienie", "Brak rodzaju zabiegu.");
    // The other kinds speak for themselves by their captions, while this one says nothing without
    // a description.
    Refuse(Field("czy_inny").AsBool() && Field("opis_inny").IsBlank(), "opis_inny", "Brak opisu zabiegu.");
}

// One statement covers both cases: it inserts the row, or updates it when the referral has one.
// That is why the flag for an insert is not needed.
void TfSkierowaniePielegniarka::SaveKindRows(int referral, bool /*inserted*/)
{
    // The values are bound by position, from :0 for the referral to :7 for the place, so the
    // arguments must keep the order of the columns. A NULL flag is stored as false, while a
    // missing number or place stays NULL.
    db::Execute(R"sql(
        INSERT INTO skier_pielegniarka (id_skier, czy_szczepienie, czy_podanie_leku, czy_pobranie_materialu,
                                        czy_opatrunek, czy_inny, liczba_zabiegow, miejsce_zabiegu)
        VALUES (:0, coalesce(:1::boolean, false), coalesce(:2::boolean, false), coalesce(:3::boolean, false),
                coalesce(:4::boolean, false), coalesce(:5::boolean, false), :6, :7)
        ON CONFLICT (id_skier) DO UPDATE
           SET czy_szczepienie = excluded.czy_szczepienie, czy_podanie_leku = excluded.czy_podanie_leku,
               czy_pobranie_materialu = excluded.czy_pobranie_materialu, czy_opatrunek = excluded.czy_opatrunek,
               czy_inny = excluded.czy_inny, liczba_zabiegow = excluded.liczba_zabiegow,
               miejsce_zabiegu = excluded.miejsce_zabiegu)sql",
                referral, Field("czy_szczepienie").Value(), Field("czy_podanie_leku").Value(),
                Field("czy_pobranie_materialu").Value(), Field("czy_opatrunek").Value(), Field("czy_inny").Value(),
                Field("liczba_zabiegow").Value(), Field("miejsce_zabiegu").Value());
}

std::unique_ptr<TqrRapBaseClear> TfSkierowaniePielegniarka::CreatePrintout(PrintFormat format)
{
    // Prescription is the one format offered. For another the result is null, which the caller has
    // to expect.
    return format == PrintFormat::Prescription ? std::make_unique<TrSkierowaniePielegniarka>(GetReferralId()) : nullptr;
}
