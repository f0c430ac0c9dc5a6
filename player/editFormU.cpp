/*
 * Moves one station's details between the dialog's fields and the record file, and keeps the
 * station tree in step. Execute notes the mode, lets FormShow open the file and fill the fields,
 * then runs the dialog; done closes the file again. The file's current position is shared state: a
 * lookup by name or a seek sets it, and StoreOverCurrent writes there, so storing needs one of the
 * two first. Text is Unicode in the fields and GB18030 bytes in the records, and the record limits
 * count those bytes.
 */
#include "editFormU.h"

#include "Dialogs.h"
#include "EnterKey.h"
#include "Gb18030Codec.h"
#include "NodeSelection.h"
#include "NodeKind.h"
#include "StationText.h"
#include "StationCatalogue.h"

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
QLineEdit* FieldEdit(QWidget* parent, std::size_t maxBytes, int top)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(17, top, 326, 21);
    // With a limit of 5 bytes, three Chinese characters of two bytes each are cut to two. The
    // inner setText emits textChanged again; that second pass finds the text already fitting and
    // ends there.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString& text) {
        const QString fitted = Gb18030Codec::FitBytes(text, maxBytes);
        if (fitted.size() != text.size()) {
            // setText moves the cursor to the end, so its place is read first and put back, or
            // typing in the middle of a full field would jump away. A cursor at 12 in a text cut
            // to 10 ends at 10.
            const int cursor = edit->cursorPosition();
            edit->setText(fitted);
            edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(fitted.size())));
        }
    });
    return edit;
}

void Label(QWidget* parent, const QString& caption, int top)
{
    auto* label = new QLabel(caption, parent);
    label->move(17, top);
}

// Blanks are trimmed after the conversion to bytes, so the capacity is measured on what is really
// stored.
std::string FieldBytes(const QLineEdit* edit, std::size_t capacity)
{
    const std::string bytes(TrimBlanks(Gb18030Codec::FromUnicode(edit->text())));
    return bytes.substr(0, capacity);
}

} // namespace

TEditForm::TEditForm(StationCatalogue& catalogue, NodeSelection& selection, IDialogs& dialogs, QWidget* parent)
    : QDialog(parent), FCatalogue(catalogue), FSelection(selection), FDialogs(dialogs)
{
    CreateControls();
}

TEditForm::~TEditForm() = default;

void TEditForm::CreateControls()
{
    setWindowTitle(QStringLiteral("电台列表编辑器"));
    // Qt does not pass a font on to a child that is a window of its own, so it is copied here.
    if (parentWidget())
        setFont(parentWidget()->font());
    setFixedSize(360, 241);

    Label(this, QStringLiteral("电台名"), 10);
    NameEdit = FieldEdit(this, RecordLayout::NameCapacity, 26);
    Label(this, QStringLiteral("播放网址"), 54);
    PlayUrlEdit = FieldEdit(this, RecordLayout::PlayUrlCapacity, 70);
    Label(this, QStringLiteral("节目表网址"), 98);
    PlayBillUrlEdit = FieldEdit(this, RecordLayout::PlayBillUrlCapacity, 114);

    auto* group = new QGroupBox(QStringLiteral("播放格式"), this);
    group->setGeometry(17, 144, 150, 86);
    auto* choices = new QVBoxLayout(group);
    PlayTypeRG = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("自动"), QStringLiteral("Real"), QStringLiteral("Windows Media")};
    // The button ids 0 to 2 are the PlayType values written to the file, so changing the order of
    // the captions would change the meaning of records already stored.
    for (int index = 0; index < 3; ++index) {
        auto* choice = new QRadioButton(captions[index], group);
        PlayTypeRG->addButton(choice, index);
        choices->addWidget(choice);
    }
    // One choice is checked from the start because checkedId returns -1 when none is.
    PlayTypeRG->button(0)->setChecked(true);

    const auto button = [this](const QString& caption, int left) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setGeometry(left, 205, 46, 25);
        pushButton->setAutoDefault(false); // Enter moves between fields instead
        return pushButton;
    };
    AppendBtn = button(QStringLiteral("添加"), 199);
    UpdateBtn = button(QStringLiteral("修改"), 248);
    ClearBtn = button(QStringLiteral("清空"), 297);
    connect(AppendBtn, &QPushButton::clicked, this, &TEditForm::AppendBtnClick);
    connect(UpdateBtn, &QPushButton::clicked, this, &TEditForm::UpdateBtnClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TEditForm::ClearBtnClick);

    setTabOrder(NameEdit, PlayUrlEdit);
    setTabOrder(PlayUrlEdit, PlayBillUrlEdit);
    setTabOrder(PlayBillUrlEdit, PlayTypeRG->button(0));
    setTabOrder(PlayTypeRG->button(0), AppendBtn);
    setTabOrder(AppendBtn, UpdateBtn);
    setTabOrder(UpdateBtn, ClearBtn);
    // Enter in these fields follows the tab order set above, since eventFilter turns it into
    // focusNextChild.
    for (QLineEdit* edit : {NameEdit, PlayUrlEdit, PlayBillUrlEdit})
        edit->installEventFilter(this);
}

void TEditForm::Execute(const char* mode)
{
    Mode = QString::fromLatin1(mode);
    try {
        FormShow();
    } catch (const std::exception& error) {
        // FormShow can fail after it has opened the file; dropping the stream here keeps the file
        // from staying held by a dialog that never appears.
        FormClose();
        ShowErrorBox(FDialogs, parentWidget(), QString::fromUtf8(error.what()));
        return;
    }
    exec();
}

void TEditForm::FormShow()
{
    const auto path = FCatalogue.recordFile();
    RecordStream = std::make_unique<TRadioInfoStream>(
        path, std::filesystem::exists(path) ? TRadioInfoStream::Mode::ReadWrite : TRadioInfoStream::Mode::Create);
    // The dialog is used again and again, so leftovers from the last time go first. Fields that
    // the chosen mode does not fill then stay empty.
    ClearBtnClick();
    if (Mode == QLatin1String(ModifyMode)) {
        const CatalogueNode* node = FSelection.selectedNode();
        if (node && node->isStation()) {
            const std::string name = node->text();
            if (RecordStream->FindByName(name, EditRecord)) {
                RecordStream->ReadRecord(EditRecord);
                ShowRecord(EditRecord);
            } else {
                // Positioned at the end, so that Modify appends the record.
                NameEdit->setText(Gb18030Codec::ToUnicode(name));
                RecordStream->Seek(RecordStream->Size());
            }
        }
        // Just one of the two buttons is enabled: Modify writes at the position found above, while
        // in add mode no record has been looked up yet.
        AppendBtn->setEnabled(false);
        UpdateBtn->setEnabled(true);
    } else {
        UpdateBtn->setEnabled(false);
        AppendBtn->setEnabled(true);
    }
}

void TEditForm::FormClose()
{
    RecordStream.reset(); // releases the record file
}

// Accepting, rejecting and closing the window all pass through here. The file is released before
// the base class announces the end, so a handler of that signal can open it.
void TEditForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnterPress(event)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEditForm::ClearBtnClick()
{
    NameEdit->clear();
    PlayUrlEdit->clear();
    PlayBillUrlEdit->clear();
    PlayTypeRG->button(0)->setChecked(true);
    NameEdit->setFocus();
}

TRadioInfo TEditForm::RecordFromFields() const
{
    TRadioInfo rec;
    rec.Name = FieldBytes(NameEdit, RecordLayout::NameCapacity);
    rec.PlayUrl = FieldBytes(PlayUrlEdit, RecordLayout::PlayUrlCapacity);
    rec.PlayBillUrl = FieldBytes(PlayBillUrlEdit, RecordLayout::PlayBillUrlCapacity);
    rec.PlayType = PlayTypeRG->checkedId();
    return rec;
}

void TEditForm::ShowRecord(const TRadioInfo& rec)
{
    NameEdit->setText(Gb18030Codec::ToUnicode(rec.Name));
    PlayUrlEdit->setText(Gb18030Codec::ToUnicode(rec.PlayUrl));
    PlayBillUrlEdit->setText(Gb18030Codec::ToUnicode(rec.PlayBillUrl));
    // A type without a button, such as 7, gives null and leaves the choice as it was; after
    // FormShow's clearing that is the automatic one.
    if (QAbstractButton* choice = PlayTypeRG->button(rec.PlayType))
        choice->setChecked(true);
}

// Tests the same trimmed bytes that RecordFromFields stores, so a name made of blanks alone counts
// as empty.
bool TEditForm::NameIsEmpty()
{
    if (!FieldBytes(NameEdit, RecordLayout::NameCapacity).empty())
        return false;
    FDialogs.MessageBox(this, QStringLiteral("电台名不能为空"), QApplication::applicationDisplayName(), MsgButtons::Ok,
                        MsgIcon::None);
    NameEdit->setFocus();
    return true;
}

void TEditForm::StoreOverCurrent(bool renameSelectedNode)
{
    EditRecord = RecordFromFields();
    RecordStream->WriteRecord(EditRecord);
    if (renameSelectedNode) {
        if (CatalogueNode* node = FSelection.selectedNode())
            FCatalogue.setText(node, EditRecord.Name);
    }
    // Read back so that the fields show the stored form, for example a name without the blanks
    // typed around it.
    RecordStream->ReadRecord(EditRecord);
    ShowRecord(EditRecord);
    NameEdit->setFocus();
}

void TEditForm::AppendBtnClick()
{
    if (NameIsEmpty())
        return;
    const std::string name = FieldBytes(NameEdit, RecordLayout::NameCapacity);
    TRadioInfo found;
    // Besides telling whether the name exists, the lookup leaves the file at that record, which is
    // where StoreOverCurrent writes.
    if (RecordStream->FindByName(name, found)) {
        // The station exists: its record takes the new details, the tree
        // stays as it is (a selected group is not renamed to the station).
        StoreOverCurrent(false);
        ClearBtnClick();
        return;
    }
    EditRecord = RecordFromFields();
    RecordStream->AppendRecord(EditRecord);
    // The new station goes in relative to the selected node and is then selected itself, so the
    // next one added starts from it.
    if (CatalogueNode* node = FCatalogue.addStation(name, FSelection.selectedNode()))
        FSelection.selectNode(node);
    ClearBtnClick();
}

// Writes to the record FormShow settled on and does not search for the typed name: changing A to B
// alters A's record and the selected node's text.
void TEditForm::UpdateBtnClick()
{
    if (NameIsEmpty())
        return;
    StoreOverCurrent(true);
}
