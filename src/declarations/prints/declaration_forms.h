// The paper forms of primary-care declarations that the patient signs.
#pragma once

#include "forms/reports/report_base.h"

#include <QDate>

#include <functional>

/// A declaration as its forms print it: the patient's data of the declaration, the addresses of the patient's record.
struct DeclarationOnPaper {
    struct Address {
        QString street, house, flat, postalCode, city, telephone, commune;
    };
    struct Person {
        QString surname, firstNames, pesel;
        QDate born;
    };
    /// One choice section of the new form.
    struct Choice {
        QDate signed_;
        QString subtype;
        int number = -1; ///< which choice of the year; -1 when not a number
        QString staffSurname, staffFirstName;
    };

    QString type, branch, surname, firstName, familyName, sex, pesel, insuranceCard;
    QDate born;
    Address registered; ///< the permanent registration
    Address residence;
    QDate signed_;
    QString subtype, legalTitle;
    int choice = -1;
    int schoolYear = 0;
    QString staffSurname, staffFirstName;
    Person submitter;

    /// None when there is no such declaration.
    static std::optional<DeclarationOnPaper> Read(int id, const QString& installation);
};

/// Page 1 of the old form of the declaration of choice: the patient's data and the choice.
class TqrDeklaracjaStrona1 : public TqrRapBaseClear {
public:
    TqrDeklaracjaStrona1(const QString& type, bool page1, bool page2);
    void Fill(const QString& type, const QString& branch, const DeclarationOnPaper& data);
    void PrintBlank(const QString& type, const QString& branch);

protected:
    void Build(report::Document& page) override;

private:
    QString type_;
    bool page1_, page2_;
    DeclarationOnPaper data_;
};

/// Page 2 of the old form: the statements and the instructions.
class TqrDeklaracjaStrona2 : public TqrRapBaseClear {
public:
    TqrDeklaracjaStrona2();
    /// Empty gaps print as dots.
    void Fill(const QString& type, const QString& branch, const QString& city, const QString& street);

protected:
    void Build(report::Document& page) override;

private:
    QString type_, branch_, city_, street_;
};

/// The withdrawal of a declaration.
class TqrDeklRapWycof : public TqrRapBaseClear {
public:
    TqrDeklRapWycof();
    void Fill(QDate withdrawn, const QString& surname, const QString& firstName, const QString& pesel, bool isNurse,
              bool isMidwife, bool isDoctor);
    void PrintBlank();

protected:
    void Build(report::Document& page) override;

private:
    QDate withdrawn_;
    QString surname_, firstName_, pesel_;
    bool nurse_ = false, midwife_ = false, doctor_ = false;
};

/// The new form: the doctor, the nurse and the midwife chosen on one document.
class TrDeklaracjaZlozenie : public TqrRapBaseClear {
public:
    TrDeklaracjaZlozenie();
    /// `kinds`: the letters "L", "P" and "O" of the kinds chosen; the others are struck out in the heading.
    void Fill(const QString& kinds, const QString& branch, const DeclarationOnPaper& data);
    void FillChoices(const DeclarationOnPaper::Choice& doctor, const DeclarationOnPaper::Choice& nurse,
                     const DeclarationOnPaper::Choice& midwife);
    void PrintBlank(const QString& branch);

protected:
    void Build(report::Document& page) override;

private:
    QString kinds_, branch_;
    DeclarationOnPaper data_;
    DeclarationOnPaper::Choice doctor_, nurse_, midwife_;
};

/// The state of a patient's choices on the new form, every value in its boxes.
class TqrDEKLDruk : public TqrRapBaseClear {
public:
    explicit TqrDEKLDruk(int patient = 0);
    /// 0 for a kind: the patient's active declaration of that kind.
    void Setup(int patient, int lidDoctor = 0, int lidNurse = 0, int lidMidwife = 0);

protected:
    void Build(report::Document& page) override;

private:
    int patient_ = 0;
    int lids_[3] = {0, 0, 0};
};

/// The statement that the patient's data are true and how the payer keeps them, as the new form words it.
QString NewFormStatement(const QString& payer);
/// The heading "Deklaracja wyboru:" with the kinds of `struck` ("L", "P", "O") struck out.
void ChosenKindsHeading(report::Document& page, const QString& struck);
/// Sections III, IV and V of the new form, the staff member's first name before the surname. A doctor's or nurse's
/// subtype among `conscriptSubtypes` marks the conscript.
void ChoiceSections(report::Document& page, const DeclarationOnPaper::Choice& doctor,
                    const DeclarationOnPaper::Choice& nurse, const DeclarationOnPaper::Choice& midwife,
                    int staffBoxes, const QString& conscriptSubtypes);
/// The footnotes of the new form.
void NewFormNotes(report::Document& page);
