/*
 * Edits one stored prescription line, shown together with the data of its drug. Build binds the
 * query, a calculated number of days and the layout, whose controls ask IsCompounded and
 * MayChangeAll what to show and what to lock. Changes to the amounts may rewrite the amount in
 * words through AmountChanged. On accepting, Validate checks an ordinary drug's line, and
 * AfterAccept hands the line's id to the caller.
 */
#include "prescriptions/forms/prescription/prescribed_drug.h"

#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/layout.h"
#include "prescriptions/logic/drug_lines.h"

using namespace ui;

namespace {

constexpr int kWithoutVisit = 1;

} // namespace

void TfPrzepisanyLek::Build()
{
    SetCaption("Dane przepisanego leku");
    // Only recepta_leki is written, by id_wpisu; the columns from lek serve for display and
    // calculation. concat_ws skips nulls, so nullif keeps an empty form from leaving a double
    // space: name "X", no form and dose "5 mg" give "X 5 mg".
    Query(R"sql(
        SELECT l.id_wpisu, l.liczba_opak, l.ilosc_w_opak, l.jedn_w_opak, l.ilosc_slownie, l.dawkowanie_czestosc,
               l.dawkowanie_ilosc, l.dawkowanie_jednostka, l.podanie_sposob, l.podanie_czas, l.zalecenia,
               l.odplatnosc, l.czy_cito, l.czy_lek_staly, l.czy_nie_zamieniac,
               k.czy_ilosc_slownie, k.czy_recepturowy, k.ilosc_subst_czynnej, k.jedn_subst_czynnej,
               k.nazwa_subst_czynnej, k.opakowanie, k.opis, k.pojemnosc_opak,
               left(concat_ws(' ', k.nazwa, nullif(k.postac, ''), nullif(k.dawka, '')), 640) AS nazwa
          FROM recepta_leki l JOIN lek k USING (id_leku)
         WHERE l.id_wpisu = :id)sql")
        .Link("id", Key{0})
        .Table("recepta_leki")
        .UpdateByKey("id_wpisu");
    // Worked out from the row's package and dosage values and not stored; it is null when
    // DaysOfUse gives no result.
    dsetMain.AddCalculated("liczba_dni_uzycia", FieldType::Integer, [](const DataRow& row) -> Variant {
        const std::optional<int> days =
            DaysOfUse(row["liczba_opak"].AsInt(), row["ilosc_w_opak"].AsInt(), row["pojemnosc_opak"].AsInt(),
                      row["dawkowanie_czestosc"].AsInt(), row["dawkowanie_ilosc"].AsDecimal());
        return days ? Variant(*days) : Variant::Null();
    });

    // Passed on as functions, so that the answer is taken when a control asks and not while the
    // form is being built.
    const auto limited = [this] { return !MayChangeAll(); };
    const auto ordinary = [this] { return !IsCompounded(); };
    // The limited mode locks dosage and payment but not the package count, the amounts or the two
    // checks, so a repeated drug can still get a different quantity.
    const Element panel = Form{
        {"Liczba opakowań:", Number{"liczba_opak"}.Range(1, 999).NotEmpty().Width(5).OnChange([this] { AmountChanged(); })},
        {"Ilość w opakowaniu:",
         Row{Number{"ilosc_w_opak"}.Range(1, 999).Width(5).OnChange([this] { AmountChanged(); }),
             Suggest{"jedn_w_opak", "JEDN_LEKU_W_OPAK"}.OnChange([this] { AmountChanged(); })}},
        {"Ilość słownie:",
         Row{Text{"ilosc_slownie"}.MaxLength(90).Stretch(), Button{"Wstaw", [this] { InsertAmountInWords(); }}}},
        {"Dawkowanie:",
         Row{Number{"dawkowanie_czestosc"}.Range(1, 99).Width(3).ReadOnlyWhen(limited), "x po",
             Number{"dawkowanie_ilosc"}.Range(0.1_d, 999).Decimals(1).Width(5).ReadOnlyWhen(limited),
             Suggest{"dawkowanie_jednostka", "JEDN_DAWKOWANIA_LEKU"}.ReadOnlyWhen(limited)}},
        {"Liczba dni stos. leku:", FieldText{"liczba_dni_uzycia"}},
        {"Odpłatność:", Combo{"odplatnosc", "QOLT&REC_ODPLATNOSC"}.AllowEmpty().ReadOnlyWhen(limited)},
        {"", Row{Check{"czy_nie_zamieniac", "Nie zamieniać"}, Check{"czy_cito", "Cito"}, Spacer{}}},
    };
    // Name, package and composition are read-only because they belong to the drug and not to the
    // line. A compounded drug shows its composition in place of the package and the whole quantity
    // and dosage panel.
    SetContent(Column{
        Form{
            {"Nazwa:", Row{Text{"nazwa"}.ReadOnly().Stretch(), Check{"czy_lek_staly", "Stale podawany"}.ReadOnlyWhen(limited)}},
            {"Opakowanie:", Text{"opakowanie"}.ReadOnly().VisibleWhen(ordinary)},
        },
        Form{{"Skład:", Memo{"opis"}.ReadOnly().Lines(4)}}.VisibleWhen([this] { return IsCompounded(); }),
        Column{panel}.VisibleWhen(ordinary),
        Form{
            {"Sposób i czas podania:",
             Row{Suggest{"podanie_sposob", "SPOSOB_PODANIA_LEKU"}.ReadOnlyWhen(limited),
                 Suggest{"podanie_czas", "CZAS_PODANIA_LEKU"}.ReadOnlyWhen(limited)}},
            {"Uwagi/zalecenia:", Suggest{"zalecenia", "LEK_UWAGI_ZALECENIA"}.ReadOnlyWhen(limited)},
        },
    });
}

bool TfPrzepisanyLek::IsCompounded() const
{
    return Field("czy_recepturowy") == "1";
}

// Only parameter 1 brings the right into play: with it, a user lacking PrescribeWithoutVisit is
// limited; with another value everything may be changed and the right is not asked for.
bool TfPrzepisanyLek::MayChangeAll() const
{
    return Param() != kWithoutVisit || Rights().HasRight(Right::PrescribeWithoutVisit);
}

// Replaces whatever the field holds, typed text included; if no phrase can be made, the field
// becomes null.
void TfPrzepisanyLek::InsertAmountInWords()
{
    const QString words = AmountInWords(Field("liczba_opak").AsInt(), Field("ilosc_w_opak").AsInt(),
                                        Field("pojemnosc_opak").AsInt(), Field("jedn_w_opak").AsString(),
                                        {.amount = Field("ilosc_subst_czynnej").AsDecimal(),
                                         .unit = Field("jedn_subst_czynnej").AsString(),
                                         .name = Field("nazwa_subst_czynnej").AsString()});
    Field("ilosc_slownie") = words.isEmpty() ? Variant::Null() : Variant(words);
}

// Runs after a change of package count, amount or unit. Only drugs flagged czy_ilosc_slownie have
// the words renewed by themselves; for others the text stays until the button is pressed.
void TfPrzepisanyLek::AmountChanged()
{
    if (Field("czy_ilosc_slownie") == "1")
        InsertAmountInWords();
}

void TfPrzepisanyLek::Validate()
{
    // The panel with these fields is hidden for a compounded drug, so the user could not correct a
    // problem found in them.
    if (IsCompounded())
        return;
    const std::optional<LineProblem> problem =
        CheckDrugLine(Field("liczba_opak").Value(), Field("ilosc_w_opak").Value(), Field("jedn_w_opak").AsString(),
                      Field("pojemnosc_opak").AsInt(), Field("dawkowanie_czestosc").Value(),
                      Field("dawkowanie_ilosc").Value(), Field("dawkowanie_jednostka").AsString());
    if (!problem)
        return;
    // The same split as when the page adds a drug: a dosage question may be put to the user, other
    // problems are refused.
    if (problem->kind == LineProblem::Kind::DosageQuestion)
        AskIf(true, problem->field, problem->message);
    else
        Refuse(true, problem->field, problem->message);
}

void TfPrzepisanyLek::AfterAccept()
{
    // The window's result is the id of the accepted line, by which the caller can find it again.
    resultValue = Field("id_wpisu").Value();
}
