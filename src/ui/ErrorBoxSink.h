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

    // How many messages were shown so far, and the last one; lets a caller
    // tell whether a failure it is about to report was already shown.
    int ShownCount() const { return FShownCount; }
    const QString &LastShown() const { return FLastShown; }

private:
    QWidget *FParent;
    int FShownCount = 0;
    QString FLastShown;
};
