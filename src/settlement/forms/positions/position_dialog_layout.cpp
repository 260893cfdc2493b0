/*
 * Builds the screen of the position dialog as a tree of elements: the main panel on top, nine tabs
 * below it and a strip of audit fields at the bottom. Controls are bound by column name to the
 * edited record, while conditions and computed labels are lambdas that read the record and the row
 * object when they are called. Layout registers the actions first and hands two of them to the
 * pages that show their buttons. The lists of documents and signatures share one builder, which
 * puts the main record into edit before it appends a row. Some fields are unlocked by the codes
 * held in other fields, so the settlement method, insurance basis and multiplicity schema steer
 * much of the panel.
 */
#include "core/rights.h"
#include "dictionaries/controls/dict_edit.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/positions/contract_terms.h"
#include "settlement/logic/positions/position_row.h"

using namespace ui;

namespace {

/// "1 234,5", whatever the workstation's locale.
QString Amount(double value)
{
    // The pattern keeps at most one decimal place, while the fields multiplied for these labels
    // are edited with two or four, so a label may show fewer digits than the product has.
    return FormatNumber(Decimal::FromDouble(value), ",0.#");
}

} // namespace

/// The patient's pregnancy at the position's start, when the chart has one.
QString TfROZLRozliczenie_aux::PregnancyText() const
{
    // Collecting the parts first puts the comma only between two present ones: a due date of 3 May
    // 2012 and week 20 give "Termin porodu: 03.05.2012, Tydzień ciąży: 20", and with neither the
    // label stays empty.
    QStringList parts;
    if (dueDate_.isValid())
        parts << "Termin porodu: " + dueDate_.toString("dd.MM.yyyy");
    // Week 0 is the initial value of the member and means that no week is known, so it is not
    // printed.
    if (pregnancyWeek_ > 0)
        parts << "Tydzień ciąży: " + QString::number(pregnancyWeek_);
    return parts.join(", ");
}

// The actions are created before the element tree because the dental and JGP pages take theirs by
// reference to place a button beside the fields concerned.
Element TfROZLRozliczenie_aux::Layout()
{
    // Copying starts one new record from the present one, so it is off while the row is in the
    // mode that writes a position per date.
    AddAction("Zatwierdź i kopiuj ", [this] { AcceptAndCopy(); }).Tag(1).Shortcut("Shift+F7").EnabledWhen([this] {
        return !Edited().BulkByDates && !Master().ReadOnly();
    });
    // Dates can be multiplied only for a position still being inserted, and not together with a
    // bulk selection of visits, which already writes a position for each visit.
    AddAction("Zbiorczo rozliczenia wg dat", [this] { AddByDates(); }).Tag(2).EnabledWhen([this] {
        return IsInserting() && !Master().ReadOnly() && !bulkSelection_;
    });
    Action& clearSurfaces = AddAction("Wyczyść", [this] {
                                Master()["umiejsc_pow"].SetIfChanged(Variant::Null());
                            }).EnabledWhen([this] { return !Master().ReadOnly() && !Field("umiejsc_pow").IsBlank(); });
    // The row object can be attached to another dataset than the one on screen. Comparing the two
    // first keeps the tariff from being computed for a record that the user does not see, and the
    // unit is asked about only after that.
    Action& tariff = AddAction("Wyznacz taryfę", [this] { Edited().ComputeJgpTariff(); }).EnabledWhen([this] {
        return !Master().ReadOnly() && Edited().DataSet() == &Master() && Edited().IsJgpProductUnit();
    });
    // All nine pages are built here once, and visibility is a separate condition. Pages 8 and 9
    // depend on the same flag of the row and must appear and vanish together, while page 5 depends
    // on a right of the user and not on the position.
    return Column{
        MainPanel(),
        Tabs{
            Page{"&1. Stomatologia", DentalPage(clearSurfaces)}, Page{"&2. Hemodializa", DialysisPage()},
            Page{"&3. Dane POZ/SPO", CarePage()}, Page{"&4. Dane AOS", AosPage()},
            Page{"&5. Wartość JGP", JgpPage(tariff)}.VisibleWhen([] { return Rights().HasRight(Right::ViewJgpData); }),
            Page{"&6. Dokumenty dod.", DocumentsPage()}, Page{"&7. Sygnatura", SignaturesPage()},
            // A unit of a drug programme has its treatment and the invoices of the drugs given.
            Page{"&8. PL/PT/CHEM ", DrugProgrammePage()}.VisibleWhen([this] { return Edited().DrugProgrammeUnit; }),
            Page{"&9. Faktury zakupowe", InvoicesPage()}.VisibleWhen([this] { return Edited().DrugProgrammeUnit; })},
        TechnicalPanel(),
    };
}

Element TfROZLRozliczenie_aux::MainPanel()
{
    // The basis found for the patient stands; only its documents are chosen.
    const auto basisFree = [this] { return Edited().Text("podst_ubezp").isEmpty(); };
    // Later conditions capture this lambda by value, since they outlive the call that builds the
    // panel. The copy holds only the dialog pointer, so it still reads the current basis and not
    // the one at build time.
    const auto basis = [this] { return Field("podst_ubezp").AsString(); };
    const auto datesFree = [this] { return !Edited().BulkByDates; };
    return Form{
        {"Komórka:", Row{Combo{"idk_jos", "QOLT&JOS"}.ReadOnly().Width(30),
                         "Rok:", Combo{"umowa_rok", "QOLT&LATA"}.Width(8).EnabledWhen(datesFree),
                         "Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.Width(14).EnabledWhen(datesFree), Spacer{}}},
        {"", Label{"UWAGA: Komórka org. nie ma przyporządkowanego centralnego kodu NFZ. \nBrak tego kodu "
                   "uniemożliwia wprowadzanie i modyfikowanie pozycji rozliczeniowych."}
                 .VisibleWhen([this] {
                     // HasRow is tested first, so neither the row's dataset nor its cell code is
                     // asked for without a record. The warning then needs an empty payer code on
                     // the record being shown.
                     return HasRow() && Edited().DataSet() == &Master() && Edited().GetCellPayerCode().isEmpty();
                 })},
        // A contract has no name but its number: a list of numbers, with no name box beside.
        {"Umowa:", Combo{"umowa_nr", "QOLT&PS_UMOWY"}.Width(20).Required()},
        {"Produkt kontraktowany:", Row{Lookup{"kod_prod", "QOLT&PS_PROD_KONTR"}.CodeWidth(16).Required().As(products_),
                                       "Wyróżnik:", Combo{"wyroznik", "QOLT&PS_PROD_WYROZNIK"}.Width(8)}},
        {"Świadczenie:", Lookup{"kod_jedn", "QOLT&PS_PAKIETY_POZYCJE"}.CodeWidth(16).Required().As(units_)},
        {"Krotność:",
         Row{Number{"krotnosc"}.Decimals(4).Width(10).EnabledWhen([this] {
                 // The multiplicity is typed by hand only for these three methods; with another or
                 // no method it stays locked. The value field further down appears for the same
                 // three codes, so a change to one list has to be made in the other too.
                 const QString method = Field("spec_rozl").AsString();
                 return method == u"ZG" || method == u"UE" || method == u"SK";
             }),
             "Krotność rzeczywista:",
             // A schema of days or of one service counts the actual multiplicity itself.
             Number{"krotn_fakt"}.Decimals(4).Max(Decimal::FromUnits(999999999999, 4)).Width(10).EnabledWhen([this] {
                 // Cost calculation opens the field whatever the schema is; only without it does a
                 // fixed schema lock the field. The ceiling of twelve nines at four decimals is 99
                 // 999 999.9999.
                 return Edited().CostCalculation ||
                        !TPF_RozlNfz_FunDod::IsFixedMultiplicitySchema(Field("krotnosc_schemat").AsString());
             }),
             "Waga:", Number{"waga_efekt"}.Decimals(4).ReadOnly().Width(10), "Współczynnik:", Label{[this] {
                 // A blank coefficient gives an empty label, so that it is not mistaken for a
                 // coefficient of 0.
                 return Edited().Coefficient.IsBlank() ? QString() : Amount(Edited().Coefficient.AsDouble());
             }},
             "Liczba wyk. jedn.:", Label{[this] {
                 // A value already cached in the row wins over the formula below, which serves
                 // only as long as there is none.
                 if (!Edited().CachedValue.IsBlank())
                     return Amount(Edited().CachedValue.AsDouble());
                 // A null tariff counts as 1, so a unit without tariffs yields multiplicity times
                 // weight: 2 × 1.5 × (1 + 0) = 3. With a tariff of 10 and an extra one of 5 it is
                 // 2 × 1.5 × 15 = 45. A tariff of 0 is not null and leaves only the extra one in
                 // the sum.
                 return Amount(
                     Field("krotnosc").AsDouble() * Field("waga_efekt").AsDouble() *
                     ((Field("taryfa").IsNull() ? 1.0 : Field("taryfa").AsDouble()) + Field("taryfa_dod").AsDouble()));
             }},
             Spacer{}}},
        {"Data od:", Row{Date{"data_od"}.Required().EnabledWhen(datesFree),
                         "do:", Date{"data_do"}.Required().EnabledWhen(datesFree),
                         "Ratujące życie:", Combo{"czy_rat_zycie", "QOLT&TAK_NIE_TN"}.ReadOnly().Width(6),
                         Check{"czy_eksport", "Do eksportu"}.Values("1", "0"), Spacer{}}},
        {"Sposób rozliczenia:", Row{Combo{"spec_rozl", "QOLT&PS_ROZL_SPEC"}.Width(30),
                                    "Wartość:", Number{"wartosc"}.Decimals(4).Width(10).VisibleWhen([this] {
                                        const QString method = Field("spec_rozl").AsString();
                                        return method == u"ZG" || method == u"UE" || method == u"SK";
                                    }),
                                    Spacer{}, Label{[this] { return PregnancyText(); }}}},
        {"Podstawa ubezpieczenia:",
         Row{Combo{"podst_ubezp", "QOLT&SL_PODST_UBEZP"}.Width(34).EnabledWhen(basisFree),
             "Oddział NFZ:", Combo{"kod_kasa_ch", "QOLT&KASA_CHORYCH"}.Width(20).EnabledWhen(basisFree)}},
        {"Dokument UE:",
         Row{Lookup{"dok_ue_podst_re", "QOLT&DOKUMENT_UE"}.As(euDocuments_).EnabledWhen([basis] {
                 return basis() == u"UE";
             }),
             "Status osoby:", Combo{"ue_dok_osoba_st", "QOLT&STATUS_OSOBA_UE"}.Width(20).EnabledWhen([basis] {
                 return basis() == u"UE";
             }),
             "Koszt:",
             Number{"koszt"}.Decimals(2).Max(Decimal::FromUnits(9999999999, 2)).Width(10).EnabledWhen([this, basis] {
                 // The cost has two independent grounds: the basis "UE", as for the document and
                 // the person's status, or cost calculation in the row, which opens it under
                 // another basis too.
                 return basis() == u"UE" || Edited().CostCalculation;
             })}},
        {"Decyzja wójta:",
         Row{Lookup{"id_dec", "QOLT&DECYZJE"}.As(decisions_).EnabledWhen([basis] { return basis() == u"N"; }),
             "Dokument uprawnień:", Lookup{"id_dok", "QOLT&DOKUM_UPRAW"}.As(entitlements_).EnabledWhen([basis] {
                 // The set of bases that need this document is kept in one shared function,
                 // whereas the decision beside it is tied to the single code "N".
                 return RequiresEntitlementDocument(basis());
             })}},
    };
}

Element TfROZLRozliczenie_aux::DentalPage(Action& clearSurfaces)
{
    return Form{
        {"Umiejscowienie:", Combo{"umiejsc_uslug", "QOLT&RUM_SW_UMIEJSC"}.Width(30)},
        // A tooth has surfaces, a jaw or a sextant has none; each surface is ticked by its letter.
        {"Powierzchnie zęba:", Row{CheckCombo{"umiejsc_pow", "QOLT&KOD_POWIERZCHNI"}
                                       .Shows(fsKodNazwa)
                                       .TogglesByLetter()
                                       .Width(30)
                                       .EnabledWhen([this] {
                                           // The condition only locks the control and clears
                                           // nothing itself. The clear button does not look at the
                                           // place, so surfaces ticked before a change of place
                                           // can still be removed.
                                           return !TPF_RozlNfz_FunDod::IsPlaceOfServiceWithoutDistrict(
                                               Field("umiejsc_uslug").AsString());
                                       }),
                                   Button{clearSurfaces}, Spacer{}}},
    };
}

// The condition on the letter number asks the row object and not the field, so it follows the
// status that the row holds.
Element TfROZLRozliczenie_aux::AosPage()
{
    return Form{
        {"Status OC:", Combo{"nfz_oc_status", "QOLT&NFZ_OC_STATUS"}.Width(30)},
        // The letter number of a settlement under the OC rules is entered only for its status "R".
        {"Nr pisma OC:",
         Text{"nfz_oc_nr_pisma"}.Width(30).EnabledWhen([this] { return Edited().Text("nfz_oc_status") == u"R"; })},
    };
}

Element TfROZLRozliczenie_aux::JgpPage(Action& tariff)
{
    // A JGP unit takes its tariffs; another unit keeps those it has, which may only be corrected.
    const auto tariffs = [this] {
        // The call may set this flag even when it returns false, and either result opens the
        // tariffs. The order matters: the flag is read after the call has filled it, and it stays
        // false when the row belongs to another dataset. The button that computes the tariff is
        // stricter and needs a true result.
        bool complete = false;
        return Edited().DataSet() == &Master() && (Edited().IsJgpProductUnit(&complete) || complete);
    };
    return Form{
        {"Wersja grupera:",
         Row{Text{"nr_wersji_grupera"}.MaxLength(10).Width(12).EnabledWhen(tariffs), Button{tariff}, Spacer{}}},
        {"Taryfa:",
         Row{Number{"taryfa"}.Decimals(2).Width(12).EnabledWhen(tariffs),
             "dodatkowa:", Number{"taryfa_dod"}.Decimals(2).Width(12).EnabledWhen(tariffs), "suma:",
             Label{[this] { return Amount(Field("taryfa").AsDouble() + Field("taryfa_dod").AsDouble()); }}, Spacer{}}},
        // The tariffs as many times as the position counts.
        {"Przelicznik:",
         Row{Label{[this] { return Amount(Field("krotnosc").AsDouble()); }}, "taryfa przeliczona:",
             Label{[this] { return Amount(Field("krotnosc").AsDouble() * Field("taryfa").AsDouble()); }}, "dodatkowa:",
             Label{[this] { return Amount(Field("krotnosc").AsDouble() * Field("taryfa_dod").AsDouble()); }},
             "suma:", Label{[this] {
                 // With a multiplicity of 3 and tariffs of 20 and 5 the labels read 60, 15 and 75.
                 // Unlike the count on the main panel, a null tariff is not replaced by 1 here.
                 return Amount(Field("krotnosc").AsDouble() *
                               (Field("taryfa").AsDouble() + Field("taryfa_dod").AsDouble()));
             }},
             Spacer{}}},
    };
}

Element TfROZLRozliczenie_aux::DocumentsPage()
{
    // The same dataset goes to the grid and to the list builder, because the buttons must act on
    // the rows that the grid shows.
    return ListPage(documents_, "kod_sys", "Dodaj dokument dodatkowy", "Usuń dokument dodatkowy",
                    Grid{Col{"kod_sys", 12, "Kod systemu"}.Editable().Editor(
                             Choice{"kod_sys", {{"CBE", "CBE"}, {"KOL", "KOL"}, {"UDA", "UDA"}}}),
                         Col{"id_dok", 26, "Id. dokumentu"}.Editable(), Col{"wersja", 12, "Wersja"}.Editable()}
                        .Source(documents_));
}

Element TfROZLRozliczenie_aux::SignaturesPage()
{
    // The consent type is named as the first field, so a new row begins with the choice from the
    // dictionary.
    return ListPage(signatures_, "typ", "Dodaj sygnaturę", "Usuń sygnaturę",
                    Grid{Col{"typ", 16, "Typ zgody"}.Editable().Editor(Combo{"typ", "QOLT&TYP_ZGODY"}),
                         Col{"sygn_pisma", 32, "Nr zgody"}.Editable()}
                        .Source(signatures_));
}

/// A list of the position with its add and delete buttons, which work while the position may be edited.
Element TfROZLRozliczenie_aux::ListPage(Dataset& list, const QString& first, const QString& add, const QString& remove,
                                        Element grid)
{
    const auto editable = [this] { return !Master().ReadOnly() && HasRow(); };
    Action& adding = AddAction(add, [this, &list, first] {
                         // The list is captured by reference because it is a member that lives
                         // with the dialog, but the field name by value: callers pass a literal,
                         // whose temporary string is gone once the page is built.
                         if (!Master().Editing())
                             datamgrMain.EditData();
                         // The row is left unposted with the cursor in its first field, since the
                         // user still has to type its contents.
                         list.Append();
                         list[first].FocusControl();
                     }).EnabledWhen(editable);
    Action& removing = AddAction(remove, [&list] { list.Delete(); }).EnabledWhen([editable, &list] {
        return editable() && !list.IsEmpty();
    });
    return Row{std::move(grid), Column{Button{adding}, Button{removing}, Spacer{}}};
}

// The panel stands outside the tabs, so who entered and last changed the position stays in view on
// every page; all of it is read-only.
Element TfROZLRozliczenie_aux::TechnicalPanel()
{
    return Row{"Wprowadził:",   Combo{"uzy_wprow", "QOLT&UZYTK"}.ReadOnly().Width(24), DateTime{"dt_wprow"}.ReadOnly(),
               "Zmodyfikował:", Combo{"uzy_mod", "QOLT&UZYTK"}.ReadOnly().Width(24),   DateTime{"dt_mod"}.ReadOnly(),
               Spacer{}};
}
