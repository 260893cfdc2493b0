// The short text messages that the payer has sent to the installation, newest first, and the one chosen in full.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class TfROZLSms : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return Caption(); }
    /// "Oznacz jako przeczytane" only for an unread message.
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
};

/// Key 0 the text, key 1 the message.
class TfROZLKomunikatSms_aux : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return Caption(); }

protected:
    void Build() override;
};

namespace TPF_RozlNFZ {

/// The message gets the server's time as its time of reading. False when that failed; it then stays unread.
bool MarkSmsRead(int message);

} // namespace TPF_RozlNFZ
