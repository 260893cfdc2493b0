// The grouping engine's objects: one set (a stay or a set of outpatient services) with its services, procedures,
// passes and groups. The grouping itself belongs to a closed engine behind `JgpEngine`; without one installed the
// local grouping raises and the sets are grouped by the payer alone.
#pragma once

#include "platform/ui/outside/outside.h"
#include "platform/values/decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Row;
}

struct TJGP_KatalogDod {
    QString Katalog;
    QString KodJedn;
};

struct TJGP_Lista {
    QString Kod;
    QStringList Pozycje;
};

struct TJGP_Warunek {
    QString Typ;
    QString Opis;
    QString Kod;
    QString Ogr1;
    QString Ogr2;
    std::optional<TJGP_Lista> Lista;
};

/// A group: a candidate of the engine, one settled already, or the payer's.
struct TJGP_Jgp {
    bool Negatywna = false;
    QString NrWersjiGrupera;
    QString NrWersjiGruperaLokalny;
    QString TypGrupera;
    QString KodGrupy;
    QString TypElemKier;
    QString ProdJedn;
    QString Taryfa;
    QString TaryfaDod;
    QString Uwagi;
    QString Katalog;
    QString Wybrana;
    QString Status;
    QString StatusLokalny;
    QString Waga;
    QString StatusJgp;
    QString Krotnosc;
    bool Potwierdzona = false;
    std::vector<TJGP_KatalogDod> KatalogiDodatkowe;
    std::vector<TJGP_Warunek> Warunki;
};

struct TJGP_Procedura {
    QString TypKodu;
    QString Kod;
    QString DataWyk;
    int Krotnosc = 1;
};

struct TJGP_Przepustka {
    QString NrPrzepust;
    QString DataOd;
    QString DataDo;
};

struct TJGP_Swiadczenie {
    bool Wykluczone = false;
    QString IdSwiad;
    QString SpecKom;
    QString KodSwiad;
    QString KodNfz;
    QString Nazwa;
    QString RozpoznaniaWykl;
    QString PrzyczynaGlowna;
    QString PrzyczynaWsp1;
    QString PrzyczynaWsp2;
    QString PrzyczynaWsp3;
    QDateTime DataOd;
    QDateTime DataDo;
    std::vector<TJGP_Procedura> Procedury;
    std::vector<TJGP_Jgp> GrupyWykonane;
    std::vector<TJGP_Jgp> Grupy;
    std::vector<TJGP_Przepustka> Przepustki;
};

/// Options of the engine, as the callers pass them; their meaning is the engine's.
struct JgpEngineOptions {
    bool first = true;
    bool second = false;
    bool third = true;
};

struct TJGP_Zestaw {
    QString IdInst;
    QString IdZestSwiad;
    int NrWersji = 0;
    QString NrWersjiGrupera;
    QString Charakter;
    QString CzyWizDomowa;
    QString CzyWizPohosp;
    QString TrybHospitalizacji;
    QString TrybPrzyjecia;
    QString DataPrzyjecia;
    QString TrybWypisu;
    QString DataWypisu;
    QString Plec;
    QString DataUrodzenia;
    QString WskZgoda;
    QString PrzyczynaGlowna;
    QString PrzyczynyWsp[5];
    QString UplywCzas;
    QString PrzyjWypis;
    QString BarthelAdl;
    QString Asia;
    QString Gmfcs;
    QStringList DysfunkcjePb;
    QStringList DysfunkcjeDzieci;
    std::vector<TJGP_Swiadczenie> Swiadczenia;
    /// Patient-days, as the engine counts them.
    int LbOsobodni = 0;
    JgpEngineOptions options;

    /// Groups the set against the imported parameters into each service's `Grupy`. Raises with the user's message
    /// when the set cannot be grouped, and when no engine is installed.
    void RunLocalGrouping();
    /// Merges a group of the payer's answer into the candidates of `service`: it takes the place of the candidate
    /// with its product, or joins them; the settled groups of that product are confirmed.
    bool AddPayerGroup(TJGP_Swiadczenie& service, TJGP_Jgp group);
    /// The summation matrices over the candidates, after the payer's groups were added.
    void ApplySummation();

    // The rules of one catalogue row (a row of jgp_pp_katalog), shared by the tariffs and the grouping.

    /// WERSJA_ALG of the newest version of that name; 0 when there is none or it is not a whole number.
    static int GetAlgorithmVersion(const QString& versionName);
    /// Days from `startDay` to `endDay` that are paid for.
    static int TariffDays(const QString& admissionMode, const QString& dischargeMode, int algorithmVersion,
                          int excludedDays, qint64 endDay, qint64 startDay);
    /// Fills `tariff` and `additional` (amounts that no rule sets keep what they were); raises when the row lacks
    /// the tariff of the mode.
    static void HospitalStayTariff(int days, const QString& admissionMode, Decimal& additional, Decimal& tariff,
                                   const db::Row& catalogue, const QString& dischargeMode);
    static void RehabilitationStayTariff(int days, int excludedDays, Decimal& tariff, const db::Row& catalogue);
    static void OutpatientVisitTariff(const db::Row& catalogue, Decimal& tariff);
};

/// The closed grouping engine.
class JgpEngine {
public:
    virtual ~JgpEngine() = default;

    virtual void RunLocalGrouping(TJGP_Zestaw& set) = 0;
    virtual void ApplySummation(TJGP_Zestaw& set) { Q_UNUSED(set); }
};
