// The printout of one result of a test or a consultation, on A4, on A5, or in prescription size placed on an A4 sheet
// where the office's prescriptions go.
#pragma once

#include "forms/reports/report_base.h"

enum class ResultKind { Diagnostic, Laboratory, Consultation };
enum class ResultFormat { A4, A5, Prescription };

class TrWynikBadania : public TqrRapBase {
public:
    TrWynikBadania(ResultKind kind, int result, ResultFormat format);

    PrinterKind GetPrinterKind() const override;

protected:
    void Build(report::Document& page) override;
    void BuildTop(report::Document& page) override;
    void BuildBottom(report::Document& page) override;

private:
    ResultKind kind_;
    int result_;
    ResultFormat format_;
};

/// The margins that put a prescription-size printout of `height` where the settings place prescriptions on `paper`.
report::Margins PrescriptionPlacement(report::Paper paper);

std::unique_ptr<TqrRapBaseClear> CreateResultReport(ResultKind kind, int format, int result);

// The printouts by their kind and size, as the settings and the gallery name them.
#define TAVREL_RESULT_PRINTOUT(Class, kind, format)                                                                    \
    class Class : public TrWynikBadania {                                                                              \
    public:                                                                                                            \
        explicit Class(int result) : TrWynikBadania(kind, result, format) {}                                           \
    };
TAVREL_RESULT_PRINTOUT(TrWynikBadaniaDiagA4, ResultKind::Diagnostic, ResultFormat::A4)
TAVREL_RESULT_PRINTOUT(TrWynikBadaniaDiagA5, ResultKind::Diagnostic, ResultFormat::A5)
TAVREL_RESULT_PRINTOUT(TrWynikBadaniaDiagRec, ResultKind::Diagnostic, ResultFormat::Prescription)
TAVREL_RESULT_PRINTOUT(TrWynikBadaniaLabA4, ResultKind::Laboratory, ResultFormat::A4)
TAVREL_RESULT_PRINTOUT(TrWynikBadaniaLabA5, ResultKind::Laboratory, ResultFormat::A5)
TAVREL_RESULT_PRINTOUT(TrWynikBadaniaLabRec, ResultKind::Laboratory, ResultFormat::Prescription)
TAVREL_RESULT_PRINTOUT(TrKonsultacjaA4, ResultKind::Consultation, ResultFormat::A4)
TAVREL_RESULT_PRINTOUT(TrKonsultacjaA5, ResultKind::Consultation, ResultFormat::A5)
TAVREL_RESULT_PRINTOUT(TrKonsultacjaRec, ResultKind::Consultation, ResultFormat::Prescription)
#undef TAVREL_RESULT_PRINTOUT
