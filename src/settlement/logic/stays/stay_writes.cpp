/*
 * Stores, changes and deletes a hospital stay, which is spread over the visit row (opieka), the
 * hospital row (hospitalizacja), the diagnoses, a death row (zgon) and a coupon. InsertStay writes
 * all columns from the dataset, while UpdateStay compares current values with those read and sends
 * column changes. Both write the visit first, then settle the main book number, since the hospital
 * row carries it, and finish with diagnoses, death and coupon. The dataset must still hold its old
 * values during an update, because the released number, the death row and the coupon are all
 * decided from them.
 */
#include "settlement/logic/stays/stay_writes.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/table_row.h"
#include "office/logic/visit_checks.h"
#include "office/logic/visit_deletion.h"
#include "patients/logic/coupons.h"
#include "platform/dataset/dataset.h"
#include "registers/logic/books.h"

namespace Stays {

namespace {

/// The values become ":0", ":1", ... in order.
void ExecuteWith(const char* sql, const std::vector<Variant>& values)
{
    // A value's place in the vector is its placeholder number, so one inserted in the middle
    // shifts all that follow.
    db::Statement statement{QString(sql)};
    for (const Variant& value : values)
        statement.params.Add(value);
    db::Run(statement);
}

Variant TextOrNull(const Dataset& stay, const char* field)
{
    const QString text = stay[field].AsString();
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

/// Null when empty, as the scales and counts are stored.
Variant IntOrNull(const Dataset& stay, const char* field)
{
    return stay[field].IsBlank() ? Variant::Null() : Variant(stay[field].AsInt());
}

bool IsDeath(const Dataset& stay)
{
    return stay["tryb_wypisu"].AsString() == kDeath;
}

void InsertDeath(const Dataset& stay, int patient)
{
    // The death is dated by the end of the stay, and an invalid date leaves both dt_zgon and
    // ks_zgo_rok null. A filled rozpoznanie_sekc sets czy_sekcja to "1". The number ks_zgo_nr is
    // taken from db::NextId, not from a book.
    const QDateTime died = stay["dt_do"].AsDateTime();
    db::Execute(R"sql(
        INSERT INTO zgon (id_pac, id_opi, czy_sekcja, dt_zgon, idk_ks_zgo, ks_zgo_rok, ks_zgo_nr, ks_zgo_nr_rozsz,
                          uzy_potw, rowver)
        VALUES (:0, :1, :2, :3, 'XXXXXX', :4, :5, -1, :6, 1))sql",
                patient, stay["id_opi"].AsInt(), stay["rozpoznanie_sekc"].IsBlank() ? "0" : "1",
                died.isValid() ? Variant(died) : Variant::Null(),
                died.isValid() ? Variant(died.date().year()) : Variant::Null(), db::NextId(),
                IntOrNull(stay, "id_lek_prow"));
}

// Finds the row by stay and leaves the patient and ks_zgo_nr from InsertDeath as they are. If the
// stay has no death row, nothing is written.
void UpdateDeath(const Dataset& stay)
{
    const QDateTime died = stay["dt_do"].AsDateTime();
    db::Execute(R"sql(
        UPDATE zgon SET czy_sekcja = :1, dt_zgon = :2, ks_zgo_rok = :3, uzy_potw = :4, rowver = rowver + 1
         WHERE id_opi = :0)sql",
                stay["id_opi"].AsInt(), stay["rozpoznanie_sekc"].IsBlank() ? "0" : "1",
                died.isValid() ? Variant(died) : Variant::Null(),
                died.isValid() ? Variant(died.date().year()) : Variant::Null(), IntOrNull(stay, "id_lek_prow"));
}

/// The columns of the visit row that a new and a changed stay write alike.
std::vector<Variant> VisitValues(const Dataset& stay)
{
    // One test of dt_do decides czy_zamknieta, dt_do and status_gab together, so a closed visit
    // always has an end and 'WYP', and an open one a null end and 'POB'.
    const bool discharged = !stay["dt_do"].IsBlank();
    // The order fixes placeholders :0 to :23 of the insert into opieka, from id_opi to liczba_dni;
    // InsertStay appends :24 to :27 after them.
    return {stay["id_opi"].AsInt(),
            discharged,
            TextOrNull(stay, "kupon_rum_nr"),
            TextOrNull(stay, "tryb_przyj_skier"),
            HasReferralData(stay),
            stay["dt_skier"].IsBlank() ? Variant::Null() : Variant(stay["dt_skier"].AsDate()),
            TextOrNull(stay, "typ_zlec"),
            IntOrNull(stay, "id_inst_kier"),
            IntOrNull(stay, "id_lekarza_kier"),
            TextOrNull(stay, "jos_kier_kod_res8"),
            TextOrNull(stay, "jos_kier_kod_res7"),
            TextOrNull(stay, "uprawnienia_po"),
            TextOrNull(stay, "uprawnienie_po"),
            stay["czy_rat_zycie"].IsNull() ? false : stay["czy_rat_zycie"].AsBool(),
            stay["czy_eksport"].IsNull() ? true : stay["czy_eksport"].AsBool(),
            TextOrNull(stay, "idk_jos"),
            stay["dt_od"].AsDateTime(),
            discharged ? Variant(stay["dt_do"].AsDateTime()) : Variant::Null(),
            discharged ? "WYP" : "POB",
            IntOrNull(stay, "id_lek_prow"),
            TextOrNull(stay, "kod_swiadcz"),
            TextOrNull(stay, "kod_swiadcz_podtyp"),
            TextOrNull(stay, "kod_swiadcz_wersja"),
            IntOrNull(stay, "liczba_dni")};
}

/// The columns of the hospital row, from :1 on, as the insert and the update name them.
std::vector<Variant> HospitalValues(const Dataset& stay, int bookNumber)
{
    // Fills :0 to :16 of the hospital insert. A book number of 0 or less is stored as null.
    return {stay["id_opi"].AsInt(),
            stay["czy_pobrano_oplate"].IsNull() ? Variant::Null() : Variant(stay["czy_pobrano_oplate"].AsBool()),
            TextOrNull(stay, "idk_ks_glo"),
            TextOrNull(stay, "kod_jedn_kalk_pzh"),
            bookNumber > 0 ? Variant(bookNumber) : Variant::Null(),
            IntOrNull(stay, "ks_glo_rok"),
            TextOrNull(stay, "nr_kwitu_depoz"),
            TextOrNull(stay, "r_skierowania"),
            IntOrNull(stay, "reh_asia"),
            IntOrNull(stay, "reh_barthel_adl"),
            IntOrNull(stay, "reh_gmfcs"),
            IntOrNull(stay, "reh_przyj_wypis"),
            IntOrNull(stay, "reh_uplyw_czas"),
            TextOrNull(stay, "tryb_hosp"),
            TextOrNull(stay, "tryb_wypisu"),
            TextOrNull(stay, "typ_swiadcz_pzh"),
            TextOrNull(stay, "zlec_transportu")};
}

/// The number as it is to be stored. Drawn under the book's lock, so that two desks never keep the same one.
int BookNumberToStore(Dataset& stay)
{
    const QString book = stay["idk_ks_glo"].AsString();
    const int number = stay["ks_glo_nr"].AsInt();
    if (book.isEmpty())
        return number;
    // A stay that keeps its book, year and number must not claim again: its own number could be
    // found in use and be replaced by the next one.
    const bool moved = stay["idk_ks_glo"].OldValue().AsString() != book ||
                       stay["ks_glo_rok"].OldValue().AsInt() != stay["ks_glo_rok"].AsInt() ||
                       stay["ks_glo_nr"].OldValue().AsInt() != number;
    if (!moved)
        return number;
    // The claimed number can differ from the one on the form, for instance 58 when 57 has been
    // taken meanwhile. It is written back to the dataset, so that the release check in UpdateStay
    // compares what is really stored.
    const int claimed = ClaimMainBookNumber(book, stay["ks_glo_rok"].AsInt(), number);
    if (claimed != number)
        stay["ks_glo_nr"] = claimed;
    return claimed;
}

void SaveCoupon(const Dataset& stay, bool isNew)
{
    const QString coupon = stay["kupon_rum_nr"].AsString();
    const QString loaded = isNew ? QString() : stay["kupon_rum_nr"].OldValue().AsString();
    // An unchanged coupon is left alone. A replaced one is first reset and then the new one
    // marked, and a cleared one is only reset. For a new stay the loaded coupon counts as empty,
    // so any coupon entered is marked.
    if (coupon == loaded)
        return;
    if (!loaded.isEmpty())
        TKupony::ResetRealisation(loaded);
    if (!coupon.isEmpty())
        TKupony::OznaczJakoZrealizowany(coupon, stay["idk_jos"].AsString(), stay["id_opi"].AsInt());
}

} // namespace

// One filled field out of the seven is enough. UpdateStay asks twice, for the current and for the
// read values, to learn whether czy_skierowanie changes. The referral diagnosis counts too,
// although it is not among the columns written to opieka.
bool HasReferralData(const Dataset& stay, ReadValues values)
{
    for (const char* field : {"dt_skier", "typ_zlec", "id_inst_kier", "id_lekarza_kier", "jos_kier_kod_res8",
                              "jos_kier_kod_res7", "rozpoznanie_skier"})
        if (!(values == ReadValues::Current ? stay[field].IsBlank() : stay[field].OldValue().IsBlank()))
            return true;
    return false;
}

int ClaimMainBookNumber(const QString& book, int year, int proposed)
{
    // Drawing the next number takes the book's lock until the stay is stored.
    const int next = TKsiega::GetNextNumber(book, year);
    // The next number is drawn even when the proposed one will be used, because the draw takes the
    // lock under which IsNumberUsed is then reliable. With 58 next, a free 40 is kept, while a
    // used 57 or a proposal of 0 gives 58. A draw of 0 ends the claim with 0, which is stored as
    // null.
    if (next == 0)
        return 0;
    return proposed > 0 && !TKsiega::IsNumberUsed(year, proposed, book) ? proposed : next;
}

void InsertStay(Dataset& stay, int patient)
{
    // The insurance status and fund are copied from the patient as they stand now; UpdateStay does
    // not refresh them. If the patient is not found, both are null.
    const auto insured =
        db::FirstRow(R"sql(SELECT status_potw_ub, kod_kasa_ch FROM pacjent WHERE id_pac = :0)sql", patient);
    std::vector<Variant> visit = VisitValues(stay);
    // These four must be pushed in this order, as :24 id_pac, :25 status_potw_ub, :26 ubezp_pac
    // and :27 nr_inst_rum.
    visit.push_back(patient);
    visit.push_back(insured ? (*insured)["status_potw_ub"] : Variant::Null());
    visit.push_back(insured ? (*insured)["kod_kasa_ch"] : Variant::Null());
    visit.push_back(GetInstallationNumber().isEmpty() ? Variant::Null() : Variant(GetInstallationNumber()));
    ExecuteWith(R"sql(
        INSERT INTO opieka (id_opi, id_ps, czy_zamknieta, kupon_rum_nr, tryb_przyj_skier, czy_skierowanie, dt_skier,
                            typ_zlec, id_inst_kier, id_lekarza_kier, jos_kier_kod_res8, jos_kier_kod_res7,
                            uprawnienia_po, uprawnienie_po, czy_rat_zycie, czy_eksport, idk_jos, dt_od, dt_do,
                            status_gab, id_lek_prow, kod_swiadcz, kod_swiadcz_podtyp, kod_swiadcz_wersja,
                            liczba_dni, r_wizyty, id_pac, status_potw_ub, ubezp_pac, nr_inst_rum)
        VALUES (:0, :0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, :16, :17, :18, :19, :20,
                :21, :22, :23, 'H', :24, :25, :26, :27))sql",
                visit);
    std::vector<Variant> hospital = HospitalValues(stay, BookNumberToStore(stay));
    // Becomes :17, the ks_wyp_nr of the new row. The year in :5 is used twice, for ks_glo_rok and
    // ks_wyp_rok, and UpdateStay keeps the two together.
    hospital.push_back(db::NextId());
    ExecuteWith(R"sql(
        INSERT INTO hospitalizacja (id_opi, czy_pobrano_oplate, idk_ks_glo, kod_jedn_kalk_pzh, ks_glo_nr, ks_glo_rok,
                                    nr_kwitu_depoz, r_skierowania, reh_asia, reh_barthel_adl, reh_gmfcs,
                                    reh_przyj_wypis, reh_uplyw_czas, tryb_hosp, tryb_wypisu, typ_swiadcz_pzh,
                                    zlec_transportu, idk_ks_wyp, ks_glo_nr_rozsz, ks_wyp_nr, ks_wyp_nr_rozsz,
                                    ks_wyp_rok, rowver)
        VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, :16, 'XXXXXX', -1, :17, -1,
                :5, 1))sql",
                hospital);
    TPF_Gabinet_FunDod::SaveVisitDiagnoses(DiagnosisChanges(stay, true));
    if (IsDeath(stay))
        InsertDeath(stay, patient);
    SaveCoupon(stay, true);
}

void UpdateStay(Dataset& stay, int patient)
{
    // Only what the form changed is written, each column guarded by what it read; the columns that follow from
    // others go with them.
    const auto read = [&](const char* field) { return stay[field].OldValue(); };
    const auto discharged = [](const Variant& end) { return !end.IsBlank(); };
    // Pairs the new value with the one read when the stay was loaded, so that a column altered by
    // someone else in the meantime can be told apart.
    const auto guarded = [&](const char* field, Variant value) {
        return ColumnChange{.column = field, .value = std::move(value), .read = read(field)};
    };
    // For columns worked out from others. Their earlier value is computed from the old fields and
    // not read from the row itself, so it serves to detect a change but not as a guard.
    const auto follows = [](const char* column, Variant value, Variant before) {
        return ColumnChange{.column = column, .value = std::move(value), .read = std::move(before), .guarded = false};
    };
    const auto as = [&](const char* field) { return guarded(field, stay[field].Value()); };
    const Variant key = stay["id_opi"].AsInt();
    std::vector<ColumnChange> visit = {
        as("kupon_rum_nr"),
        as("tryb_przyj_skier"),
        guarded("dt_skier", stay["dt_skier"].IsBlank() ? Variant::Null() : Variant(stay["dt_skier"].AsDate())),
        as("typ_zlec"),
        as("id_inst_kier"),
        as("id_lekarza_kier"),
        as("jos_kier_kod_res8"),
        as("jos_kier_kod_res7"),
        as("uprawnienia_po"),
        as("uprawnienie_po"),
        guarded("czy_rat_zycie", stay["czy_rat_zycie"].IsNull() ? false : stay["czy_rat_zycie"].AsBool()),
        guarded("czy_eksport", stay["czy_eksport"].IsNull() ? true : stay["czy_eksport"].AsBool()),
        as("idk_jos"),
        as("dt_od"),
        as("dt_do"),
        as("id_lek_prow"),
        as("kod_swiadcz"),
        as("kod_swiadcz_podtyp"),
        as("kod_swiadcz_wersja"),
        as("liczba_dni"),
        follows("czy_zamknieta", discharged(stay["dt_do"].Value()), discharged(read("dt_do"))),
        follows("czy_skierowanie", HasReferralData(stay), HasReferralData(stay, ReadValues::AsRead)),
        follows("status_gab", discharged(stay["dt_do"].Value()) ? "WYP" : "POB",
                discharged(read("dt_do")) ? "WYP" : "POB"),
    };
    SaveChanges("opieka", "id_opi", key, visit);
    // Has to run before the list below is built, because the list takes the claimed number, which
    // may differ from the one entered.
    const int bookNumber = BookNumberToStore(stay);
    const std::vector<ColumnChange> hospital = {
        guarded("czy_pobrano_oplate", stay["czy_pobrano_oplate"].IsNull()
                                          ? Variant::Null()
                                          : Variant(stay["czy_pobrano_oplate"].AsBool())),
        as("idk_ks_glo"),
        as("kod_jedn_kalk_pzh"),
        guarded("ks_glo_nr", bookNumber > 0 ? Variant(bookNumber) : Variant::Null()),
        as("ks_glo_rok"),
        follows("ks_wyp_rok", stay["ks_glo_rok"].Value(), read("ks_glo_rok")),
        as("nr_kwitu_depoz"),
        as("r_skierowania"),
        as("reh_asia"),
        as("reh_barthel_adl"),
        as("reh_gmfcs"),
        as("reh_przyj_wypis"),
        as("reh_uplyw_czas"),
        as("tryb_hosp"),
        as("tryb_wypisu"),
        as("typ_swiadcz_pzh"),
        as("zlec_transportu"),
    };
    SaveChanges("hospitalizacja", "id_opi", key, hospital, {"rowver = rowver + 1"});
    TPF_Gabinet_FunDod::SaveVisitDiagnoses(DiagnosisChanges(stay, false));
    // The old number is given back only after the hospital row has been saved with the new one. A
    // move from number 57 of one book to 12 of another releases 57 under the old book and old
    // year, hence the old values throughout.
    const QString oldBook = stay["idk_ks_glo"].OldValue().AsString();
    const int oldNumber = stay["ks_glo_nr"].OldValue().AsInt();
    if (oldBook != stay["idk_ks_glo"].AsString() || oldNumber != stay["ks_glo_nr"].AsInt() ||
        stay["ks_glo_rok"].OldValue().AsInt() != stay["ks_glo_rok"].AsInt())
        TKsiega::ReleaseNumber(oldBook, stay["ks_glo_rok"].OldValue().AsInt(), oldNumber);
    // Four cases follow. A stay that no longer ends in death loses its zgon row, and one that
    // never did runs the same delete without effect. A stay newly ending in death gets a row. One
    // that ended so before is updated only if the end, the post-mortem diagnosis or the attending
    // doctor changed.
    const bool wasDeath = stay["tryb_wypisu"].OldValue().AsString() == kDeath;
    if (!IsDeath(stay))
        db::Execute(R"sql(DELETE FROM zgon WHERE id_opi = :0)sql", stay["id_opi"].AsInt());
    else if (!wasDeath)
        InsertDeath(stay, patient);
    else if (stay["dt_do"].IsChanged() || stay["rozpoznanie_sekc"].IsChanged() || stay["id_lek_prow"].IsChanged())
        UpdateDeath(stay);
    SaveCoupon(stay, false);
}

// With all set, the previous codes count as empty, so every filled slot is reported and blank ones
// are skipped. Otherwise "I10" changed to "I11" gives one entry with both codes, a cleared slot
// gives an entry with an empty kod_ch, and a difference in surrounding spaces gives none.
std::vector<TRozpoznanie> DiagnosisChanges(const Dataset& stay, bool all)
{
    std::vector<TRozpoznanie> changes;
    const int id = stay["id_opi"].AsInt();
    for (const DiagnosisSlot& slot : kDiagnosisSlots) {
        const QString present = stay[slot.field].AsString().trimmed();
        const QString previous = all ? QString() : stay[slot.field].OldValue().AsString().trimmed();
        if (present == previous)
            continue;
        changes.push_back({.id_opi = id,
                           .previousCode = previous,
                           .kod_ch = present,
                           .klasyf_ch = Diagnosis::kIcd10,
                           .znacz_chor = slot.marker,
                           .id_elecz = slot.element});
    }
    return changes;
}

StayDeletion DeleteStay(int stay)
{
    // The book data and the test for settlement or export are both read before DeleteVisit, which
    // may remove the rows they depend on.
    const auto book =
        db::FirstRow(R"sql(SELECT idk_ks_glo, ks_glo_rok, ks_glo_nr FROM hospitalizacja WHERE id_opi = :0)sql", stay);
    // A stay that the payer may know of is only withdrawn, and its row keeps the number.
    const bool kept =
        TPF_Gabinet_FunDod::VisitHasSettlementPositions(stay) || TPF_Gabinet_FunDod::IsVisitExported(stay);
    TPF_Gabinet_FunDod::DeleteVisit(stay);
    if (kept)
        return StayDeletion::Withdrawn;
    // The last number is asked for after the deletion. With 60 as the last, 57 is released, but a
    // number equal to or above the last is not. A stay without a book has nothing to release.
    if (book && !(*book)["idk_ks_glo"].IsBlank()) {
        const QString ofBook = (*book)["idk_ks_glo"].AsString();
        const int year = (*book)["ks_glo_rok"].AsInt(), number = (*book)["ks_glo_nr"].AsInt();
        if (number < TKsiega::GetLastNumber(ofBook, year))
            TKsiega::ReleaseNumber(ofBook, year, number);
    }
    return StayDeletion::Deleted;
}

} // namespace Stays
