/*
 * Runs one dialog for two kinds of named sets, with the differences held in a SchemeStore:
 * caption, query, name check and the function that writes the contents. The form edits the name
 * and the private flag, while the contents pass through unchanged from extra value 0 to saveItems.
 */
#include "referrals/forms/kinds/scheme_dialog.h"

#include "core/app_context.h"
#include "dictionaries/controls/words.h"
#include "referrals/logic/lab_schemes.h"

using namespace ui;

void TfSchemat::Build()
{
    SetCaption(store_.caption);
    Query(store_.query).Link("id", Key{0}).Id("id_schematu", "sysdbsequence");
    // The flag is computed in the query from id_uzytk and is not a column to write. Correct turns
    // it back into id_uzytk.
    dsetMain.NeverWrite("czy_prywatny");
    datamgrMain.onApplyData = [this] {
        // The set's row is written first, since its items need id_schematu, and both writes belong
        // to one unit.
        datamgrMain.Atomically([this] {
            datamgrMain.DoApplyData();
            store_.saveItems(Field("id_schematu").AsInt(), ExtraValue(0));
        });
    };
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}.MaxLength(60).Required()},
        {"", Check{"czy_prywatny", "Czy prywatny"}},
    });
}

void TfSchemat::InitNewRecord()
{
    Field("czy_prywatny") = false;
}

void TfSchemat::Validate()
{
    Require("nazwa", "Brak nazwy schematu.");
    Refuse(store_.isNameTaken(Field("nazwa").AsString(), Field("id_schematu").AsInt()), "nazwa",
           "Schemat o podanej nazwie już istnieje.");
}

void TfSchemat::Correct()
{
    // A private set carries its user's id, a shared one null. Clearing the flag on a set of user 7
    // therefore makes it shared.
    Field("id_uzytk") = Field("czy_prywatny").AsBool() ? Variant(AppCtxGeneral().GetUserId()) : Variant();
}

TfSchematBadanLab::TfSchematBadanLab()
    : TfSchemat({"Schemat badań laboratoryjnych",
                 R"sql(SELECT id_schematu, id_uzytk, nazwa, id_uzytk IS NOT NULL AS czy_prywatny
                         FROM schematy_badan_lab WHERE id_schematu = :id)sql",
                 LabScheme::IsNameTaken,
                 [](int scheme, const Variant& items) {
                     std::vector<int> tests;
                     for (const Variant& id : items.AsList())
                         tests.push_back(id.AsInt());
                     LabScheme::SaveTests(scheme, tests);
                 }})
{
}

TfSchematZabiegowRehab::TfSchematZabiegowRehab()
    : TfSchemat({"Schemat zabiegów rehabilitacyjnych",
                 R"sql(SELECT id_schematu, id_uzytk, nazwa, id_uzytk IS NOT NULL AS czy_prywatny
                         FROM schematy_zabiegow_rehab WHERE id_schematu = :id)sql",
                 RehabScheme::IsNameTaken,
                 [](int scheme, const Variant& items) { RehabScheme::SaveEntries(scheme, items.AsString()); }})
{
}
