// The payer's rules for one position, checked before it is saved. Plain objections are collected; the few situations
// where the user may decide are asked on the spot, and a "no" ends the save without a further word.

#include "data/db.h"
#include "platform/values/format.h"
#include "settlement/logic/insurance_basis.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/periods.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/warning_box.h"

namespace {

/// Only the one answer goes on.
void AskOkOrAbort(const PositionAnswers& answers, const QString& text, const QString& caption)
{
    // Cancel, or closing the box with another answer, leaves by exception, so the objections
    // Validate has collected up to then are never shown.
    if (answers({text, caption, Message::Icon::Question, {Answer::Ok, Answer::Cancel}}) != Answer::Ok)
        throw Abort();
}

// The Yes/No counterpart of AskOkOrAbort, with the box built by WarningMessage. Only Yes goes on;
// another answer throws Abort.
void AskWarningOrAbort(const PositionAnswers& answers, const QString& text)
{
    if (answers(TRNFun::WarningMessage(TRNFun::WarningKind::YesNo, text)) != Answer::Yes)
        throw Abort();
}

// Cuts a value down to its calendar day. A null becomes a null QDate, which is invalid and whose
// month() is 0, so callers that compare days test HasValue first.
QDate DayOf(const Variant& value)
{
    return value.HasValue() ? value.AsDate() : QDate();
}

} // namespace

// Returns the objections joined into one text, empty when there are none, or throws Abort when the
// user declines a question. The row itself may change on the way: the cost or the tariff fields
// can be cleared, and that stays so even when objections are returned.
QString ps_rozliczenia::Validate(const PositionAnswers& answers)
{
    QStringList messages;
    // Collecting does not stop the checks, so one call can report several objections, in the order
    // of the tests below.
    const auto add = [&](const QString& message) { messages << message; };
    const auto empty = [&](const char* column) { return GetValue(column).IsBlank(); };

    // Kept as Variants so that the time of day survives: the order of the two ends is compared
    // with it, the limits of the visit without it.
    const Variant from = GetValue("data_od");
    const Variant to = GetValue("data_do");
    // The status as the edited row holds it. The one stored in the table is read near the end and
    // compared with this.
    const QString status = Text("status_potw");

    if (status == u"W")
        add("Pozycji w statusie \"Wysłane potwierdzenie\" nie można modyfikować.\r\n"
            "Pozycja musi być najpierw potwierdzona przez Oddział NFZ.");
    // A row loaded from a record has not looked the code up yet.
    if (CellPayerCode.IsBlank())
        GetCellPayerCode();
    // Tested a second time because the lookup just above may have filled the code; it is an
    // objection only if it is still blank.
    if (CellPayerCode.IsBlank())
        add("Komórka organizacyjna nie ma wypełnionego centralnego kodu NFZ. Sprawdzenie poprawności wybranych "
            "parametrów z umową nie jest możliwe. Proszę uzupełnić centralny kod NFZ komórki organizacyjnej "
            "(Zarządzanie/Konfiguracja/Struktura organizacyjna).");
    if (!from.HasValue())
        add("Brak daty rozpoczęcia realizacji świadczenia.");
    if (!to.HasValue())
        add("Brak daty zakończenia realizacji świadczenia.");
    // The time counts here: on one day, a start at 10:00 with an end at 09:00 is refused. A
    // missing date has its own message above and skips this comparison.
    if (from.HasValue() && to.HasValue() && from.AsDateTime() > to.AsDateTime())
        add("Data zakończenia realizacji nie może być mniejsza od daty rozpoczęcia.");

    // Both ends of the visit must be known before the service is held against them, so a visit
    // still without an end date gives no objection about its range.
    const bool visitKnown = VisitDateFrom.HasValue() && VisitDateTo.HasValue();
    const QString visitDates = Format("%s - %s", VisitDateFrom.AsString(), VisitDateTo.AsString());
    // Whole days count: a service at 23:00 of the visit's last day lies within a visit that ended at 08:00.
    if (from.HasValue() && visitKnown && (DayOf(from) < DayOf(VisitDateFrom) || DayOf(from) > DayOf(VisitDateTo)))
        add("Data rozpoczęcia realizacji nie może wykraczać poza datę wizyty.\r\nData wizyty: " + visitDates + ".");
    // The end is tested apart from the start, so a service that sticks out on both sides of the
    // visit gets both messages.
    if (to.HasValue() && visitKnown && (DayOf(to) < DayOf(VisitDateFrom) || DayOf(to) > DayOf(VisitDateTo)))
        add("Data zakończenia realizacji nie może wykraczać poza datę wizyty.\r\nData wizyty: " + visitDates + ".");

    if (Int("miesiac") == 0)
        add("Brak miesiąca sprawozdawczego.");
    // Also compared with the multiplicity schema further down, so a value of 0 under schema K1
    // brings two objections.
    const Decimal actual = Number("krotn_fakt");
    if (actual <= 0)
        add("Krotność musi być liczbą większą od zera.");
    if (empty("kod_prod"))
        add("Brak produktu.");
    if (empty("kod_jedn"))
        add("Brak świadczenia.");
    if (Int("wyroznik") == 0)
        add("Wyróżnik ma być liczbą całkowitą dodatnią.");
    if (empty("czy_eksport"))
        add("Brak informacji, czy dane mają być eksportowane do OW NFZ.");
    if (empty("umowa_nr"))
        add("Brak numeru umowy.");
    if (Int("umowa_rok") == 0)
        add("Brak roku.");

    // The insurance basis and the documents that it rests on.
    const QString basis = Text("podst_ubezp");
    // The document and the decision are held as ids, and one above zero counts as given. The
    // branches below demand the papers that the basis needs and refuse those that belong to
    // another.
    const bool hasEuDocument = Int("dok_ue_podst_re") > 0;
    const bool hasDecision = Int("id_dec") > 0;
    const bool hasPersonStatus = !empty("ue_dok_osoba_st");
    const QString notDecision = "Dla podanej podstawy ubezpieczenia, nie należy podawać decyzji wójta/burmistrza.";
    const QString notEuDocument =
        "Dla podanej podstawy ubezpieczenia, nie należy podawać dokumentu upoważniającego UE.";
    const QString notPersonStatus = "Dla podanej podstawy ubezpieczenia, nie należy podawać statusu osoby.";
    if (basis == u"UE") {
        if (!hasEuDocument)
            add("Brak dokumentu upoważniającego UE.");
        if (!hasPersonStatus)
            add("Brak statusu osoby upoważnionej do realizacji świadczeń na podstawie dokumentu UE.");
        if (hasDecision)
            add(notDecision);
        // Validity is judged on the last day of the service, not the first. The test does not
        // depend on the ones above it, so it also runs when no document is given.
        if (!TRNFun::IsEuDocumentValidAt(Int("dok_ue_podst_re"), DayOf(to)))
            add("Data obowiązywania dokumentu upoważniającego UE nie obejmuje daty realizacji świadczenia.");
    } else if (basis == u"N") {
        // The mirror of the UE branch: here the decision is required, and the EU document and the
        // person's status are refused.
        if (!hasDecision)
            add("Brak decyzji wójta/burmistrza.");
        if (hasEuDocument)
            add(notEuDocument);
        if (hasPersonStatus)
            add(notPersonStatus);
        if (!TRNFun::IsDecisionValidAt(Int("id_dec"), DayOf(to)))
            add("Data obowiązywania decyzji nie obejmuje daty realizacji świadczenia.");
    } else if (basis != u"U" && basis != u"IN" && !TRNFun::IsEntitlementBasisCode(basis)) {
        // An unrecognised basis gets this one objection and no checks of documents, since what it
        // would require is not known. U and IN are accepted without asking IsEntitlementBasisCode.
        add("Brak podstawy ubezpieczenia.");
    } else {
        // The document is demanded for contracts of 2009 and later: a contract of 2008 passes
        // without it. From then on RequiresEntitlementDocument decides by the basis.
        if (Int("umowa_rok") > 2008 && Int("id_dok") == 0 && RequiresEntitlementDocument(basis))
            add("Brak dokumentu uprawniającego do bezpłatnych świadczeń.");
        if (hasDecision)
            add(notDecision);
        if (hasEuDocument)
            add(notEuDocument);
        if (hasPersonStatus)
            add(notPersonStatus);
        // This insurer code is refused for the bases of this branch; under UE and N it is not
        // tested.
        if (Text("kod_kasa_ch") == u"099")
            add("Błędny kod ubezpieczyciela dla określonej podstawy ubezpieczenia.");
    }
    if (empty("kod_kasa_ch"))
        add("Brak ubezpieczyciela.");

    // The multiplicity by its schema.
    const QString multiplicitySchema = Text("krotnosc_schemat");
    const int days = TPF_RozlNfz_FunDod::DaysInclusive(DayOf(from), DayOf(to));
    // When either flag is set, schemas OB and OZ expect a multiplicity of exactly 1, however many
    // days the dates span.
    const bool oneEach = BulkByDates || VisitBulkByDates;
    const QString notPersonDays = "Dla podanego świadczenia, krotność powinna odpowiadać liczbie osobodni.";
    if (multiplicitySchema == u"K1") {
        if (actual != 1)
            add("Dla podanego świadczenia, krotność powinna wynosić 1.");
    } else if (multiplicitySchema == u"KC") {
        // Whole numbers pass and 2.5 does not. Zero passes here too, but the general check above
        // has already refused it.
        if (!actual.IsInteger())
            add("Dla podanego świadczenia, krotność powinna być liczbą całkowitą.");
    } else if (multiplicitySchema == u"OB") {
        // One less than the count of days, but at least 1: a count of 3 expects 2, and a count of
        // 1 still expects 1.
        if (actual != (oneEach ? 1 : std::max(days - 1, 1)))
            add(notPersonDays);
    } else if (multiplicitySchema == u"OZ") {
        // The full count of days, with nothing taken off: a count of 3 expects 3.
        if (actual != (oneEach ? 1 : days))
            add(notPersonDays);
    } else if (multiplicitySchema.isEmpty() || multiplicitySchema == u"NN") {
        // An empty schema and NN are refused alike. A schema that this chain does not name passes
        // without a check of the multiplicity.
        add("Podane świadczenie nie może być wybrane, ponieważ nie ma określonego schematu krotności.");
    }

    // The reporting month by its schema; only the month counts, not the year.
    const QString monthSchema = Text("miesiac_schemat");
    if (monthSchema == u"E" || monthSchema == u"K") {
        if (!VisitDateTo.HasValue())
            add("Dla określonego schematu miesiąca sprawozdawczego należy zakończyć wizytę\\hospitalizację przed "
                "dodaniem pozycji rozliczeniowej.");
        // Compared with the end of the visit, not of the service. Without a visit end the month
        // compared is 0, so a filled month is objected to here as well.
        if (Int("miesiac") != DayOf(VisitDateTo).month())
            add("Dla podanego świadczenia, miesiąc sprawozdawczy powinien być zgodny z datą zakończenia "
                "wizyty.\r\nData zakończenia wizyty: " +
                VisitDateTo.AsString() + ".");
    } else if (monthSchema == u"P") {
        // Schema P goes by the end of the service itself: one that ends on 31 January needs month
        // 1, even if the visit ends in February.
        if (Int("miesiac") != DayOf(to).month())
            add("Dla podanego świadczenia, miesiąc sprawozdawczy powinien być zgodny z datą zakończenia realizacji "
                "tego świadczenia.");
    } else if (monthSchema.isEmpty() || monthSchema == u"N") {
        add("Podane świadczenie nie może być wybrane, ponieważ nie ma określonego schematu miesiąca "
            "sprawozdawczego.");
    }

    // The cost of a service under an EU document.
    if (CostCalculation) {
        if (Number("koszt") <= 0)
            add("Krotność powinna być wartością dodatnią.");
    } else if (!Number("koszt").IsZero()) {
        // Unlike the questions that abort, a refusal here lets the validation go on: Ok keeps the
        // cost, and another answer clears it from the row.
        if (answers({"Umowa elektroniczna zawiera informację: Kalkulacja kosztów nie jest wymagana.\r\n"
                         "Czy mimo wszystko chcesz uwzględnić kalkulację kosztów w pozycji rozliczeniowej",
                         "Koszt (UE)", Message::Icon::Question, {Answer::Ok, Answer::Cancel}}) != Answer::Ok)
            SetValue("koszt", Variant::Null());
    }

    if (DrugProgrammeUnit) {
        if (empty("podane_do_domu"))
            add("Nie podano informacji, czy lek podano do domu.");
        if (Number("dawka").IsZero())
            add("Nie podano dawki.");
        if (empty("typ_param"))
            add("Nie podano typu krotności dawki.");
        // The kind of dose decides which measure is needed: M asks for chem_masa, P for chem_pow,
        // and another kind for neither.
        if (Text("typ_param") == u"M" && Number("chem_masa").IsZero())
            add("Nie podano masy ciała.");
        if (Text("typ_param") == u"P" && Number("chem_pow").IsZero())
            add("Nie podano powierzchni.");
        if (Text("podane_do_domu") == u"T" && Number("chem_liczba_dni").IsZero())
            add("Nie podano dni zażywania w domu.");
    }

    if (Text("nfz_oc_status") == u"R" && empty("nfz_oc_nr_pisma"))
        add("Brak numeru pisma dla rozliczenia w ramach OC.");
    const Decimal drugQuantity = Number("dializ_ilosc_leku");
    // A blank quantity passes here; an entered zero or negative one does not.
    if (!empty("dializ_ilosc_leku") && drugQuantity <= 0)
        add("Wartość pola \"Ilość leku podanego pacjentowi\" powinna być większa od 0");
    if (Number("dializ_wart_hem") > 0 && empty("dializ_pac_typ"))
        add("Dla podanego poziomu stężenia hemoglobiny należy podać typ leczenia pacjenta.");
    // Filling one of the three drug fields makes all three required. The chain names just the
    // first one missing, so with only the unit filled the user is told about the quantity and
    // learns of the drug's id on the next try.
    if (drugQuantity > 0 || !empty("dializ_id_leku") || !empty("dializ_jed_miary")) {
        if (drugQuantity.IsZero())
            add("Brak podanej ilości leku.");
        else if (empty("dializ_id_leku"))
            add("Brak identyfikatora leku.");
        else if (empty("dializ_jed_miary"))
            add("Brak jednostki miary leku.");
    }

    // IsJgpProductUnit answers twice: its result tells whether the service is a JGP one, and this
    // flag whether the JGP data are filled. The two are then tested for disagreement in either
    // direction.
    bool jgpComplete = false;
    const bool isJgp = IsJgpProductUnit(&jgpComplete);
    if (isJgp && !jgpComplete)
        add("Nie wypełniono wszystkich danych wymaganych dla świadczenia JGP");
    if (!isJgp && jgpComplete) {
        AskOkOrAbort(answers, "Wybrane świadczenie nie jest produktem JGP. Dane dotyczące taryfy zostaną usunięte.\r\nKontynuować?",
                     "Taryfa JGP");
        // Reached only after Ok, so a refusal leaves the tariff data untouched.
        Assign({{"nr_wersji_grupera", Variant::Null()}, {"taryfa", Variant::Null()}, {"taryfa_dod", Variant::Null()}});
    }

    if (Int("opieka_srod_barthel") > 1000)
        add("Zbyt duża wartość w polu \"Wynik wg. skali Barthel\"");
    // Both bounds are inclusive: with a limit of 99, scores 0 and 99 pass while -1 and 100 do not.
    // A blank field, or a text that does not read as a whole number, is not reported as out of
    // scale.
    const auto outOfScale = [&](const char* column, int most) {
        if (empty(column))
            return false;
        bool isNumber = false;
        const int score = Text(column).toInt(&isNumber);
        return isNumber ? score > most || score < 0 : false;
    };
    if (outOfScale("spo_skala_barthel", 99))
        add("Wpisano nieprawidłową wartość skali Barthel dla SPO (0-99).");
    if (outOfScale("spo_skala_glasgow", 999))
        add("Wpisano nieprawidłową wartość skali Glasgow dla SPO (0-999).");

    // A block of the service in the contract that covers at least one of its days.
    if (from.HasValue() && to.HasValue() &&
        db::Exists(R"sql(
            SELECT 1 FROM ps_um_plan_blok_prod_jedn
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND kod_prod = :2 AND wyroznik = :3 AND kod_jedn = :4
               AND blok_data_od <= CAST(:6 AS date) AND blok_data_do >= CAST(:5 AS date))sql",
                   GetValue("umowa_rok"), GetValue("umowa_nr"), GetValue("kod_prod"), GetValue("wyroznik"),
                   GetValue("kod_jedn"), DayOf(from), DayOf(to)))
        AskWarningOrAbort(answers, Format("Świadczenie %s zostało zablokowane dla umowy %s w okresie od %s do %s.\n\r"
                                 "Czy kontynuować?",
                                 Text("kod_jedn"), Text("umowa_nr"), from.AsString(), to.AsString()));

    // Another desk may have sent, confirmed or billed the position while it was being edited.
    if (Int("id_rozliczenia") > 0) {
        // The reason comes from the newest template line for the same version of the position.
        // COALESCE turns a line without a reason into '00', so a non-empty reason also shows that
        // such a line exists. If the position is no longer stored, no question is asked.
        if (const auto stored = db::FirstRow(R"sql(
                SELECT r.status_potw,
                       (SELECT COALESCE(t.przyczyna_korekty, '00') FROM ps_szablon_rach_poz t
                         WHERE t.id_rozliczenia = r.id_rozliczenia AND t.nr_wersji = r.nr_wersji
                         ORDER BY t.id_szablonu DESC LIMIT 1) AS przyczyna
                  FROM ps_rozliczenia r WHERE r.id_rozliczenia = :0)sql",
                                             GetValue("id_rozliczenia"))) {
            const QString storedStatus = (*stored)["status_potw"].AsString();
            const QString storedReason = (*stored)["przyczyna"].AsString();
            // Two things count: a stored status that differs from the row's, or a stored reason
            // while the row has none. With '00' stored and an empty CorrectionReason the user is
            // asked; with '01' already in the row the reason alone raises no question.
            const bool noticed = (!storedStatus.isEmpty() && storedStatus != status) ||
                                 (!storedReason.isEmpty() && storedReason != CorrectionReason &&
                                  CorrectionReason.isEmpty());
            // The longer text, which warns of a correction in the financial report, is used when
            // the stored status is W or P or a reason was found; otherwise the change of status
            // alone is mentioned.
            if (noticed)
                AskWarningOrAbort(answers, storedStatus == u"W" || storedStatus == u"P" || !storedReason.isEmpty()
                                      ? "W czasie edycji zmienił się status potwierdzenia pozycji.\r\n"
                                        "Wprowadzona zmiana wygeneruje korektę w sprawozdaniu finansowym.\r\n"
                                        "Czy kontynuować?"
                                      : "W czasie edycji zmienił się status potwierdzenia pozycji.\r\nCzy kontynuować?");
        }
    }

    // Asked last and only when nothing was objected to, so the user does not confirm a correction
    // for a position that would be turned back anyway.
    if (messages.isEmpty() && status == u"P" && Text("status_rozl") == u"1")
        AskOkOrAbort(answers, "Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty\r\n\r\nKontynuować?",
                     "Tavrel");

    QString text;
    // Each objection ends with its own line break, the last one too, so the text is empty exactly
    // when the list is.
    for (const QString& message : messages)
        text += message + "\r\n";
    return text;
}
