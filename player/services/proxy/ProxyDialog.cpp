/*
 * Lets the user choose how the player reaches the network: by the desktop's settings, directly, or
 * through a given address and port. The constructor lays out the widgets and leaves the direct
 * connection chosen; the first show then replaces that with what the registry store holds. OK
 * passes the style, address and port text to writeProxyChoice, and a port it refuses keeps the
 * dialog open. The registry errors caught on the way become message boxes. The store and the
 * message box service are held by reference, so both must outlive the dialog.
 */
#include "player/services/proxy/ProxyDialog.h"

#include "platform/DesignSize.h"
#include "platform/Dialogs.h"
#include "platform/ObjectNames.h"
#include "platform/registry/RegistryErrors.h"
#include "platform/registry/RegistryStore.h"
#include "player/services/proxy/ProxyChoice.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Stored addresses are UTF-8; writeChoice goes the other way with toStdString, so an address
// survives the round trip unchanged.
QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

ProxyDialog::ProxyDialog(RegistryStore& registry, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_dialogs(dialogs)
{
    setWindowTitle(tr("代理服务器设置"));
    // A window does not inherit its parent's font as a child widget does, so it is copied; the
    // widgets made below then take it from the dialog.
    if (parent)
        setFont(parent->font());

    auto* intro = new QLabel(
        tr("    教育网、局域网的朋友们，通过设置代理服器就可以收听电台了。169、163网的也可以设置代理服务器来收听更多的电台。"),
        this);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    intro->setMinimumHeight(36); // three lines of the design's font

    auto* group = new QGroupBox(tr("代理服务器设置"), this);
    // The shared parent makes the three buttons exclusive without a button group: checking one
    // unchecks the others, which showStoredChoice and writeChoice both count on.
    m_browserButton = new QRadioButton(tr("使用浏览器代理服务器设置(&B)"), group);
    m_directButton = new QRadioButton(tr("不使用代理服务器(&D)"), group);
    m_givenButton = new QRadioButton(tr("使用以下代理服务器(&U)"), group);
    auto* addressLabel = new QLabel(tr("地址(&R):"), group);
    m_addressBox = new QComboBox(group);
    m_addressBox->setEditable(true);
    m_addressBox->setMinimumWidth(137);
    // The buddy receives the focus when the caption's Alt+R is pressed; a label cannot take it
    // itself.
    addressLabel->setBuddy(m_addressBox);
    auto* portLabel = new QLabel(tr("端口(&P):"), group);
    m_portEdit = new QLineEdit(QStringLiteral("80"), group);
    // Five characters hold the largest port, 65535, but also 99999 or letters, so the real check
    // is left to writeProxyChoice.
    m_portEdit->setMaxLength(5);
    m_portEdit->setFixedWidth(49);
    portLabel->setBuddy(m_portEdit);

    // The three choices one under another, the address and port of a given
    // proxy below them, each behind its caption.
    auto* proxyFields = new QGridLayout;
    proxyFields->setContentsMargins(4, 2, 0, 0);
    proxyFields->setHorizontalSpacing(6);
    proxyFields->setVerticalSpacing(3);
    proxyFields->addWidget(addressLabel, 0, 0);
    proxyFields->addWidget(m_addressBox, 0, 1);
    proxyFields->addWidget(portLabel, 1, 0);
    proxyFields->addWidget(m_portEdit, 1, 1, Qt::AlignLeft);
    // The empty third column takes the spare width, which keeps the two fields next to their
    // captions.
    proxyFields->setColumnStretch(2, 1);
    auto* choices = new QVBoxLayout(group);
    choices->setContentsMargins(24, 8, 12, 8);
    choices->setSpacing(3);
    choices->addWidget(m_browserButton);
    choices->addWidget(m_directButton);
    choices->addWidget(m_givenButton);
    choices->addLayout(proxyFields);
    choices->addStretch();

    m_okButton = new QPushButton(tr("确定"), this);
    m_cancelButton = new QPushButton(tr("取消"), this);
    // Push buttons in a dialog are auto-default; with Cancel taken out, Enter goes to OK.
    m_cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(38);
    buttons->addStretch();
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        keepDesignWidth(*button, 65);
        buttons->addWidget(button);
    }

    // The introduction a little indented over the group, the buttons at the right below.
    QVBoxLayout* column = designColumn(*this, QMargins(16, 16, 16, 15));
    addIndented(*column, intro, QMargins(3, 0, 14, 0));
    column->addSpacing(6);
    column->addWidget(group, 1);
    column->addSpacing(12);
    column->addLayout(buttons);
    fixDesignSize(*this, QSize(289, 281));

    m_directButton->setChecked(true);
    // Called by hand because the given button starts unchecked and so sends no toggled signal that
    // would grey out the fields.
    enableAddress(false);
    // The address and port matter only for a given proxy.
    connect(m_givenButton, &QRadioButton::toggled, this, &ProxyDialog::enableAddress);
    // Goes to writeChoice rather than straight to accept, since a refused port must leave the
    // dialog open.
    connect(m_okButton, &QPushButton::clicked, this, &ProxyDialog::writeChoice);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProxyDialog::reject);

    setTabOrder(m_browserButton, m_directButton);
    setTabOrder(m_directButton, m_givenButton);
    setTabOrder(m_givenButton, m_addressBox);
    setTabOrder(m_addressBox, m_portEdit);
    setTabOrder(m_portEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    nameObjects({{this, "proxyDialog"},
                 {m_browserButton, "browserButton"},
                 {m_directButton, "directButton"},
                 {m_givenButton, "givenButton"},
                 {m_addressBox, "addressBox"},
                 {m_portEdit, "portEdit"},
                 {m_okButton, "okButton"},
                 {m_cancelButton, "cancelButton"}});
}

// A show event comes again when the dialog is restored or shown a second time. The stored choice
// is loaded on the first one only, or it would overwrite what the user has typed since.
void ProxyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the loading, which may open a message box and run events: another show event in
    // that time must not start a second reading.
    m_shown = true;
    m_okButton->setFocus();
    showStoredChoice();
}

void ProxyDialog::showStoredChoice()
{
    ProxyChoiceReading reading;
    try {
        reading = readProxyChoice(m_registry.read());
    } catch (const RegistryFileRefusedError& error) {
        // Kept as it is, neither moved aside nor replaced: the box says where it is.
        showErrorBox(m_dialogs, this, QString::fromUtf8(error.what()));
        // The fields stay as the constructor left them: direct connection, no address, port 80.
        return;
    } catch (const RegistryReadError&) {
        // Kept for the user; the next write starts a fresh store.
        m_registry.keepAside();
        reading.failed = true;
    }
    // After this message the fields are still filled: with the values read before the faulty one,
    // or with the defaults when the store could not be read at all.
    if (reading.failed)
        m_dialogs.messageBox(this, tr("读取代理服务器设置参数出错。"), QApplication::applicationDisplayName(),
                             MessageButtons::Ok, MessageIcon::None);
    // Filled in for every style, so the stored address is there as soon as the user turns to the
    // given proxy.
    m_addressBox->setEditText(text(reading.choice.address));
    // Checking or unchecking the given button here also switches the address fields, through its
    // toggled signal. With an unknown style, say 7, the direct button stays checked from the
    // constructor, and OK would then store 0.
    switch (reading.choice.style) {
    case static_cast<std::uint32_t>(ProxyStyle::None):
        m_directButton->setChecked(true);
        break;
    case static_cast<std::uint32_t>(ProxyStyle::Browser):
        m_browserButton->setChecked(true);
        break;
    case static_cast<std::uint32_t>(ProxyStyle::Given):
        m_givenButton->setChecked(true);
        break;
    default: // a style we do not know leaves the buttons as they are
        break;
    }
    m_portEdit->setText(QString::number(reading.choice.port));
}

void ProxyDialog::enableAddress(bool enabled)
{
    m_addressBox->setEnabled(enabled);
    m_portEdit->setEnabled(enabled);
}

void ProxyDialog::writeChoice()
{
    // One of the three buttons is checked, so when it is neither of the two asked about below, the
    // choice is the direct connection.
    ProxyStyle style = ProxyStyle::None;
    if (m_browserButton->isChecked())
        style = ProxyStyle::Browser;
    else if (m_givenButton->isChecked())
        style = ProxyStyle::Given;
    try {
        writeProxyChoice(m_registry, static_cast<std::uint32_t>(style), m_addressBox->currentText().toStdString(),
                         m_portEdit->text().toStdString());
    } catch (const ProxyPortError& error) {
        // 70000 is a number outside the range and gets the sentence naming 1 and 65535; "80a" is
        // no number and gets the general one.
        const QString text = error.isNumber()
            ? tr("端口必须是 %1 到 %2 之间的数字，代理服务器设置没有改变。").arg(MinProxyPort).arg(MaxProxyPort)
            : tr("设置代理服务器出错。");
        m_dialogs.messageBox(this, text, QApplication::applicationDisplayName(), MessageButtons::Ok, MessageIcon::None);
        // Nothing was written: the dialog stays with what was typed, for the port to be mended.
        m_portEdit->setFocus(Qt::OtherFocusReason);
        m_portEdit->selectAll();
        return;
    } catch (const RegistryFileRefusedError& error) {
        showErrorBox(m_dialogs, this, QString::fromUtf8(error.what()));
    } catch (const std::exception&) {
        m_dialogs.messageBox(this, tr("设置代理服务器出错。"), QApplication::applicationDisplayName(),
                             MessageButtons::Ok, MessageIcon::None);
    }
    // Reached after a successful write and after the two store errors above; only the port error
    // returns earlier.
    accept();
}
