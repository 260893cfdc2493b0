/*
 * Loads one hospital stay with its procedures, settlement positions, dysfunctions and passes, lets
 * them be edited together and writes them in one atomic step. Build declares the queries and their
 * row writers and attaches the reactions to field changes. IntActInitiateExecute reads the
 * settings and the patient, Opened renews what depends on the record after each read, and
 * InitNewRecord fills a new stay. Key 0 is the patient and key 1 the stay; for a new stay key 1 is
 * filled only after the write, so the row writers take the id from the record.
 */
#include "settlement/forms/stay/stay_form.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/dict_binding.h"
#include "patients/logic/age.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "registers/logic/books.h"
#include "scheduling/logic/queues/entries.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/positions/position_sets.h"
#include "settlement/logic/stays/stay_writes.h"

#include <QScopedValueRollback>

namespace {

constexpr Switch kAutoNumberMainBook{"SYSTEM.AUTONUM\\KS_GLO"};

} // namespace

void TfRozlHospitalizacja::Build()
{
    SetCaption("Hospitalizacja");
    conflictKeepsTyping = true;
    // The data are declared before the layout and the handlers, because the lines below attach to
    // fields of the data sets that DeclareData sets up.
    DeclareData();
    SetContent(Layout());
    // The new stay's id becomes key 1 before the data are read again; a rollback takes it back.
    datamgrMain.onApplyData = [this] {
        // The stay, its dependent rows and the change of key 1 succeed or fail together. Anything
        // that must be undone with them belongs inside this step.
        datamgrMain.Atomically([this] {
            const Variant before = GetKeyValue(1);
            db::OnRollback([this, before] { SetKeyValue(1, before); });
            // These objects are created before DoApplyData, which runs the row writers, and the
            // two sets are written after it, procedures before positions. Keep them alive across
            // the call and keep the order: by the time of Write the stay's own row has been
            // handled and its id is known.
            const PositionReads reads;
            PositionSet positions;
            TPF_RozlNfz_FunDod::ProcedureSet procedures;
            datamgrMain.DoApplyData();
            procedures.Write();
            positions.Write();
            SetKeyValue(1, Field("id_opi").Value());
        });
    };
    datamgrMain.onDeleteData = [this] { DeleteStay(); };
    datamgrMain.onOpenData = [this] {
        // The reading comes first, since Opened takes its values from the fields of the record
        // just read.
        datamgrMain.DoOpenData();
        Opened();
    };
    Field("dt_od").onChange = [this] { AdmissionDateChanged(); };
    Field("dt_do").onChange = [this] { DischargeDateChanged(); };
    Field("tryb_przyj_skier_k").onChange = [this] { AdmissionModeChosen(); };
    Field("tryb_hosp").onChange = [this] { HospitalisationModeChanged(); };
    Field("idk_jos").onChange = [this] { CellChanged(); };
    Field("idk_ks_glo").onChange = [this] { MainBookChanged(); };
    Field("id_lek_prow").onChange = [this] { PerformerChanged(); };
    Field("id_lekarza_kier").onChange = [this] { OrdererChanged(); };
    Field("kupon_rum_nr").onChange = [this] { CouponChanged(); };
    Field("czy_rat_zycie").onChange = [this] { LifeSavingChanged(); };
    Field("tryb_wypisu").onChange = [this] { DischargeModeChosen(); };
    procedures_.onNewRecord = [this](Dataset&) { procedures_["klasyf_proc"] = Classification(); };
    procedures_["kod_proc"].onChange = [this](::Field&) { ProcedureCodeChanged(); };
    // A row of another classification is edited in its own dictionary.
    procedures_.afterScroll = [this](Dataset&) {
        // The dictionary is switched only when the row's classification differs from the one in
        // use, so scrolling among rows of one classification leaves the picker alone. An empty set
        // or a row without a classification also keeps the current dictionary.
        if (const QString classification = procedures_["klasyf_proc"].AsString();
            !procedures_.IsEmpty() && !classification.isEmpty() && classification != Input("edycja_icd9").AsString()) {
            Input("edycja_icd9") = classification;
            if (procedureCode_)
                procedureCode_->SetDictId(GetProcedureDictKey(classification));
        }
        // The null argument tells ProcedureChanged that the row has changed rather than one of its
        // fields; the handlers below pass the changed field.
        ProcedureChanged(nullptr);
    };
    for (const char* field : {"dt_wykon", "dt_zakoncz", "krotnosc"})
        procedures_[field].onChange = [this](::Field& changed) { ProcedureChanged(&changed); };
    dysfunctions_["stopien"].onChange = [this](::Field& changed) { DysfunctionChanged(changed); };
    dysfunctions_["czy_wybrany"].onChange = [this](::Field& changed) { DysfunctionChanged(changed); };
}

// Declares the five queries of the form and who writes their rows. A writer that sets
// change.applied has dealt with the row itself, which suits queries that mix several tables and
// computed columns. In the main query the discharge date decides the admission code, or the
// admission date while there is no discharge: a stored "1" is shown as "6" for a discharge on 31
// October 2010, but stays "1" for an admission on 20 October with a discharge on 3 November.
void TfRozlHospitalizacja::DeclareData()
{
    // The shown admission mode is the stored one in today's codes: before November 2010 "1" was "6" and "4" was "3".
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, o.dt_od, o.dt_do, o.dt_skier, o.typ_zlec, o.id_inst_kier, o.id_lekarza_kier,
               o.jos_kier_kod_res7, o.jos_kier_kod_res8, o.tryb_przyj_skier, o.idk_jos, o.id_lek_prow,
               o.kod_swiadcz, o.kod_swiadcz_podtyp, o.kod_swiadcz_wersja, o.kupon_rum_nr, o.liczba_dni,
               o.uprawnienia_po, o.uprawnienie_po, o.czy_rat_zycie, o.czy_eksport,
               h.czy_pobrano_oplate, h.idk_ks_glo, h.ks_glo_nr, h.ks_glo_rok, h.kod_jedn_kalk_pzh, h.typ_swiadcz_pzh,
               h.nr_kwitu_depoz, h.r_skierowania, h.reh_uplyw_czas, h.reh_przyj_wypis, h.reh_barthel_adl,
               h.reh_asia, h.reh_gmfcs, h.tryb_hosp, h.tryb_wypisu, h.zlec_transportu,
               z.dt_odp, z.dt_wys, z.xml_wej, z.xml_wyj,
               p.plec, p.data_ur, coalesce(h.r_skierowania = 'S', false) AS czy_decycja_sadu,
               CAST(k.nr_ksiegi AS varchar(7)) AS nr_ksiegi,
               CAST(CASE WHEN coalesce(o.dt_do, o.dt_od) < TIMESTAMP '2010-11-01' AND o.tryb_przyj_skier = '1' THEN '6'
                         WHEN coalesce(o.dt_do, o.dt_od) < TIMESTAMP '2010-11-01' AND o.tryb_przyj_skier = '4' THEN '3'
                         ELSE o.tryb_przyj_skier END AS varchar(2)) AS tryb_przyj_skier_k,
               d.rozpoznanie_skier, d.przycz_zgonu_gl, d.rozpoznanie_sekc, d.przycz_wyp_gl, d.przycz_wyp_wsp1,
               d.przycz_wyp_wsp2, d.przycz_wyp_wsp3, d.przycz_wyp_wsp4, d.przycz_wyp_wsp5, d.rozp_wstepne_sk,
               d.rozp_wstepne_dod, d.chor_zas_sk, d.chor_zas_vy, d.chor_zas_dod, d.chor_wspol_1, d.chor_wspol_2,
               d.chor_wspol_3, 0 AS nr_modyf
          FROM hospitalizacja h
          JOIN opieka o ON o.id_opi = h.id_opi
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN ksiega k ON k.idk_ksiegi = h.idk_ks_glo
          LEFT JOIN jgp_zestaw z ON z.id_opi = o.id_opi AND z.id_inst = o.nr_inst_rum
          LEFT JOIN v_stay_diagnoses d ON d.id_opi = o.id_opi
         WHERE o.id_opi = :idopi)sql")
        .Link("idopi", Key{1});
    // Handles inserts and changes of the stay. A delete is marked as applied but writes nothing
    // here, because deletion goes through DeleteStay, attached in Build.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        change.applied = true;
        if (change.kind == UpdateKind::Insert) {
            // The stay is inserted before the queue entries are marked, since each entry is given
            // the id that the row holds after the insert.
            Stays::InsertStay(change.row, GetKeyValue(0).AsInt());
            for (const int entry : queueEntries_)
                TPF_Kolejki_FunDod::MarkEntryRealised(entry, change.row["id_opi"].AsInt());
        } else if (change.kind == UpdateKind::Modify)
            Stays::UpdateStay(change.row, GetKeyValue(0).AsInt());
    };

    Query(procedures_, R"sql(
        SELECT p.id_proc, p.kod_proc, p.klasyf_proc, p.krotnosc, p.dt_wykon, p.dt_zakoncz,
               CAST(k.nazwa AS varchar(254)) AS nazwa,
               CAST(slu_nazwa('QOLT', 'EDYCJA_ICD9', p.klasyf_proc) AS varchar(254)) AS klasyf_proc_edycja
          FROM procedury p LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
         WHERE p.id_opi = :idopi
         ORDER BY p.dt_wykon, p.id_proc)sql")
        .Link("idopi", "id_opi");
    // These two columns come from the dictionaries and are only shown. The left join keeps a
    // procedure whose code is not in the dictionary, with an empty name.
    procedures_.NeverWrite("nazwa;klasyf_proc_edycja");
    procedures_.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        change.applied = true;
        // The kind of change is passed on, so inserts, changes and deletes all take this one
        // route. The stay's id comes from the main record, not from key 1, which is still null
        // while a new stay is being written.
        TPF_RozlNfz_FunDod::SaveVisitProcedure(change.row, change.kind, Field("id_opi").AsInt());
    };

    // What the grid shows of each position is read with it, so that a long stay opens in one statement.
    Query(positions_, R"sql(
        SELECT r.*, coalesce(c.wspolczynnik, 0) AS wspolczynnik,
               CAST(r.podst_ubezp || ' - ' || coalesce(b.nazwa, '') AS varchar(254)) AS podst_ubezp_opis,
               CAST(pk.nazwa AS varchar(254)) AS nazwa_prod_kontr, CAST(pj.nazwa AS varchar(254)) AS nazwa_prod_jedn,
               CAST(dc.numer AS varchar(60)) AS numer_dec
          FROM v_ps_rozliczenia_new r
          LEFT JOIN ps_sl_prod_kontr pk ON pk.rok = r.umowa_rok AND pk.kod_prod = r.kod_prod
          LEFT JOIN ps_sl_prod_jedn pj ON pj.rok = r.umowa_rok AND pj.kod_jedn = r.kod_jedn
          LEFT JOIN wart_kodowa b ON b.slownik = 'SL_PODST_UBEZP' AND b.kod = r.podst_ubezp
          LEFT JOIN decyzja dc ON dc.id_dec = r.id_dec
          LEFT JOIN LATERAL (
              SELECT pp.wspolczynnik FROM ps_pakiety_pozycje pp JOIN ps_plan_umow pu
                  ON pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok
               WHERE pp.rok = r.umowa_rok AND pu.umowa_nr = r.umowa_nr AND pu.kod_pozycji = r.kod_pozycji
                 AND pu.miesiac = r.miesiac AND pp.kod_jedn = r.kod_jedn
               LIMIT 1) c ON true
         WHERE r.id_opi = :idopi
         ORDER BY r.data_do, COALESCE(r.id_rozl_kor, r.id_rozliczenia) DESC)sql")
        .Link("idopi", "id_opi");
    // The joined columns are never written back. The coefficient is 0 when no plan entry matches,
    // and LIMIT 1 keeps a position from appearing twice when several do. Within one end date the
    // rows are sorted by the id in id_rozl_kor, if there is one: position 500 with 420 there sorts
    // as 420, beside position 420.
    positions_.NeverWrite("wspolczynnik;podst_ubezp_opis;nazwa_prod_kontr;nazwa_prod_jedn;numer_dec");
    positions_.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        change.applied = true;
        const Variant patient = GetKeyValue(0);
        if (change.kind == UpdateKind::Insert) {
            // Positions can be entered before the stay has an id, so the link to the stay is
            // filled in only now, when the main record has it.
            change.row["id_opi"] = Field("id_opi").AsInt();
            TPF_RozlNfz_FunDod::InsertPositionFromDataset(change.row, patient);
        } else if (change.kind == UpdateKind::Modify)
            TPF_RozlNfz_FunDod::UpdatePositionFromDataset(change.row, patient);
        else
            TPF_RozlNfz_FunDod::DeletePositionFromDataset(change.row);
    };

    // Starts from the dictionary, not from the stay, so each kind is listed whether marked or not.
    // With key 1 null the join matches nothing and all rows show 0 in czy_wybrany, which is what a
    // new stay needs. The flag czy_pierwszy_w_grupie is true once for each slownik, not for each
    // grupa.
    Query(dysfunctions_, R"sql(
        SELECT w.slownik, w.kod, CAST(w.nazwa AS varchar(254)) AS nazwa, w.grupa, d.stopien,
               CASE WHEN d.id_opi IS NULL THEN 0 ELSE 1 END AS czy_wybrany,
               CAST(CASE w.slownik WHEN 'DYSFUNKCJE_PB' THEN 'Funkcji poznawczo – behawioralnych'
                                   ELSE 'Zwiększającego wymagania rehabilitacyjne/pielęgnacyjne' END
                    AS varchar(64)) AS grupowanie,
               row_number() OVER (PARTITION BY w.slownik ORDER BY w.grupa, w.kod) = 1 AS czy_pierwszy_w_grupie
          FROM wart_kodowa w
          LEFT JOIN dysfunkcje d ON w.kod = d.rodzaj AND w.grupa = d.typ_oceny AND d.id_opi = :idopi
         WHERE w.slownik IN ('DYSFUNKCJE_PB', 'DYSFUNKCJE_DZ')
         ORDER BY w.slownik, w.grupa, w.kod)sql")
        .Link("idopi", Key{1});
    dysfunctions_.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        change.applied = true;
        const int stay = Field("id_opi").AsInt();
        // The stored row is removed first and put back only if the kind is still marked, so one
        // path covers marking, unmarking and a new degree. Changing degree 2 to 3 deletes the row
        // and inserts it with 3; unmarking only deletes, and the degree goes with it. This keeps
        // at most one row for a stay, kind and group.
        db::Execute(R"sql(DELETE FROM dysfunkcje WHERE id_opi = :0 AND rodzaj = :1 AND typ_oceny = :2)sql", stay,
                    change["kod"].Value(), change["grupa"].Value());
        if (change["czy_wybrany"].AsInt() == 1)
            db::Execute(R"sql(INSERT INTO dysfunkcje (id_opi, rodzaj, typ_oceny, stopien) VALUES (:0, :1, :2, :3))sql",
                        stay, change["kod"].Value(), change["grupa"].Value(), change["stopien"].Value());
    };

    Query(passes_, R"sql(
        SELECT pz.id_opi, pz.nr_przepustki, pz.data_od, pz.data_do FROM przepustka pz WHERE pz.id_opi = :idopi
         ORDER BY pz.data_od)sql")
        .Link("idopi", "id_opi", "id_opi");
    // Unlike the other sets, passes leave changes and deletes to the provider, which needs the
    // name of the table for them.
    passes_.provider.tableName = "przepustka";
    passes_.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        // Returning without setting applied hands the row back to the provider. Only inserts go
        // on, because a new pass must be given the id of the stay.
        if (change.kind != UpdateKind::Insert)
            return;
        change.applied = true;
        TPF_RozlNfz_FunDod::InsertPass(change.row, change.kind, Field("id_opi").AsInt());
    };
}

void TfRozlHospitalizacja::IntActInitiateExecute()
{
    const QString authorization = GetAuthorizationKind();
    // A coupon is needed only for authorization kinds "1" and "2", and then only if
    // IsStayCouponRequired agrees; for another kind that check is not even called.
    couponRequired_ = (authorization == u"1" || authorization == u"2") && IsStayCouponRequired();
    openedForNewStay_ = IsNewStay();
    autoNumberMainBook_ = kAutoNumberMainBook();
    computeMultiplicity_ = TPF_SysAdmin_FunDod::IsMultiplicityComputed();
    Input("edycja_icd9") = TPF_SysAdmin_FunDod::GetProcedureClassification();
    Input("proc_rok").Clear();
    Input("typ_inst") = "QOLT&INST_KOD_SWIADCZ";
    InstitutionKindChosen();
    Input("proc_miesiac").Clear();
    // The patient's details are kept in members, so that the form's title needs no query of its
    // own. If no patient is found, they stay as they were.
    if (const auto patient = db::FirstRow(R"sql(
            SELECT substr(nazwisko || ' ' || imiona, 1, 150) AS pac_nii, plec, pesel, status_nr_pesel, data_ur
              FROM pacjent WHERE id_pac = :0)sql",
                                          GetKeyValue(0))) {
        patientName_ = (*patient)["pac_nii"].AsString();
        patientSex_ = (*patient)["plec"].AsString();
        patientPesel_ = (*patient)["pesel"].AsString();
        peselStatus_ = (*patient)["status_nr_pesel"].AsString();
        const QDate born = (*patient)["data_ur"].AsDate();
        // The age is counted to today, not to the day of admission, and is left empty when the
        // birth date is missing or invalid.
        patientAge_ = born.isValid() ? TPF_Pacjent_FunDod::FormatAge(born, Today()) : QString();
    }
}

/// What each opening of the data sets up again.
void TfRozlHospitalizacja::Opened()
{
    firstInsuranceBasis_.clear();
    // The book and the discharge mode are remembered as read. InitNewRecord clears both, and
    // ActCancelExecute takes the discharge mode again, so a new way of reloading the record must
    // renew them too.
    lastMainBook_ = Field("idk_ks_glo").AsString();
    dischargeMode_ = Field("tryb_wypisu").AsString();
    SetCellPickerPeriod();
    OfferAdmissionModes();
    // The patient's empty coupons, and the stay's own.
    if (couponPicker_ && couponRequired_ && !Field("kupon_rum_nr").IsBlank())
        couponPicker_->InsertItem({.code = Field("kupon_rum_nr").AsString(), .name = Field("kupon_rum_nr").AsString()});
    ChooseDoctorIdKind(DoctorRole::Orderer);
    ChooseDoctorIdKind(DoctorRole::Performer);
    // The service codes are offered from the dictionary version stored with this stay, which may
    // differ from the version now set for new stays.
    if (serviceCode_)
        serviceCode_->SetDictId(GetHealthFunctionDictKey(Field("kod_swiadcz_wersja").AsString()));
    // Passing false loads only the defaults for new positions; the ward and service already stored
    // with the stay must not be replaced by the doctor's.
    if (!Field("id_lek_prow").IsBlank())
        LoadPerformerDefaults(false);
}

QString TfRozlHospitalizacja::GetFormTitle()
{
    return Markup("Hospitalizacja: <B>%1</B> (%2)  %3 <IND x=\"880\">%4", patientName_, patientSex_, patientAge_,
                  patientPesel_);
}

// Adds to the base selection what activities started from this form need: the current position
// with the defaults for new ones under PS_ROZLICZENIA, and the stay under OPIEKA. The values come
// from the record as it stands on the form, including changes not yet written.
TStructuredData TfRozlHospitalizacja::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsDlg::GetSelectionData();
    // The settlement year ROK follows the discharge: a stay from 28 December 2010 to 3 January
    // 2011 gives 2011, and the same stay without a discharge date gives 2010.
    const QDateTime end = Field("dt_do").AsDateTime();
    const std::vector<std::pair<const char*, Variant>> position = {
        {"ID_ROZLICZENIA", positions_.IsEmpty() ? Variant::Null() : positions_["id_rozliczenia"].Value()},
        {"ID_OPI", Field("id_opi").Value()},
        {"DT_OD", Field("dt_od").Value()},
        {"ROK", end.isValid() ? end.date().year() : Field("dt_od").AsDate().year()},
        {"ID_PAC", GetKeyValue(0)},
        {"IDK_JOS", Field("idk_jos").Value()},
        {"DOM_UMOWA_NR", positionDefaults_.UmowaNr},
        {"DOM_PROD_KONTR", positionDefaults_.ProdKontr},
        {"DOM_WYROZNIK", positionDefaults_.Wyroznik},
        {"DOM_PROD_JEDN", positionDefaults_.ProdJedn},
        {"DOM_JOS", positionDefaults_.Jos},
        {"dom_spec_rozl", positionDefaults_.SposobRozl},
        {"JGP_ProdJedn", jgpUnit_},
        {"JGP_WerGrupera", jgpVersion_},
        {"JGP_Taryfa", jgpTariff_},
        {"JGP_TaryfaDod", jgpAdditionalTariff_},
        {"UPRAWNIENIA_PO", Field("uprawnienia_po").Value()},
        // The dialog works on the form's own positions, which are written when the stay is accepted.
        {"DATASET", Variant::Handle(static_cast<Dataset*>(&positions_))},
        {"CZY_RAT_ZYCIE", Field("czy_rat_zycie").AsBool() ? "T" : "N"},
    };
    // DATASET carries a pointer to the form's own member, so whoever receives it may use it only
    // while this form exists.
    for (const auto& [name, value] : position)
        selection.Put(QString("PS_ROZLICZENIA/") + name, value);
    // Without a discharge date the entry is left out altogether, not put in as a null.
    if (end.isValid())
        selection.Put("PS_ROZLICZENIA/DT_OPI_DO", end);
    // The ids here come from the keys, whereas ID_OPI above comes from the record; for a new stay
    // key 1 is filled only once the stay has been written.
    selection.Put("OPIEKA/ID_OPI", GetKeyValue(1).AsString());
    selection.Put("OPIEKA/ID_PAC", GetKeyValue(0).AsString());
    selection.Put("OPIEKA/NR_KUPONU", Field("kupon_rum_nr").AsString());
    selection.Put("OPIEKA/R_WIZYTY", "H");
    selection.Put("OPIEKA/WALIDACJA", "Ukryj dane wizyty");
    return selection;
}

// Gives the date by which the stay is judged: the discharge, else the admission, else the present
// moment. It therefore changes as the user fills in the dates, and should be asked for anew rather
// than kept.
QDateTime TfRozlHospitalizacja::ReferenceDate() const
{
    if (!Field("dt_do").IsBlank())
        return Field("dt_do").AsDateTime();
    if (!Field("dt_od").IsBlank())
        return Field("dt_od").AsDateTime();
    return Now();
}

/// A new stay: admitted by the desk's doctor, with the patient's entitlements.
void TfRozlHospitalizacja::InitNewRecord()
{
    // Raises quiet_ while the defaults are filled in; the guard restores its earlier value on
    // every way out, an exception included.
    const QScopedValueRollback still(quiet_, true);
    const int patient = GetKeyValue(0).AsInt();
    dsetMain.Set({{"id_pac", patient},
                  {"tryb_przyj_skier", "1"},
                  {"czy_decycja_sadu", false},
                  {"ks_glo_rok", Today().year()},
                  {"kod_jedn_kalk_pzh", "1.1"},
                  {"typ_swiadcz_pzh", "2"},
                  {"tryb_hosp", "1"},
                  {"uprawnienia_po", TPF_RozlNfz_FunDod::GetPatientEntitlementsPo(patient)},
                  {"uprawnienie_po", TPF_RozlNfz_FunDod::GetPatientEntitlement(patient)},
                  {"czy_rat_zycie", false},
                  {"czy_eksport", true},
                  {"kod_swiadcz_wersja", TPF_SysAdmin_FunDod::GetHealthFunctionVersion()}});
    // Sex and birth date normally come with the main query, which finds no row for an unwritten
    // stay, so they are read from the patient separately.
    if (const auto born = db::FirstRow(R"sql(SELECT plec, data_ur FROM pacjent WHERE id_pac = :0)sql", patient))
        dsetMain.Set({{"plec", (*born)["plec"]}, {"data_ur", (*born)["data_ur"]}});
    // The setting names a doctor, while the field holds a user, hence the translation. With no
    // default doctor, or a doctor without a user, the performer is left blank.
    if (const QString doctor = TPF_SysAdmin_FunDod::GetDefaultDoctor(); !doctor.isEmpty())
        if (const std::optional<int> user = TPF_RozlNfz_FunDod::GetUserOfDoctor(doctor.toInt()))
            Field("id_lek_prow") = *user;
    // This must follow the setting of kod_swiadcz_wersja above, from which the dictionary is
    // chosen.
    if (serviceCode_)
        serviceCode_->SetDictId(GetHealthFunctionDictKey(Field("kod_swiadcz_wersja").AsString()));
    // The dysfunctions are the dictionary's kinds, each marked or not: a new stay lists them all, none marked.
    dysfunctions_.Close();
    dysfunctions_.Open();
    lastMainBook_.clear();
    dischargeMode_.clear();
    // Entries left from an earlier stay would otherwise be marked as realised by this one when it
    // is inserted.
    queueEntries_.clear();
    // The kinds of doctor's number are set before ShowDoctorBy is called for each role.
    Input("typ_zlecajacego") = "NRP";
    Input("typ_realizujacego") = "NRP";
    ShowDoctorBy(DoctorRole::Orderer);
    ShowDoctorBy(DoctorRole::Performer);
}

/// The defaults for new positions come from the performing doctor; a new stay also takes his ward and service.
void TfRozlHospitalizacja::LoadPerformerDefaults(bool ofNewStay)
{
    // The defaults are replaced as a whole at each call, for a stored stay too, because positions
    // can still be added to it.
    positionDefaults_ = TPF_SysAdmin_FunDod::LoadUserStaffDefaults(Field("id_lek_prow").AsInt());
    if (!ofNewStay)
        return;
    // Offer skips empty defaults, so a doctor without a TypSwiadczHosp leaves the "2" that
    // InitNewRecord put in typ_swiadcz_pzh.
    Offer({{"idk_jos", positionDefaults_.Jos},
           {"kod_swiadcz", positionDefaults_.KodSwiadcz},
           {"kod_swiadcz_podtyp", positionDefaults_.PodtypSwiadcz},
           {"typ_swiadcz_pzh", positionDefaults_.TypSwiadczHosp}});
}

// Writes the values into the record in the order given, passing over empty ones. A value that is
// not empty replaces what the field already holds, so call it only where overwriting is wanted.
void TfRozlHospitalizacja::Offer(const std::vector<std::pair<const char*, QString>>& values)
{
    for (const auto& [field, value] : values)
        if (!value.isEmpty())
            Field(field) = value;
}

void TfRozlHospitalizacja::AfterAccept()
{
    // The entries were marked when the stay was inserted; clearing them keeps a later insert from
    // marking them again for another stay.
    queueEntries_.clear();
    // The activity's output is the stay's id from key 1, which the write has filled by now for a
    // new stay as well. A form running outside an activity has nowhere to put it, hence the checks
    // for null.
    if (TBryRunningActivity* activity = HasFlow() ? Flow().ActivityOf(*this) : nullptr)
        activity->output = TStructuredData("id_opi", GetKeyValue(1));
}

void TfRozlHospitalizacja::ActCancelExecute()
{
    // The base class cancels first, so that the lines below take their values from the record
    // after the cancelling, not from what was typed.
    TfABFDSetsDlg::ActCancelExecute();
    dischargeMode_ = Field("tryb_wypisu").AsString();
    ChooseDoctorIdKind(DoctorRole::Orderer);
    ChooseDoctorIdKind(DoctorRole::Performer);
    // Giving up a new stay also ends its activity, with a null id as the sign that no stay came of
    // it. Cancelling changes to a stored stay leaves the activity running.
    if (IsNewStay() && HasFlow() && Flow().ActivityOf(*this))
        Flow().FinishActivity(TStructuredData("id_opi", Variant::Null()));
}
