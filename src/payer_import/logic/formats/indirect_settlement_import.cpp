// The templates of the bills for services settled on the basis of the declarations (R_PRD): per template its
// positions, priced from the contract's plan with the weight of their unit, and per position the declarations
// attached by each branch and provider. The whole message is one transaction.

#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

class TRN_ImportR_PRD : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .registeringElement = "rach-dekl-poz",
            .elements = {{"rach-dekl-poz", {{"umowa"}, {"rok"}, {"miesiac"}, {"nr-aneksu"}}},
                         {"szablon-rach", {{"id-szablonu"}, {"id-szablonu-kor"}, {"typ-rach"}, {"typ-dok"}}},
                         {"pozycje", {{"prod-kontr"}, {"wyroznik"}, {"prod-jedn"}, {"liczba"}}},
                         {"z-listy", {{"ow-nfz"}, {"id-swd"}, {"liczba"}}}},
        };
    }

    void DoElement(const ElementRecord& record) override;

private:
    ElementRecord bill_, template_;
    /// The position written last, which the lists that follow it belong to.
    int lastPosition_ = 0;
};

void TRN_ImportR_PRD::DoElement(const ElementRecord& record)
{
    const QLatin1StringView name(record.Element());
    if (name == u"rach-dekl-poz") {
        bill_ = record;
        Report(ProgressKind::Information,
               "Import komunikatu rozliczenia świadczeń, rozliczanych pośrednio na podstawie deklaracji R_PRD");
        Report(ProgressKind::Information, "Umowa: " + record.Text("umowa"));
        Report(ProgressKind::Information, "Miesiąc: " + record.Text("miesiac"));
    } else if (name == u"szablon-rach") {
        template_ = record;
        db::Execute(R"sql(
            INSERT INTO poz_szablon_rach (id_szablonu, umowa_rok, umowa_nr, miesiac, aneks_nr, id_szablonu_kor,
                                          typ_rach, typ_dok)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7))sql",
                    TRNFun::XmlIntToVariant(record.Text("id-szablonu")), TRNFun::XmlIntToVariant(bill_.Text("rok")),
                    bill_["umowa"], TRNFun::XmlIntToVariant(bill_.Text("miesiac")), bill_["nr-aneksu"],
                    TRNFun::XmlIntToVariant(record.Text("id-szablonu-kor")), record["typ-rach"], record["typ-dok"]);
    } else if (name == u"pozycje") {
        const QString distinguisher = record.Text("wyroznik").isEmpty() ? "0" : record.Text("wyroznik");
        // The plan's highest price of the product (of any distinguisher for 0), and the highest weight of the unit
        // among the packages of that price.
        lastPosition_ = db::Scalar<int>(
            R"sql(
            WITH plan AS (
                SELECT umowa_rok, id_pakietu, umowa_cena FROM ps_plan_umow
                 WHERE kod_prod = :1 AND wyroznik = CASE WHEN :2 = 0 THEN wyroznik ELSE :2 END AND umowa_rok = :5
                   AND umowa_nr = :6 AND miesiac = :7),
            priced AS (SELECT max(umowa_cena) AS umowa_cena FROM plan)
            INSERT INTO poz_szablon_rach_poz (lid_pozycji, id_szablonu, prod_kontr, wyroznik, prod_jedn, lb_dekl,
                                              umowa_cena, waga_efekt)
            VALUES (nextval('sysdbsequence'), :0, :1, :2, :3, :4, (SELECT umowa_cena FROM priced),
                    (SELECT max(pp.waga_efekt) FROM plan pu
                       JOIN ps_pakiety_pozycje pp ON pu.umowa_rok = pp.rok AND pu.id_pakietu = pp.id_pakietu
                      WHERE pp.kod_jedn = :3 AND pu.umowa_cena = (SELECT umowa_cena FROM priced)))
            RETURNING lid_pozycji)sql",
            TRNFun::XmlIntToVariant(template_.Text("id-szablonu")), record["prod-kontr"],
            TRNFun::XmlIntToVariant(distinguisher), record["prod-jedn"], TRNFun::XmlIntToVariant(record.Text("liczba")),
            TRNFun::XmlIntToVariant(bill_.Text("rok")), bill_["umowa"], TRNFun::XmlIntToVariant(bill_.Text("miesiac")));
    } else if (name == u"z-listy") {
        db::Execute(R"sql(
            INSERT INTO poz_szablon_rach_lst (lid_pozycji, kod_ow_nfz, id_swd, lb_zal_dekl) VALUES (:0, :1, :2, :3))sql",
                    lastPosition_, record["ow-nfz"], record["id-swd"], TRNFun::XmlIntToVariant(record.Text("liczba")));
    }
}

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportR_PRD>();
