#pragma once
// The station editor: adds a station to the catalogue or changes the
// selected one. While it is shown it holds the record file without sharing.

#include "RadioInfoU.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CatalogueNode;
class IDialogs;
class NodeSelection;
class StationCatalogue;

class TEditForm : public QDialog {
    Q_OBJECT
public:
    static constexpr char AddMode[] = "A";
    static constexpr char ModifyMode[] = "M";

    TEditForm(StationCatalogue& catalogue, NodeSelection& selection, IDialogs& dialogs, QWidget* parent);
    ~TEditForm() override;

    // Opens the record file and shows the dialog modally in the given mode;
    // when the file can be neither opened nor created the error is shown
    // and no editing takes place.
    void Execute(const char* mode);
    // Opens the record file and fills the fields for the mode (the part of
    // Execute before the dialog is shown; tests drive the dialog with it).
    void FormShow();
    void FormClose();

    void AppendBtnClick();
    void UpdateBtnClick();
    void ClearBtnClick();

    QString Mode = QString::fromLatin1(AddMode);
    TRadioInfo EditRecord;
    std::unique_ptr<TRadioInfoStream> RecordStream;

    QLineEdit* NameEdit = nullptr;
    QLineEdit* PlayUrlEdit = nullptr;
    QLineEdit* PlayBillUrlEdit = nullptr;
    QButtonGroup* PlayTypeRG = nullptr;
    QPushButton* AppendBtn = nullptr;
    QPushButton* UpdateBtn = nullptr;
    QPushButton* ClearBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void CreateControls();
    TRadioInfo RecordFromFields() const;
    void ShowRecord(const TRadioInfo& rec);
    // Writes the fields over the record at the file's position and shows
    // what was stored; renames the selected node when asked.
    void StoreOverCurrent(bool renameSelectedNode);
    bool NameIsEmpty();

    StationCatalogue& FCatalogue;
    NodeSelection& FSelection;
    IDialogs& FDialogs;
};
