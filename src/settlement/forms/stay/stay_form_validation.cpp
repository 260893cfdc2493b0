// The checks of a stay before it is written, in the order in which the user meets them.
#include "core/identifiers.h"
#include "core/message_box.h"
#include "data/datasets/dataset_checks.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "forms/validation/validation.h"
#include "patients/logic/age.h"
#include "patients/logic/patient_facts.h"
#include "platform/dataset/row_walk.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "registers/logic/books.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/forms/waiting_list/waiting_list_offer.h"
#include "settlement/logic/stays/stay_writes.h"

namespace {

/// The overlap of stays is looked for to the minute.
constexpr const char* kOverlapMoment = "yyyy-mm-dd hh:mm";

// Looks at the first character only and distinguishes case; an empty code gives false, so callers
// need not test for it.
bool StartsWithVToY(const QString& code)
{
    return !code.isEmpty() && QString("VWXY").contains(code[0]);
}

bool StartsWithSOrT(const QString& code)
{
    return code.startsWith('S') || code.startsWith('T');
}

/// Ranges that only touch are apart.
bool RangesDisjoint(const QDateTime& from1, const QDateTime& to1, const QDateTime& from2, const QDateTime& to2)
{
    // Passes from 10:00 to 12:00 and from 12:00 to 14:00 are disjoint because 12:00 <= 12:00;
    // starting the second at 11:59 would make them overlap.
    return to1 <= from2 || from1 >= to2;
}

} // namespace

// A stay without a discharge ends now, so procedures, positions and passes of an open stay cannot
// reach into the future.
QDateTime TfRozlHospitalizacja::EndOfStay() const
{
    return Field("dt_do").IsBlank() ? Now() : Field("dt_do").AsDateTime();
}

void TfRozlHospitalizacja::Validate()
{
    // Rows still being edited are posted first, so that the checks walk over the values the user
    // sees.
    procedures_.PostIfEditing();
    passes_.PostIfEditing();
    dysfunctions_.PostIfEditing();
    ValidateStay();
}

void TfRozlHospitalizacja::ValidateStay()
{
    const int patient = GetKeyValue(0).AsInt();
    Refuse(couponRequired_ && Field("kupon_rum_nr").IsBlank(), "kupon_rum_nr", "Brak identyfikatora świadczenia.");
    // The lookup is made only for a new stay; a coupon changed later on a stored stay is looked up
    // by CouponChanged.
    Refuse(couponRequired_ && IsNewStay() &&
               !Slu().ItemExists("QOLT&KUPON_PUSTY_PAC", Field("kupon_rum_nr").AsString(),
                                 {{}, {}, QString::number(patient)}),
           "kupon_rum_nr", "Nieprawidłowy identyfikator świadczenia.");
    // The start is read right below and serves nearly all later checks, so it has to be present
    // first.
    Require("dt_od", "Brak daty rozpoczęcia hospitalizacji.");
    const QDateTime start = Field("dt_od").AsDateTime();
    const bool discharged = !Field("dt_do").IsBlank();
    const TPF_Pacjent_FunDod::LifetimeCheck admittedAlive =
        TPF_Pacjent_FunDod::CheckVisitDatesInLifetime(patient, {start.date()});
    Refuse(!admittedAlive.passed, "dt_od", admittedAlive.message);
    Refuse(start > Now(), "dt_od", "Data rozpoczęcia hospitalizacji nie może być datą w przyszłości.");
    // An overlap with another stay of the patient in the same ward is a question, not a refusal.
    // An open stay is taken to last until 9999-12-31, on both sides of the comparison. Entries
    // with a referral or prescription issued by that ward are left out.
    AskIf(db::Exists(R"sql(
              SELECT 1 FROM opieka
               WHERE id_pac = :0 AND (dt_od, coalesce(dt_do, TIMESTAMP '9999-12-31')) OVERLAPS (CAST(:1 AS timestamp), CAST(:2 AS timestamp))
                 AND id_opi <> :3 AND idk_jos = :4
                 AND id_opi NOT IN (SELECT id_opi FROM skierowanie WHERE id_pac = :0 AND idk_jos_kier = :4)
                 AND id_opi NOT IN (SELECT id_opi FROM recepta WHERE id_pac = :0 AND idk_jos_wyst = :4))sql",
                     patient, FormatDateTime(start, kOverlapMoment),
                     discharged ? FormatDateTime(Field("dt_do").AsDateTime(), kOverlapMoment)
                                : QString("9999-12-31 00:00"),
                     Field("id_opi").AsInt(), Field("idk_jos").AsString()),
          "Pacjent ma już zarejestrowany pobyt w podanym przedziale czasowym.\rCzy kontynuować?");
    Require("tryb_przyj_skier", "Brak trybu przyjęcia.");
    // The referral fields are demanded only when the stay carries referral data; otherwise they
    // may all be empty.
    if (Stays::HasReferralData(dsetMain)) {
        Require("dt_skier", "Brak daty skierowania.");
        // Compared by day, so a referral written on the day of admission is accepted whatever the
        // hour.
        Refuse(Field("dt_skier").AsDate() > start.date(), "dt_skier",
               "Data skierowania nie może być późniejsza niż data rozpoczęcia hospitalizacji.");
        Require("typ_zlec", "Brak typu zleceniodawcy.");
        Require("id_inst_kier", "Brak instytucji kierującej.");
        Require("id_lekarza_kier", "Brak lekarza kierującego.");
        // The validators return the text of the fault, and an empty text means the code part is
        // accepted.
        const QString part8 = ValidateResortCodePart8(Field("jos_kier_kod_res8").AsString());
        Refuse(!part8.isEmpty(), "jos_kier_kod_res8", part8);
        const QString part7 = ValidateResortCodePart7(Field("jos_kier_kod_res7").AsString());
        Refuse(!part7.isEmpty(), "jos_kier_kod_res7", part7);
    }
    if (discharged) {
        // Compared with the time of day: a discharge at the very moment of admission passes, and
        // one a minute earlier does not.
        Refuse(start > Field("dt_do").AsDateTime(), "dt_do",
               "Data zakończenia hospitalizacji nie może być mniejsza od daty rozpoczęcia.");
        Require("przycz_wyp_gl", "Brak głównej przyczyny wypisu.");
        AskIf(Field("tryb_wypisu").IsBlank(), "tryb_wypisu", "Brak trybu wypisu. Czy chcesz kontynuować?");
    }
    if (Field("tryb_wypisu") == Stays::kDeath) {
        Require("przycz_zgonu_gl", "Brak głównej przyczyny zgonu.");
        // A patient can die only once, so a death recorded under any other entry blocks this one.
        // The stay's own record is left out, or saving it again would be refused.
        const Variant died = db::Scalar(R"sql(SELECT id_opi FROM zgon WHERE id_pac = :0 AND id_opi <> :1)sql", patient,
                                        Field("id_opi").AsInt());
        Refuse(died.HasValue(), "tryb_wypisu",
               "Data zgonu pacjenta została już określona w wizycie numer: " + died.AsString());
    }
    Require("id_lek_prow", "Brak lekarza realizującego hospitalizację.");
    Require("idk_jos", "Brak komórki realizującej.");
    // The fault is shown at the ward, because CellChanged derives the book from it and another
    // ward is what would bring a book.
    Refuse(Field("idk_ks_glo").IsBlank(), "idk_jos", "Komórka realizująca nie jest przypisana do księgi głównej.");
    Require("kod_swiadcz", "Brak kodu świadczenia.");
    Require("kod_swiadcz_wersja", "Brak wersji kodu świadczenia.");
    Refuse(Field("uprawnienia_po") == "31C" && Field("plec") != "K", "uprawnienia_po",
           "Niezgodność uprawnienia z płcią pacjenta.");
    // The age is taken on the day of admission: 17 passes and 18 is refused. Without a birth date
    // the check is skipped.
    Refuse(Field("uprawnienia_po") == "31D" && !Field("data_ur").IsBlank() &&
               TPF_Pacjent_FunDod::AgeInYears(Field("data_ur").AsDate(), start.date()) > 17,
           "uprawnienia_po", "Niezgodność uprawnienia z wiekiem pacjenta.");
    // These are demanded only at discharge, so an open stay can be saved without them. The day of
    // discharge gets the same lifetime check as the admission had above.
    if (discharged) {
        Require("kod_jedn_kalk_pzh", "Brak świadczenia zasadniczego.");
        Require("typ_swiadcz_pzh", "Brak typu świadczenia zasadniczego.");
        const TPF_Pacjent_FunDod::LifetimeCheck dischargedAlive =
            TPF_Pacjent_FunDod::CheckVisitDatesInLifetime(patient, {Field("dt_do").AsDate()});
        Refuse(!dischargedAlive.passed, "dt_do", dischargedAlive.message);
    }
    Require("ks_glo_nr", "Brak numeru w księdze głównej.");
    Refuse(Field("ks_glo_nr").AsInt() < 1, "ks_glo_nr", "Numer w księdze musi być dodatnią liczbą całkowitą.");
    // Asked only with manual numbering, when the stay is new or its number has changed. If book,
    // number and year all equal the stored ones, the number found in use is the stay's own and
    // there is nothing to ask.
    AskIf(
        !autoNumberMainBook_ && (IsNewStay() || Field("ks_glo_nr").IsChanged()) &&
            TKsiega::IsNumberUsed(Field("ks_glo_rok").AsInt(), Field("ks_glo_nr").AsInt(),
                                  Field("idk_ks_glo").AsString()) &&
            !(Field("idk_ks_glo").OldValue() == Field("idk_ks_glo").Value() &&
              Field("ks_glo_nr").OldValue() == Field("ks_glo_nr").Value() &&
              Field("ks_glo_rok").OldValue() == Field("ks_glo_rok").Value()),
        "ks_glo_nr",
        "Numer w księdze głównej jest już wykorzystany.\r\nZostanie nadany pierwszy wolny numer.\r\n\r\nKontynuować?");
    const QString initial = Field("rozp_wstepne_sk").AsString();
    // Two empty fields are equal as well, so the additional code must be filled in before it can
    // count as a duplicate.
    Refuse(!Field("rozp_wstepne_dod").IsBlank() && Field("rozp_wstepne_dod") == initial, "rozp_wstepne_dod",
           "Zduplikowane kody chorób w rozpoznaniu wstępnym.");
    Refuse(discharged && Field("chor_zas_sk").IsBlank(), "chor_zas_sk", "Brak rozpoznania zasadniczego wg skutku.");
    const char* principal[] = {"chor_zas_sk",  "chor_zas_vy",  "chor_zas_dod",
                               "chor_wspol_1", "chor_wspol_2", "chor_wspol_3"};
    // Compares each code with all those before it, 5 + 4 + 3 + 2 + 1 = 15 pairs. An empty later
    // code is skipped, and of two equal ones the later is marked.
    for (int later = 1; later < 6; ++later)
        for (int earlier = 0; earlier < later; ++earlier)
            Refuse(!Field(principal[later]).IsBlank() && Field(principal[later]) == Field(principal[earlier]),
                   principal[later], "Zduplikowane kody chorób w rozpoznaniu zasadniczym.");
    ValidateProcedures();
    ValidatePositions();
    ValidatePasses();
    if (discharged) {
        const QString effect = Field("chor_zas_sk").AsString(), cause = Field("chor_zas_vy").AsString();
        // An open stay may still lack its diagnoses, so these questions wait for the discharge. An
        // effect code starting with S or T and no cause leads to one of them; a cause outside V-Y
        // leads to another.
        AskIf(initial.isEmpty(), "rozp_wstepne_sk", "Brak rozpoznania wstępnego wg skutku.\r\n\r\nKontynuować?");
        AskIf(StartsWithVToY(effect),
              "Rozpoznanie zasadnicze wg skutku zawiera wartość z przedziału V-Y.\r\n\r\nKontynuować?");
        AskIf(StartsWithSOrT(effect) && cause.isEmpty(),
              "Dla kodu choroby rozpoznania zasadniczego należy określić rozpoznanie wg przyczyny zewnętrznej "
              "V-Y.\r\n\r\nKontynuować?");
        AskIf(!cause.isEmpty() && !StartsWithVToY(cause),
              "Rozpoznanie wg przyczyny zewnętrznej V-Y zawiera wartość wartość spoza przedziału V-Y.\r\n\r\n"
              "Kontynuować?");
        AskIf(StartsWithVToY(Field("chor_zas_dod").AsString()),
              "Kod dodatkowy w rozpoznaniu zasadniczym zawiera wartość z przedziału V-Y.\r\n\r\nKontynuować?");
    }
    // Emptied on each run, so entries from an earlier attempt that did not end in saving are not
    // carried over. Only a new stay is offered waiting list entries.
    queueEntries_.clear();
    if (IsNewStay())
        queueEntries_ = TPF_RozlNfz_FunDod::OfferWaitingListRealisation(patient, Field("idk_jos").AsString(), start, 0);
    TWalidacja rules("wizyty");
    rules.Add("opieka", dsetMain);
    TWalidacjaResults results;
    // Of the results only the first one counts: a weight below 1 refuses the stay, and a higher
    // one lets the user decide. Answering no throws Abort, which stops the rest of the validation.
    if (!rules.ValidateInto(results) && !results.empty()) {
        const TWalidacjaResult& first = results.front();
        Refuse(first.weight < 1, first.message);
        if (!TMessageBox::ConfirmWarning(first.message + "\rCzy zatwierdzić dane ?"))
            throw Abort();
    }
    ValidateDysfunctions();
}

/// Every procedure, whatever the year and month that the list shows.
void TfRozlHospitalizacja::ValidateProcedures()
{
    // The filter state is kept to be put back after a full pass; with the filter on, faults in
    // hidden rows could not be shown.
    const bool filtered = procedures_.Filtered();
    procedures_.SetFiltered(false);
    const QDate first = Field("dt_od").AsDate(), last = EndOfStay().date();
    // A row at fault, which may lie outside the filter, is left shown.
    datamgrMain.ForEachRecordUnfiltered(procedures_, [&](Dataset& row) {
        Require(row["kod_proc"], "Brak kodu procedury.");
        Require(row["krotnosc"], "Brak krotności procedury.");
        // Read as a double so that a fraction can be recognised: 2.5 differs from its floor and is
        // refused, while 1 and 999 are both accepted.
        const double multiplicity = row["krotnosc"].AsDouble();
        Refuse(multiplicity != std::floor(multiplicity) || multiplicity < 1 || multiplicity > 999, row["krotnosc"],
               "Krotność procedury musi być liczbą całkowitą z przedziału 1 - 999.");
        Require(row["dt_wykon"], "Brak daty rozpoczęcia procedury.");
        // Whole days are compared, so a procedure at 07:00 passes on a day when the stay began at
        // 09:00.
        const QDate start = row["dt_wykon"].AsDate();
        Refuse(start < first || start > last, row["dt_wykon"],
               "Data rozpoczęcia procedury znajduje się poza okresem realizacji hospitalizacji.");
        Require(row["dt_zakoncz"], "Brak daty zakończenia procedury.");
        const QDate end = row["dt_zakoncz"].AsDate();
        Refuse(end < first || end > last, row["dt_zakoncz"],
               "Data zakończenia procedury znajduje się poza okresem realizacji hospitalizacji.");
        // Both days lie within the stay by now; their order still has to be checked. Start and end
        // on the same day are fine.
        Refuse(start > end, row["dt_zakoncz"],
               "Data zakończenia procedury nie może być wcześniejsza niż data rozpoczęcia.");
    });
    procedures_.SetFiltered(filtered);
}

/// Positions on the union's basis and on another one are never settled together.
void TfRozlHospitalizacja::ValidatePositions()
{
    // The member keeps its value between runs, so it is emptied before the rows are walked; a
    // basis from the previous attempt would otherwise take part in the comparison.
    firstInsuranceBasis_.clear();
    const QDate first = Field("dt_od").AsDate();
    const QDateTime end = EndOfStay();
    datamgrMain.ForEachRecordUnfiltered(positions_, [&](Dataset& row) {
        const QString status = row["status_potw"].AsString();
        // A deleted position is passed over only with one of these two statuses; deleted rows with
        // another status are checked like the rest.
        if (row["czy_usuniete"] == "1" && (status == u"P" || status == u"Z"))
            return;
        const QDate from = row["data_od"].AsDate(), to = row["data_do"].AsDate();
        Refuse(from < first || from > end.date(), row["data_od"],
               "Data początku realizacji pozycji rozliczeniowej znajduje się poza okresem realizacji hospitalizacji.");
        Refuse(to < first || to > end.date(), row["data_do"],
               "Data końca realizacji pozycji rozliczeniowej znajduje się poza okresem realizacji hospitalizacji.");
        // The first basis that is not empty becomes the one to compare with. "UE" and any
        // different basis are refused together, while two different bases that are both not "UE"
        // may stand side by side.
        const QString basis = row["podst_ubezp"].AsString();
        if (firstInsuranceBasis_.isEmpty())
            firstInsuranceBasis_ = basis;
        else
            Refuse(basis != firstInsuranceBasis_ && (basis == u"UE" || firstInsuranceBasis_ == u"UE"),
                   row["podst_ubezp"],
                   "Istnieją nieskorygowane pozycje rozliczeniowe na różnych podstawach ubezpieczenia");
    });
}

void TfRozlHospitalizacja::ValidatePasses()
{
    // Unlike procedures and positions, passes are measured against the stay with the time of day.
    const QDateTime start = Field("dt_od").AsDateTime(), end = EndOfStay();
    datamgrMain.ForEachRecordUnfiltered(passes_, [&](Dataset& row) {
        Require(row["nr_przepustki"], "Brak numeru przepustki.");
        Require(row["data_od"], "Brak daty początku przepustki.");
        Require(row["data_do"], "Brak daty końca przepustki.");
        {
            // The two checks look through the whole set of passes, so the place is remembered and
            // restored; the walk and the marked field then still belong to the current row.
            const Bookmark current = passes_.GetBookmark();
            const bool duplicate = DataSetHasDuplicateKeys(passes_, {"nr_przepustki"});
            // Overlaps are looked for only when the numbers are unique, so the user hears of one
            // fault at a time.
            const bool overlap = !duplicate && DataSetHasOverlappingRanges(passes_, "data_od", "data_do");
            passes_.GotoBookmark(current);
            Refuse(duplicate, row["nr_przepustki"],
                   "Numery przepustek nie mogą się powtarzać w jednej hospitalizacji.");
            Refuse(overlap, "Okresy udzielenia przepustek nie mogą się nakładać");
        }
        const QDateTime from = row["data_od"].AsDateTime(), to = row["data_do"].AsDateTime();
        Refuse(to < from, row["data_od"], "Data początku przepustki musi być wcześniejsza od daty końca.");
        // With a stay from 09:00, a pass from 08:00 on the same day is refused; a pass that begins
        // or ends exactly at the edge of the stay is accepted.
        Refuse(from < start || to < start || from > end || to > end, row["data_od"],
               "Zakres dat przepustki wykracza poza poza okres hospitalizacji.");
        bool collides = false;
        // Stops at the first position that collides, since the question names the pass and not the
        // positions.
        for (int index = 0; index < positions_.RowCount() && !collides; ++index) {
            const DataRow position = positions_.RowAt(index);
            // Positions hold days, so both of their ends are taken at midnight to compare them
            // with the moments of the pass. A position from the 3rd to the 8th collides with a
            // pass from the 5th to the 6th.
            collides = !RangesDisjoint(from, to, position["data_od"].AsDate().startOfDay(),
                                       position["data_do"].AsDate().startOfDay());
        }
        // A collision is only a question, so the user may keep a pass that falls within a settled
        // period.
        AskIf(collides, row["nr_przepustki"].Name(),
              QString("Zakres dat przepustki nr %1 koliduje z jedną lub kilkoma pozycjami rozliczeniowymi. Czy "
                      "zatwierdzić dane?")
                  .arg(row["nr_przepustki"].AsString()));
    });
}

void TfRozlHospitalizacja::ValidateDysfunctions()
{
    datamgrMain.ForEachRecordUnfiltered(dysfunctions_, [&](Dataset& row) {
        // Rows that are not chosen are ignored; DysfunctionChanged clears their degree when the
        // user takes the choice back.
        if (row["czy_wybrany"].AsInt() != 1)
            return;
        Require(row["stopien"], "Nie wypełniono stopnia dysfunkcji.");
        // Degrees 1 and 4 are both accepted, 0 and 5 are refused. An empty degree has already been
        // reported by the line above with its own message.
        Refuse(row["stopien"].AsInt() < 1 || row["stopien"].AsInt() > 4, row["stopien"],
               "Stopień dysfunkcji musi być liczbą  zakresu 1-4.");
    });
}
