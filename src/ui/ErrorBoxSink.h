#pragma once
// Shows the file and folder messages of the core modules as modal error
// boxes (one OK button) through the dialog service.

#include "core/ErrorSink.h"

#include <QString>

class QWidget;

class TErrorBoxSink final : public TErrorSink {
public:
    explicit TErrorBoxSink(QWidget *parent) : FParent(parent) {}

    void ShowError(const QString &text) override;

private:
    QWidget *FParent;
};
