/*
 * Edits station records through three text fields and a play format, storing them in the
 * catalogue's record file. execute opens the file, prepares the fields for adding or modifying and
 * runs the dialog; Add and Modify turn the fields into a record, write it through the open file
 * and bring the tree into line; done closes the file again. The methods in between share
 * m_recordFile, including its current position, and m_record, the record last read or stored.
 * Fields hold Unicode, records GB18030 bytes.
 */
#include "player/StationEditorDialog.h"

#include "common/NodeKind.h"
#include "common/NodeSelection.h"
#include "common/StationCatalogue.h"
#include "common/StationText.h"
#include "platform/DesignSize.h"
#include "platform/Dialogs.h"
#include "platform/EnterKey.h"
#include "platform/Gb18030Codec.h"
#include "platform/ObjectNames.h"
#include "player/transfer/CatalogueImport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An edit that takes no more than a record field holds, in whole characters,
// so what is shown is what is stored.
QLineEdit* fieldEdit(QWidget* parent, std::size_t maxBytes)
{
    auto* edit = new QLineEdit(parent);
    // The limit counts GB18030 bytes, not characters: three Chinese characters of 2 bytes each
    // need 6, so a limit of 5 has room for two. setText emits textChanged again, but the fitted
    // text then passes unchanged and the recursion ends.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString& text) {
        const QString fitted = Gb18030Codec::fitBytes(text, maxBytes);
        if (fitted.size() != text.size()) {
            // setText moves the cursor to the end, so its place is put back, or the new end if the
            // text is now shorter than that.
            const int cursor = edit->cursorPosition();
            edit->setText(fitted);
            edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(fitted.size())));
        }
    });
    return edit;
}

// A caption above its field, whose access key moves the focus there.
void addField(QVBoxLayout* column, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, field->parentWidget());
    // The buddy is what makes the caption's "&" letter work: Alt+N moves to the name field.
    label->setBuddy(field);
    column->addWidget(label);
    column->addSpacing(2);
    column->addWidget(field);
    column->addSpacing(4);
}

// Text of blanks gives an empty string, which nameIsEmpty relies on. The edits already keep to the
// same capacities and trimming just shortens, so the cut is a last bound on what goes into a
// record.
std::string fieldBytes(const QLineEdit* edit, std::size_t capacity)
{
    const std::string bytes(trimBlanks(Gb18030Codec::fromUnicode(edit->text())));
    return bytes.substr(0, capacity);
}

} // namespace

StationEditorDialog::StationEditorDialog(StationCatalogue& catalogue, NodeSelection& selection, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_selection(selection), m_dialogs(dialogs)
{
    createControls();
}

StationEditorDialog::~StationEditorDialog() = default;

void StationEditorDialog::createControls()
{
    setWindowTitle(tr("电台列表编辑器"));
    // A dialog is a window of its own and does not inherit its parent's font, so it is copied.
    if (parentWidget())
        setFont(parentWidget()->font());

    // The three fields one under another; below them the play format at the
    // left and the three buttons at the right, level with its bottom.
    QVBoxLayout* column = designColumn(*this, QMargins(17, 10, 17, 11));
    m_nameEdit = fieldEdit(this, RecordLayout::NameCapacity);
    addField(column, tr("电台名(&N)"), m_nameEdit);
    m_playUrlEdit = fieldEdit(this, RecordLayout::PlayUrlCapacity);
    addField(column, tr("播放网址(&U)"), m_playUrlEdit);
    m_programmeGuideEdit = fieldEdit(this, RecordLayout::PlayBillUrlCapacity);
    addField(column, tr("节目表网址(&P)"), m_programmeGuideEdit);
    // Spare height goes here, between the fields and the bottom row.
    column->addStretch();

    auto* group = new QGroupBox(tr("播放格式"), this);
    group->setMinimumWidth(150);
    auto* choices = new QVBoxLayout(group);
    choices->setContentsMargins(8, 2, 8, 2);
    choices->setSpacing(0);
    m_playTypeGroup = new QButtonGroup(this);
    const QString captions[] = {tr("自动(&T)"), tr("Real(&R)"), tr("Windows Media(&W)")};
    for (int index = 0; index < 3; ++index) {
        auto* choice = new QRadioButton(captions[index], group);
        // The index becomes the button's id, and that id is stored as the record's playType: 0, 1
        // or 2. The order of the captions is therefore part of the file's meaning.
        m_playTypeGroup->addButton(choice, index);
        choices->addWidget(choice);
    }
    m_playTypeGroup->button(0)->setChecked(true);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(3);
    bottomRow->addWidget(group);
    // The buttons are appended after this stretch, which pushes them to the right edge in the
    // order of creation.
    bottomRow->addStretch();
    column->addLayout(bottomRow);
    const auto button = [this, bottomRow](const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setAutoDefault(false); // Enter moves between fields instead
        keepDesignWidth(*pushButton, 54);
        bottomRow->addWidget(pushButton, 0, Qt::AlignBottom);
        return pushButton;
    };
    m_addButton = button(tr("添加(&A)"));
    m_modifyButton = button(tr("修改(&M)"));
    m_clearButton = button(tr("清空(&C)"));
    connect(m_addButton, &QPushButton::clicked, this, &StationEditorDialog::addStation);
    connect(m_modifyButton, &QPushButton::clicked, this, &StationEditorDialog::modifyStation);
    connect(m_clearButton, &QPushButton::clicked, this, &StationEditorDialog::clearFields);
    fixDesignSize(*this, QSize(360, 241));

    // setTabOrder links pairs, so the chain is built from front to back, each call starting where
    // the last one ended. The play format takes part through its first radio button.
    setTabOrder(m_nameEdit, m_playUrlEdit);
    setTabOrder(m_playUrlEdit, m_programmeGuideEdit);
    setTabOrder(m_programmeGuideEdit, m_playTypeGroup->button(0));
    setTabOrder(m_playTypeGroup->button(0), m_addButton);
    setTabOrder(m_addButton, m_modifyButton);
    setTabOrder(m_modifyButton, m_clearButton);
    nameObjects({{this, "stationEditor"},
                 {m_nameEdit, "nameEdit"},
                 {m_playUrlEdit, "playUrlEdit"},
                 {m_programmeGuideEdit, "programmeGuideEdit"},
                 {m_playTypeGroup, "playTypeGroup"},
                 {m_addButton, "addButton"},
                 {m_modifyButton, "modifyButton"},
                 {m_clearButton, "clearButton"}});
    // The filter is set on the three edits alone, so Enter moves the focus there and keeps its
    // usual meaning on the buttons.
    for (QLineEdit* edit : {m_nameEdit, m_playUrlEdit, m_programmeGuideEdit})
        edit->installEventFilter(this);
}

// Runs the dialog for one mode and returns when it is closed. If opening or reading fails, the
// dialog is not shown at all.
void StationEditorDialog::execute(Mode mode)
{
    try {
        openRecordFile(mode);
    } catch (const std::exception& error) {
        // Reading may fail after the file was opened, so it is released before the message box
        // waits for the user. The box belongs to the parent because this dialog is not visible.
        closeRecordFile();
        showErrorBox(m_dialogs, parentWidget(), QString::fromUtf8(error.what()));
        return;
    }
    exec();
}

void StationEditorDialog::openRecordFile(Mode mode)
{
    m_mode = mode;
    const auto path = m_catalogue.recordFile();
    // A missing record file is created, an existing one opened for reading and writing. It stays
    // open for as long as the dialog runs.
    m_recordFile = std::make_unique<StationRecordFile>(
        path, std::filesystem::exists(path) ? StationRecordFile::Mode::ReadWrite : StationRecordFile::Mode::Create);
    // Removes what an earlier run of the same dialog left in the fields, before the mode decides
    // what to fill in.
    clearFields();
    if (m_mode == Mode::Modify) {
        const CatalogueNode* node = m_selection.selectedNode();
        if (node && node->isStation()) {
            const std::string name = node->text();
            // The search fills m_record and leaves the file at the record found, so a later Modify
            // overwrites that one. addStation relies on the same effect.
            if (m_recordFile->findByName(name, m_record)) {
                m_recordFile->readRecord(m_record);
                showRecord(m_record);
            } else {
                // Positioned at the end, so that Modify appends the record.
                m_nameEdit->setText(Gb18030Codec::toUnicode(name));
                m_recordFile->seek(m_recordFile->size());
            }
        }
        // One of the two store buttons is enabled per run, matching the mode.
        m_addButton->setEnabled(false);
        m_modifyButton->setEnabled(true);
    } else {
        m_modifyButton->setEnabled(false);
        m_addButton->setEnabled(true);
    }
}

void StationEditorDialog::closeRecordFile()
{
    m_recordFile.reset(); // releases the record file
}

// Buttons, Escape and closing the window all end a QDialog through done, so the file is released
// whichever way is taken, and before the finished signal goes out.
void StationEditorDialog::done(int result)
{
    closeRecordFile();
    QDialog::done(result);
}

bool StationEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name field moves to the play address. Returning true consumes the key, so
    // QDialog does not act on it as well.
    if (isEnterPress(event)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Also sets the format back to automatic and puts the focus in the name field, ready for the next
// station.
void StationEditorDialog::clearFields()
{
    m_nameEdit->clear();
    m_playUrlEdit->clear();
    m_programmeGuideEdit->clear();
    m_playTypeGroup->button(0)->setChecked(true);
    m_nameEdit->setFocus();
}

StationRecord StationEditorDialog::recordFromFields() const
{
    StationRecord rec;
    rec.name = fieldBytes(m_nameEdit, RecordLayout::NameCapacity);
    rec.playUrl = fieldBytes(m_playUrlEdit, RecordLayout::PlayUrlCapacity);
    rec.playBillUrl = fieldBytes(m_programmeGuideEdit, RecordLayout::PlayBillUrlCapacity);
    // The group is exclusive and its first button was checked at creation, so some button is
    // checked and the id is not -1.
    rec.playType = m_playTypeGroup->checkedId();
    return rec;
}

void StationEditorDialog::showRecord(const StationRecord& rec)
{
    m_nameEdit->setText(Gb18030Codec::toUnicode(rec.name));
    m_playUrlEdit->setText(Gb18030Codec::toUnicode(rec.playUrl));
    m_programmeGuideEdit->setText(Gb18030Codec::toUnicode(rec.playBillUrl));
    // A play type outside 0 to 2 has no button; the checked choice then stays as it was.
    if (QAbstractButton* choice = m_playTypeGroup->button(rec.playType))
        choice->setChecked(true);
}

// More than a test: for an empty name it also shows the message and returns the focus to the
// field, so callers just leave. A name of three blanks counts as empty.
bool StationEditorDialog::nameIsEmpty()
{
    if (!fieldBytes(m_nameEdit, RecordLayout::NameCapacity).empty())
        return false;
    m_dialogs.messageBox(this, tr("电台名不能为空"), QApplication::applicationDisplayName(), MessageButtons::Ok,
                        MessageIcon::None);
    m_nameEdit->setFocus();
    return true;
}

// Overwrites the record at the file's current position, so the caller must have placed the file
// there first, by a search or by a seek to the end. The tree is touched after the write, so if
// writing throws, the node keeps its old name.
void StationEditorDialog::storeOverCurrent(bool renameSelectedNode)
{
    m_record = recordFromFields();
    m_recordFile->writeRecord(m_record);
    if (renameSelectedNode) {
        // Nothing may be selected; the record is then stored without a rename.
        if (CatalogueNode* node = m_selection.selectedNode())
            m_catalogue.setText(node, m_record.name);
    }
    // Read back from the file, so the fields show what was stored, with blanks trimmed.
    m_recordFile->readRecord(m_record);
    showRecord(m_record);
    m_nameEdit->setFocus();
}

// Adds a station, or updates the record if the name already exists. Either way the dialog stays
// open with empty fields, so several stations can be entered in a row.
void StationEditorDialog::addStation()
{
    if (nameIsEmpty())
        return;
    // The same trimmed bytes serve for the search, the record and the tree node, so the three
    // agree on the name.
    const std::string name = fieldBytes(m_nameEdit, RecordLayout::NameCapacity);
    StationRecord found;
    if (m_recordFile->findByName(name, found)) {
        // The station exists: its record takes the new details, the tree
        // stays as it is (a selected group is not renamed to the station).
        storeOverCurrent(false);
        // Needed after storeOverCurrent, which has just filled the fields again from the file.
        clearFields();
        return;
    }
    m_record = recordFromFields();
    // Compared with the state after appending, so the warning comes once, for the append that
    // first keeps stray bytes. If there was a kept tail before, the user is not told again.
    const bool hadStrayBytes = !m_recordFile->keptTail().empty();
    m_recordFile->appendRecord(m_record);
    if (!hadStrayBytes && !m_recordFile->keptTail().empty())
        m_dialogs.messageBox(this, partialRecordKeptText(m_recordFile->keptTail()), QApplication::applicationDisplayName(),
                             MessageButtons::Ok, MessageIcon::Warning);
    // The node follows the record, so a failed append leaves no station in the tree without one.
    // The selected node is passed to say where to add; the new node is then selected and takes
    // that part for the next station. A null result leaves the selection alone.
    if (CatalogueNode* node = m_catalogue.addStation(name, m_selection.selectedNode()))
        m_selection.selectNode(node);
    clearFields();
}

void StationEditorDialog::modifyStation()
{
    if (nameIsEmpty())
        return;
    // Unlike adding over an existing name, this renames the selected node too. The fields keep
    // showing the stored record afterwards.
    storeOverCurrent(true);
}
