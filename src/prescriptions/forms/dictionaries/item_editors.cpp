#include "prescriptions/forms/dictionaries/item_editors.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/logic/free_texts.h"
#include "office/logic/test_catalogue.h"

using namespace ui;

namespace {

const std::vector<ListItem> kCurrent{{"Tak", "A"}, {"Nie", "N"}};

bool StartsWithDigit(const QString& code)
{
    return !code.isEmpty() && code.at(0).isDigit();
}

} // namespace

Element EditorButtons(TfBFDSets& form)
{
    return Row{Button{form.ActDelete}.VisibleWhen([&form] { return form.Allows(Op::Delete); }), Spacer{},
               Button{form.ActAccept}.Primary(), Button{form.ActExit}.Cancels()};
}

void TfSluKodChoroby::Build()
{
    SetCaption("Kod choroby");
    Query(R"sql(
        SELECT c.klasyf_ch, c.kod_ch, c.nazwa, c.czy_zasadniczy, c.czy_wlasciwy, c.txt_opis, t.tresc, c.czy_drukowac_kod
          FROM kod_choroby c LEFT JOIN txt t ON c.txt_opis = t.id_txt
         WHERE c.klasyf_ch = :klasyf AND c.kod_ch = :kod)sql")
        .Link("klasyf", Key{0})
        .Link("kod", Key{1})
        .Table("kod_choroby")
        .UpdateByKey("klasyf_ch;kod_ch");
    datamgrMain.onDeleteData = [this] { Delete(); };
    SetButtons(EditorButtons(*this));
    const auto notPayers = [this] { return !IsPayersCode(); };
    SetContent(Column{
        Form{
            {"Klasyfikacja:", Combo{"klasyf_ch", "QOLT&KLASYF_CH"}.ReadOnly()},
            {"Kod:", Text{"kod_ch"}.MaxLength(10).InsertOnly().Required()},
            {"Nazwa:", Text{"nazwa"}.MaxLength(254).Required().EnabledWhen(notPayers)},
            {"Opis:", Memo{"tresc"}.Lines(5)},
            {"", Check{"czy_drukowac_kod", "Drukuj kod na skierowaniu"}.EnabledWhen(notPayers)},
        },
        Label{"UWAGA: Wprowadzenie nowego kodu\nchoroby nie jest jednoznaczne \nz zaakceptowaniem go przez NFZ"}
            .Warning()
            .VisibleWhen([this] { return IsInserting(); }),
    });
}

void TfSluKodChoroby::IntActInitiateExecute()
{
    if (GetKeyValue(0).AsString() == u"ICD10")
        SetOperations(GetOperations() - Op::Delete);
}

bool TfSluKodChoroby::IsPayersCode() const
{
    return Field("klasyf_ch").AsString() == u"ICD10";
}

void TfSluKodChoroby::InitNewRecord()
{
    dsetMain.Set({{"klasyf_ch", "ZZZ"}, {"czy_drukowac_kod", false}});
}

void TfSluKodChoroby::Validate()
{
    Require("kod_ch", "Brak kodu choroby.");
    if (IsInserting())
        Refuse(db::Exists(R"sql(SELECT FROM kod_choroby WHERE kod_ch = :0)sql", Field("kod_ch")), "kod_ch",
               "Choroba o podanym kodzie już istnieje.");
    Require("nazwa", "Brak nazwy choroby.");
}

void TfSluKodChoroby::Correct()
{
    const int text = TPF_Gabinet_FunDod::SaveText(Field("tresc").AsString(), Field("txt_opis").AsInt());
    Field("txt_opis") = text == 0 ? Variant::Null() : Variant(text);
    if (IsInserting())
        dsetMain.Set({{"czy_zasadniczy", "0"}, {"czy_wlasciwy", "1"}});
    SetKeys({Field("klasyf_ch"), Field("kod_ch")});
}

void TfSluKodChoroby::RefuseIfUsed() const
{
    if (db::Exists(R"sql(SELECT FROM chor_rozp WHERE klasyf_ch = :0 AND kod_ch = :1)sql", Field("klasyf_ch"),
                   Field("kod_ch"))) {
        TMessageBox::Info("Nie można usunąć kodu choroby, który został wykorzystany w rozpoznaniach.",
                          AppCtxGeneral().GetAppTitle());
        throw Abort();
    }
}

void TfSluKodChoroby::ConfirmDelete()
{
    RefuseIfUsed();
    TfABFDSetsDlg::ConfirmDelete();
}

void TfSluKodChoroby::Delete()
{
    // Another desk may have used the code since the question.
    RefuseIfUsed();
    db::Execute(R"sql(DELETE FROM kod_choroby WHERE klasyf_ch = :0 AND kod_ch = :1)sql", Field("klasyf_ch"),
                Field("kod_ch"));
    Slu().InvalidateTable("kod_choroby");
    resultValue = QString();
    Close(ModalResult::Ok);
}

void TfSluKodChoroby::AfterAccept()
{
    Slu().InvalidateTable("kod_choroby");
    resultValue = Field("kod_ch");
    Close(ModalResult::Ok);
}

void TfSluWartoscKodowa::Build()
{
    SetCaption("Pozycja słownika");
    Query(R"sql(SELECT slownik, kod, nazwa, status FROM wart_kodowa WHERE slownik = :slownik AND kod = :kod)sql")
        .Link("slownik", Key{0})
        .Link("kod", Key{1})
        .UpdateByKey("slownik;kod");
    datamgrMain.onDeleteData = [this] {
        datamgrMain.DoDeleteData();
        resultValue = QString();
        Close(ModalResult::Ok);
    };
    SetButtons(EditorButtons(*this));
    SetContent(Form{
        {"Kod:", Text{"kod"}.MaxLength(60).InsertOnly().Required()},
        {"Nazwa:", Text{"nazwa"}.MaxLength(254).Required()},
        {"", Check{"status", "Czy aktualne"}.Values("A", "N")},
    });
}

void TfSluWartoscKodowa::InitNewRecord()
{
    dsetMain.Set({{"slownik", GetKeyValue(0)}, {"status", "A"}});
}

void TfSluWartoscKodowa::Validate()
{
    Require("kod", "Brak kodu pozycji.");
    if (IsInserting())
        Refuse(db::Exists(R"sql(SELECT FROM wart_kodowa WHERE slownik = :0 AND kod = :1)sql", Field("slownik"),
                          Field("kod")),
               "kod", "Pozycja słownika o podanym kodzie już istnieje.");
    Require("nazwa", "Brak nazwy pozycji.");
}

void TfSluWartoscKodowa::Correct()
{
    SetKeys({Field("slownik"), Field("kod")});
}

void TfSluWartoscKodowa::AfterAccept()
{
    Slu().InvalidateTable("wart_kodowa");
    resultValue = Field("kod");
    Close(ModalResult::Ok);
}

void TfBadanieDiag::Build()
{
    const bool lab = Table() == u"badania_lab";
    SetCaption(lab ? "Badanie laboratoryjne" : "Badanie diagnostyczne");
    if (lab)
        Query(R"sql(SELECT czy_aktualne, grupa, id_badania, nazwa, zalecenia FROM badania_lab
                     WHERE id_badania = :id)sql")
            .Link("id", Key{0})
            .Id("id_badania", "badania_lab_seq");
    else
        Query(R"sql(SELECT czy_aktualne, grupa, id_badania, nazwa, opis_przyg_przed_zab FROM badania_diag
                     WHERE id_badania = :id)sql")
            .Link("id", Key{0})
            .Id("id_badania", "badania_diag_seq");
    const auto notPayers = [this] { return Field("id_badania").AsInt() >= 0; };
    std::vector<ListItem> groups;
    for (const QString& group : lab ? TBadanieLab::GetGroups() : TBadanieDiag::GetGroups())
        groups.emplace_back(group);
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}.MaxLength(340).Required().EnabledWhen(notPayers)},
        {"Grupa:", Choice{"grupa", groups}.Editable().Required().EnabledWhen(notPayers)},
        lab ? FormLine{"Zalecenia:", Memo{"zalecenia"}.Lines(5)}
            : FormLine{"Opis przygotowań przed zabiegiem:", Memo{"opis_przyg_przed_zab"}.Lines(5)},
        {"", Check{"czy_aktualne", "Czy aktualne"}.EnabledWhen(notPayers)},
    });
}

void TfBadanieDiag::InitNewRecord()
{
    dsetMain.Set({{"czy_aktualne", true}});
}

void TfBadanieDiag::Validate()
{
    Require("nazwa", "Brak nazwy badania.");
    const char* duplicate = Table() == u"badania_lab" ? R"sql(SELECT FROM badania_lab WHERE upper(nazwa) = upper(:0)
                                          AND id_badania IS DISTINCT FROM CAST(:1 AS integer))sql"
                                                      : R"sql(SELECT FROM badania_diag WHERE upper(nazwa) = upper(:0)
                                          AND id_badania IS DISTINCT FROM CAST(:1 AS integer))sql";
    Refuse(db::Exists(duplicate, Field("nazwa"), Field("id_badania")), "nazwa",
           "Badanie o podanej nazwie już istnieje.");
    Require("grupa", "Brak grupy.");
}

void TfBadanieDiag::AfterAccept()
{
    Slu().InvalidateTable(Table());
    resultValue = Field("id_badania");
    Close(ModalResult::Ok);
}

void TfZabiegRehab::Build()
{
    SetCaption("Zabieg rehabilitacyjny");
    Query(R"sql(SELECT cena, czy_aktualny, id_zabiegu, liczba_powt_lub_czas, nazwa, okolica_ciala, parametry
                  FROM zabiegi_rehab WHERE id_zabiegu = :id)sql")
        .Link("id", Key{0})
        .Id("id_zabiegu", "zabiegi_rehab_seq");
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}.MaxLength(128).Required()},
        {"Liczba powtórzeń\n/ czas zabiegu:", Text{"liczba_powt_lub_czas"}.MaxLength(10).Width(12)},
        {"Parametry:", Text{"parametry"}.MaxLength(50)},
        {"Okolica ciała:", Suggest{"okolica_ciala", "OKOLICA_CIALA"}},
        {"Cena:", Number{"cena"}.Decimals(2).Width(12)},
        {"", Check{"czy_aktualny", "Czy aktualny"}},
    });
}

void TfZabiegRehab::InitNewRecord()
{
    dsetMain.Set({{"czy_aktualny", true}});
}

void TfZabiegRehab::Validate()
{
    Require("nazwa", "Brak nazwy zabiegu.");
    Refuse(db::Exists(R"sql(SELECT FROM zabiegi_rehab WHERE upper(nazwa) = upper(:0)
                              AND id_zabiegu IS DISTINCT FROM CAST(:1 AS integer))sql",
                      Field("nazwa"), Field("id_zabiegu")),
           "nazwa", "Zabieg o podanej nazwie już istnieje.");
}

void TfZabiegRehab::AfterAccept()
{
    Slu().InvalidateTable("zabiegi_rehab");
    resultValue = Field("id_zabiegu");
    Close(ModalResult::Ok);
}

void TfPoradniaSpecOddzialSzpit::Build()
{
    SetCaption(IsWard() ? "Oddział szpitalny" : "Poradnia specjalistyczna");
    Query(R"sql(SELECT kod, nazwa, slownik, status FROM wart_kodowa WHERE slownik = :slownik AND kod = :kod)sql")
        .Link("slownik", Key{0})
        .Link("kod", Key{1})
        .UpdateByKey("slownik;kod");
    // An own code stands for the payer's code of a referral, which has four characters.
    SetContent(Form{
        {"Kod:", Text{"kod"}.MaxLength(4).Width(6).InsertOnly().Required()},
        {"Nazwa:", Text{"nazwa"}.MaxLength(254).Required()},
        {"", Check{"status", "Czy aktualne"}.Values("A", "N")},
    });
}

void TfPoradniaSpecOddzialSzpit::InitNewRecord()
{
    dsetMain.Set({{"slownik", GetKeyValue(0)}, {"status", "A"}});
}

void TfPoradniaSpecOddzialSzpit::Validate()
{
    const bool ward = IsWard();
    Require("kod", ward ? "Brak kodu oddziału." : "Brak kodu poradni.");
    Refuse(StartsWithDigit(Field("kod").AsString()), "kod",
           ward ? "Własny kod oddziału nie może się zaczynać cyfrą."
                : "Własny kod poradni nie może się zaczynać cyfrą.");
    if (IsInserting())
        Refuse(Slu().ItemExists("QOLT&" + GetKeyValue(0).AsString(), Field("kod").AsString()), "kod",
               ward ? "Oddział o podanym kodzie już istnieje." : "Poradnia o podanym kodzie już istnieje.");
    Require("nazwa", ward ? "Brak nazwy oddziału." : "Brak nazwy poradni.");
}

void TfPoradniaSpecOddzialSzpit::Correct()
{
    SetKeys({Field("slownik"), Field("kod")});
}

void TfPoradniaSpecOddzialSzpit::AfterAccept()
{
    Slu().InvalidateTable("wart_kodowa");
    resultValue = Field("kod");
    Close(ModalResult::Ok);
}
