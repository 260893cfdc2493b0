// For the tests of the drug choosers and dictionaries: the demo clinic with its first doctor logged on, and a few drugs
// and prescriptions of a patient who had none.
#pragma once

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "office/logic/drug.h"
#include "prescriptions/forms/drugs/drug_chooser.h"
#include "prescriptions/package.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/grid_driver.h"
#include "support/screens/logged_on.h"

#include <QTest>

// Brings the demo database, a logged-on doctor and helpers that write rows directly, past the
// forms and their checks. The base is constructed before the member user, so the database is there
// when the logon happens; SetUp follows with both in place. The Add functions return the id of the
// new row.
class DrugTest : public DemoTest {
protected:
    static constexpr int kPatient = 190;

    void SetUp() override { BeginDriving(); }

    void LogOn(const QString& login)
    {
        // The old session is ended before the next one is built, so the two never overlap.
        user.reset();
        user.emplace(std::vector<Package>{TPF_Recepty}, login);
    }
    static int UserId() { return AppCtxGeneral().GetUserId(); }
    static int OtherDoctor() { return db::Scalar<int>("SELECT kod FROM dbap_uzytkownicy WHERE login = 'lekarz2'"); }

    /// An own drug.
    static int AddDrug(const QString& name, const QString& form = "tabl.", const QString& dose = "500 mg")
    {
        // No id_bazyl is written, which keeps the drug an own one. The package of 16 and
        // czy_osobna_rec are fixed, and tests compare against them.
        return db::Scalar<int>(R"sql(
            INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka, czy_osobna_rec)
            VALUES (:0, :1, :2, '16 tabl.', 16, 'tabl.', '1') RETURNING id_leku)sql",
                               name, form, dose);
    }
    static int AddCompounded(const QString& name)
    {
        return db::Scalar<int>(R"sql(
            INSERT INTO lek (nazwa, czy_recepturowy, opis) VALUES (:0, '1', 'Aqua ad 100,0') RETURNING id_leku)sql",
                               name);
    }
    /// A prescription of `daysAgo` for the patient by `doctor`.
    static int AddPrescription(int daysAgo, int doctor, int patient = kPatient)
    {
        // The date counts back from the present moment: 0 means now, 30 the same time thirty days
        // ago.
        return db::Scalar<int>(R"sql(
            INSERT INTO recepta (id_pac, dt_wyst, uzy_wyst, idk_jos_wyst, id_plat)
            VALUES (:0, localtimestamp - make_interval(days => CAST(:1 AS integer)), :2, '1', '07')
            RETURNING id_recepty)sql",
                               patient, daysAgo, doctor);
    }
    static int AddLine(int prescription, int drug, int frequency, bool chronic = false)
    {
        // Two packages and one "tabl." a dose are fixed, so the frequency serves to tell lines
        // apart. The issuer uzy_wyst is not written here, though tests expect it to match the
        // prescription's.
        return db::Scalar<int>(R"sql(
            INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, dawkowanie_czestosc, dawkowanie_ilosc,
                                      dawkowanie_jednostka, odplatnosc, czy_lek_staly)
            VALUES (:0, :1, 2, :2, 1, 'tabl.', 'PP', :3) RETURNING id_wpisu)sql",
                               prescription, drug, frequency, chronic);
    }

    std::optional<LoggedOnUser> user{std::in_place, std::vector<Package>{TPF_Recepty}, "lekarz1"};
};

/// Keeps what a chooser hands out.
struct Handed {
    template <class Chooser>
    void Listen(Chooser& chooser)
    {
        // Both callbacks keep a pointer to this object, so it must stay in place while the chooser
        // can still hand out drugs. Single and multiple choices end up in the same list, in the
        // order handed.
        chooser.OnDrugChosen = [this](TfLekiBase&, const TLek& drug) { drugs.push_back(drug); };
        chooser.OnDrugsChosen = [this](TfLekiBase&, const std::vector<TLek>& chosen) {
            drugs.insert(drugs.end(), chosen.begin(), chosen.end());
        };
    }

    std::vector<TLek> drugs;
};
