#pragma once
// The station editor: adds a station to the catalogue or changes the
// selected one. While it is shown it holds the record file without sharing.

#include "common/StationRecordFile.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CatalogueNode;
class Dialogs;
class NodeSelection;
class StationCatalogue;

class StationEditorDialog : public QDialog {
    Q_OBJECT
public:
    // Add a new station, or change the selected one.
    enum class Mode { Add, Modify };

    StationEditorDialog(StationCatalogue& catalogue, NodeSelection& selection, Dialogs& dialogs, QWidget* parent);
    ~StationEditorDialog() override;

    // Opens the record file and shows the dialog modally in the given mode;
    // when the file can be neither opened nor created the error is shown
    // and no editing takes place.
    void execute(Mode mode);
    // Opens the record file and fills the fields for the mode (the part of
    // execute() before the dialog is shown; tests drive the dialog with it).
    void openRecordFile(Mode mode);
    void closeRecordFile();

    void addStation();
    void modifyStation();
    void clearFields();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_playUrlEdit = nullptr;
    QLineEdit* m_programmeGuideEdit = nullptr;
    QButtonGroup* m_playTypeGroup = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_modifyButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    // The record shown, and the record file held while the editor is open.
    StationRecord m_record;
    std::unique_ptr<StationRecordFile> m_recordFile;

    void createControls();
    StationRecord recordFromFields() const;
    void showRecord(const StationRecord& rec);
    // Writes the fields over the record at the file's position and shows
    // what was stored; renames the selected node when asked.
    void storeOverCurrent(bool renameSelectedNode);
    bool nameIsEmpty();

    Mode m_mode = Mode::Add;
    StationCatalogue& m_catalogue;
    NodeSelection& m_selection;
    Dialogs& m_dialogs;
};
