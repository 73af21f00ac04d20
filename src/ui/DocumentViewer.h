#pragma once
// What the three document viewers share: the caption, the file to show, and
// the placement kept in the settings. Giving a hidden viewer a file shows it,
// and showing it loads the file; a viewer that is already visible loads a new
// file at once.

#include "settings/SettingsStore.h"

#include <QWidget>

struct TViewerPlacement {
    int TSettings::*Left;
    int TSettings::*Top;
    int TSettings::*Width;
    int TSettings::*Height;
};

class TDocumentViewer : public QWidget {
    Q_OBJECT
public:
    TDocumentViewer(int titleString, const TViewerPlacement &placement, QWidget *parent = nullptr);

    const QString &FileToDisplay() const { return FFileToDisplay; }
    void SetFileToDisplay(const QString &fileName);

    void setVisible(bool visible) override;

protected:
    // Shows the file, which exists.
    virtual void LoadDocument(const QString &fileName) = 0;
    // Empties the view: the file to show does not exist (any more).
    virtual void ClearDocument() = 0;
    // The caption and other texts of the interface language.
    void FormCreate();

private:
    void FormShow();
    void FormHide();
    void LoadFileToDisplay();

    int FTitleString;
    TViewerPlacement FPlacement;
    QString FFileToDisplay;
};
