// Edits a standard text: the ready-made entries of a free-text combo box, one a line.
#pragma once

#include "platform/ui/window.h"

class QPlainTextEdit;

class TfSluSimpleTextEditor : public Window {
public:
    explicit TfSluSimpleTextEditor(QString textId) : textId_(std::move(textId)) {}

    QString Text() const;

private:
    void Build() override;

    QString textId_;
    QPlainTextEdit* mlText_ = nullptr;
};
